#include "Connection.h"

#include "ClientOptions.h"
#include "CommandLock.h"
#include "Latin2.h"
#include "LoginName.h"
#include "LoginPlugins.h"
#include "PortListeners.h"
#include "SecureTransport.h"
#include "ServerExchange.h"
#include "ServerNotes.h"
#include "SessionSettings.h"
#include "SqlError.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ledger {
namespace {

constexpr const char* kCharacterSet = "latin2";
// The handshake's: the login name travels in it, and servers take it as UTF-8 (MariaDB compares
// its bytes with the accounts' names as they stand, MySQL reads them in the handshake's set).
constexpr const char* kHandshakeCharacterSet = "utf8mb4";

// A connection idle longer than this may have been closed by the server (wait_timeout, often
// shortened by hosts): it is checked before a command sends anything.
constexpr auto kIdleBeforeCheck = std::chrono::seconds(1);

// What the user reads when the server does not answer the command lock's request with yes or no
// (the wait was killed, or the server failed): "The server did not answer the program's request
// to work on it alone; try again."
constexpr const char* kNoLockAnswer =
    "A szerver nem válaszolt a program kérésére, hogy egyedül dolgozhasson rajta; próbálja újra";

#ifdef CR_PLUGIN_NOT_ALLOWED
// What the user reads when the server asked for a login the tool does not hand over, where the
// tool withheld Windows' sign-in since the database server's own service does not hold the port
// (the client library's text may name another plugin than the one asked for): "The server asked
// for a login the program does not hand to it: Windows' sign-in goes only to a server whose port
// (N) the MariaDB or MySQL server's Windows service holds, its program in Program Files, and not
// that holds it (where the server is stopped, another program may listen there): start the
// server's service, then try again."
std::string windowsSignInWithheld(unsigned int port)
{
    return "A szerver olyan bejelentkezést kért, amelyet a program nem ad át neki: a "
           "Windows-bejelentkezést csak annak a szervernek adja, amelynek a portját ("
           + std::to_string(port)
           + ") a MariaDB vagy MySQL szerver Windows-szolgáltatása tartja, a programja a Program "
             "Files mappában, ezt pedig nem az tartja (ahol a szerver leállt, más program figyelhet "
             "ott): indítsa el a szerver szolgáltatását, majd próbálja újra";
}
#endif

const char* orNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

Connection::Connection(ConnectionSettings settings)
    : settings_(std::move(settings))
{
}

Connection::Handle Connection::connect(const std::string& database) const
{
    Handle handle(mysql_init(nullptr), &mysql_close);
    if (!handle)
        throw SqlError(CR_OUT_OF_MEMORY, "out of memory", {});

#ifdef LIBMARIADB
    // libmysqlclient never reconnects by itself (the option is deprecated there and warns on
    // every connection); Connector/C is told so.
    const my_bool noReconnect = 0;
    setClientOption(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect, "MYSQL_OPT_RECONNECT");
#endif
    const bool windowsSignIn = mayHandOverWindowsSignIn(settings_);
    holdToTheToolsLoginPlugins(handle.get(), windowsSignIn);
    takeTlsWhereOffered(handle.get(), settings_);
    const unsigned int connectTimeout = settings_.connectTimeoutSeconds;
    const unsigned int noAnswer = settings_.noAnswerSeconds;
    setClientOption(handle.get(), MYSQL_SET_CHARSET_NAME, kHandshakeCharacterSet,
                    "MYSQL_SET_CHARSET_NAME");
    setClientOption(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout,
                    "MYSQL_OPT_CONNECT_TIMEOUT");
    setClientOption(handle.get(), MYSQL_OPT_READ_TIMEOUT, &noAnswer, "MYSQL_OPT_READ_TIMEOUT");
    setClientOption(handle.get(), MYSQL_OPT_WRITE_TIMEOUT, &noAnswer, "MYSQL_OPT_WRITE_TIMEOUT");

    // No CLIENT_MULTI_STATEMENTS: the server runs exactly one statement per call. The password is
    // given even where empty: given none, the client library would send MYSQL_PWD from the
    // environment, which another program may have left there.
    const std::string user = loginNameAsSent(settings_.user);
    if (!mysql_real_connect(handle.get(), orNull(settings_.host), orNull(user),
                            settings_.password.c_str(), orNull(database), settings_.port,
                            orNull(settings_.unixSocket), 0)) {
#ifdef CR_PLUGIN_NOT_ALLOWED
        if (!windowsSignIn && mysql_errno(handle.get()) == CR_PLUGIN_NOT_ALLOWED)
            throw SqlError(CR_PLUGIN_NOT_ALLOWED, windowsSignInWithheld(settings_.port), {});
#endif
        fail(handle.get(), {});
    }

    // The statements go in latin2: SET NAMES, which no server setting can ignore or override.
    if (mysql_set_character_set(handle.get(), kCharacterSet) != 0
        || mysql_autocommit(handle.get(), 1) != 0)
        fail(handle.get(), {});
    return handle;
}

void Connection::open()
{
    close();
    Handle handle(nullptr, &mysql_close);
    try {
        handle = connect(settings_.database);
    } catch (const SqlError& error) {
        // Current servers no longer ship the database "test", and where it exists the login may
        // have no rights on it. The ledger database is selected by statement later, so a
        // connection without a default database serves as well.
        const bool databaseUnusable =
            error.code() == ER_BAD_DB_ERROR || error.code() == ER_DBACCESS_DENIED_ERROR;
        if (!databaseUnusable || settings_.database.empty())
            throw;
        handle = connect({});
    }
    session_ = prepareSession(handle.get());
    marked_ = takeCopyMark(handle.get());
    handle_ = std::move(handle);
    lastAnswer_ = Clock::now();
}

// The server's global settings may read the fixed statements otherwise than they are written,
// let them wait without end, or hide the notes that say a statement was not done; the session
// sets its own.
Connection::SessionFacts Connection::prepareSession(MYSQL* handle) const
{
    // With the account the server took the login for, for the record of each command: as bytes
    // of UTF-8, which the session's latin2 answers could not carry. LIMIT 1: read also where the
    // server's sql_select_limit is 0 and not pinned yet.
    const std::string readMode =
        "SELECT @@SESSION.sql_mode, CAST(CONVERT(CURRENT_USER() USING utf8mb4) AS BINARY) LIMIT 1";
    const Rows answer = send(handle, readMode);
    const std::string serverMode = firstValue(answer, readMode);
    std::string account = answer.front().size() > 1 ? answer.front()[1].value_or("") : "";
    const SessionLink link{[handle](const std::string& statement) { send(handle, statement); },
                           [handle](const std::string& statement) {
                               return firstValue(send(handle, statement), statement);
                           }};
    const ServerFamily family = pinSessionSettings(link, serverMode, settings_.lockWaitSeconds);
    return {std::move(account), family};
}

// Where another connection holds this one's mark, the tool could not tell its own holding of the
// command lock from another login's: the connection is not used.
bool Connection::takeCopyMark(MYSQL* handle) const
{
    const std::string take = takeCopyMarkStatement();
    try {
        return firstValue(send(handle, take), take) == "1";
    } catch (const SqlError& error) {
        if (error.fromClientLibrary())
            throw;
        return false;
    }
}

void Connection::close() noexcept
{
    handle_.reset();
}

void Connection::beginCommand()
{
    // Nothing of the command has been sent yet, so a connection the server closed while the
    // window sat idle is simply opened anew; later in a command a lost connection ends it.
    if (isOpen() && Clock::now() - lastAnswer_ > kIdleBeforeCheck && mysql_ping(handle_.get()) != 0)
        close();
    if (!isOpen())
        open();

    if (!marked_) {
        // The next command tries a connection of its own again, with another id.
        const std::string ownId = std::to_string(mysql_thread_id(handle_.get()));
        const LockHolder holder = readHolder(copyMarkHolderStatement(), false);
        close();
        throw SqlError(0, whyUnmarked(ownId, holder), takeCopyMarkStatement());
    }
    const std::string takeLock =
        takeCommandLockStatement(lockWaitTimeoutSeconds(settings_.lockWaitSeconds));
    std::optional<std::string> answer;
    exchange([&](MYSQL* handle) {
        const Rows rows = send(handle, takeLock);
        if (rows.empty() || rows.front().empty())
            throw noRowInAnswer(takeLock, takeLock);
        answer = rows.front().front();
    });
    // 1: the lock is the tool's; 0: the wait ran out; NULL: the server gave up on it (an
    // administrator killed the wait, or an error).
    if (answer == "0")
        throw SqlError(ER_LOCK_WAIT_TIMEOUT,
                       whyNoTurn(readHolder(commandLockHolderStatement(), true)), takeLock);
    if (answer != "1")
        throw SqlError(0, kNoLockAnswer, takeLock);
}

// Who holds a lock, as one of the holder reads answers: its id, whether it holds its own mark
// (`withMark`), its user and host.
LockHolder Connection::readHolder(const std::string& read, bool withMark)
{
    Rows rows;
    exchange([&](MYSQL* handle) { rows = send(handle, read); });
    const std::size_t columns = withMark ? 4 : 3;
    if (rows.empty() || rows.front().size() < columns)
        throw noRowInAnswer(read, read);
    const auto& row = rows.front();
    const std::size_t account = withMark ? 2 : 1;
    return {row[0], withMark && row[1] == "1", row[account], row[account + 1]};
}

void Connection::endCommand() noexcept
{
    if (!isOpen())
        return; // the server released the lock with the lost connection
    // DO: nothing comes back to read.
    const std::string releaseLock = releaseCommandLockStatement();
    try {
        exchange([&](MYSQL* handle) { send(handle, releaseLock); });
    } catch (const std::exception&) {
        // Whatever failed, the lock may still be held: the connection is closed, and the server
        // releases the lock with it.
        close();
    }
}

void Connection::execute(const std::string& statement)
{
    if (!isOpen())
        open();

    std::string encoded;
    try {
        encoded = utf8ToLatin2(statement);
    } catch (const std::invalid_argument& error) {
        throw SqlError(0, error.what(), statement);
    }

    exchange([&](MYSQL* handle) {
        send(handle, encoded, statement);
        if (const unsigned int noted = mysql_warning_count(handle); noted > 0)
            failOnNoteOfNotDone(handle, statement, noted);
    });
}

std::vector<std::vector<std::string>> Connection::readRows(const std::string& statement)
{
    if (!isOpen())
        open();

    std::vector<std::vector<std::string>> rows;
    exchange([&](MYSQL* handle) {
        for (const auto& row : send(handle, statement)) {
            auto& values = rows.emplace_back();
            for (const auto& value : row)
                values.push_back(value.value_or(""));
        }
    });
    return rows;
}

void Connection::exchange(const std::function<void(MYSQL*)>& talk)
{
    try {
        talk(handle_.get());
        lastAnswer_ = Clock::now();
    } catch (const SqlError& error) {
        if (error.fromClientLibrary())
            close();
        throw;
    }
}

std::string Connection::linkDescription() const
{
    if (!handle_)
        return {};
    MYSQL* handle = handle_.get();
    // "login: …, server: …"
    std::string description = "bejelentkezés: " + session_.account + ", szerver: "
                              + mysql_get_server_info(handle) + ", " + mysql_get_host_info(handle);
    if (handle->unix_socket && *handle->unix_socket && !overTcp(settings_))
        description += std::string(" (") + handle->unix_socket + ")";
    return description;
}

} // namespace ledger
