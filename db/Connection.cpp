#include "Connection.h"

#include "Latin2.h"
#include "SqlError.h"
#include "SqlMode.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ledger {
namespace {

constexpr const char* kCharacterSet = "latin2";

const char* orNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

[[noreturn]] void fail(MYSQL* handle, const std::string& statement)
{
    throw SqlError(mysql_errno(handle), latin2ToUtf8(mysql_error(handle)), statement);
}

// Errors the client library raises itself (2000-2999) mean the connection cannot be trusted any
// more: lost, out of sync, broken, or no answer in time.
bool isClientError(unsigned int code)
{
    return code >= CR_MIN_ERROR && code <= CR_MAX_ERROR;
}

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// Sends a statement that is already in the connection's latin2 and returns its rows, if any.
Rows send(MYSQL* handle, const std::string& encoded, const std::string& statement)
{
    if (mysql_real_query(handle, encoded.data(), encoded.size()) != 0)
        fail(handle, statement);
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> result(mysql_store_result(handle),
                                                                     &mysql_free_result);
    Rows rows;
    if (!result) {
        if (mysql_field_count(handle) != 0)
            fail(handle, statement);
        return rows;
    }
    const unsigned int columns = mysql_num_fields(result.get());
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        auto& values = rows.emplace_back();
        for (unsigned int i = 0; i < columns; ++i)
            values.push_back(row[i] ? std::optional<std::string>(std::string(row[i], lengths[i]))
                                    : std::nullopt);
    }
    return rows;
}

// Session statements are ASCII: the same text in UTF-8 and latin2.
Rows send(MYSQL* handle, const std::string& statement)
{
    return send(handle, statement, statement);
}

// A note that says the statement was not done as asked: a view stands where a table is to be
// dropped, or something already stands where a table is to be created. The ordinary notes (a
// table that was not there to drop, a database that already exists) do not count.
bool saysNotDone(unsigned int code)
{
    return code == ER_IT_IS_A_VIEW || code == ER_TABLE_EXISTS_ERROR;
}

void failOnNoteOfNotDone(MYSQL* handle, const std::string& statement)
{
    for (const auto& note : send(handle, "SHOW WARNINGS")) {
        const unsigned int code = note.at(1) ? std::stoul(*note.at(1)) : 0;
        if (saysNotDone(code))
            throw SqlError(code, latin2ToUtf8(note.at(2).value_or("")), statement);
    }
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

    const my_bool noReconnect = 0;
    const unsigned int connectTimeout = settings_.connectTimeoutSeconds;
    const unsigned int noAnswer = settings_.noAnswerSeconds;
    if (mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, kCharacterSet) != 0
        || mysql_options(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect) != 0
        || mysql_options(handle.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout) != 0
        || mysql_options(handle.get(), MYSQL_OPT_READ_TIMEOUT, &noAnswer) != 0
        || mysql_options(handle.get(), MYSQL_OPT_WRITE_TIMEOUT, &noAnswer) != 0)
        fail(handle.get(), {});

    // No CLIENT_MULTI_STATEMENTS: the server runs exactly one statement per call.
    if (!mysql_real_connect(handle.get(), orNull(settings_.host), orNull(settings_.user),
                            orNull(settings_.password), orNull(database), settings_.port,
                            orNull(settings_.unixSocket), 0))
        fail(handle.get(), {});

    // The handshake asks for latin2, but a server may ignore it (skip-character-set-client-
    // handshake) or override it (init_connect). SET NAMES cannot be ignored.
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
    prepareSession(handle.get());
    handle_ = std::move(handle);
}

// The server's global settings may read the fixed statements otherwise than they are written, or
// let them wait without end; the session sets its own.
void Connection::prepareSession(MYSQL* handle) const
{
    // On a server whose SQL mode lets GRANT create accounts, granting rights to a missing ledger
    // account would create it without a password: NO_AUTO_CREATE_USER makes it refuse instead.
    // A server that does not know the mode never creates accounts by GRANT.
    const std::string serverMode =
        send(handle, "SELECT @@SESSION.sql_mode").at(0).at(0).value_or("");
    try {
        send(handle, "SET SESSION sql_mode = '" + sqlModeForFixedStatements(serverMode, true) + "'");
    } catch (const SqlError& error) {
        if (error.code() != ER_WRONG_VALUE_FOR_VAR)
            throw;
        send(handle, "SET SESSION sql_mode = '" + sqlModeForFixedStatements(serverMode, false) + "'");
    }

    // A statement behind another client's lock ends within the lock-wait bound: the lock wait a
    // second before it, with the server's "Lock wait timeout exceeded", and, where the server has
    // max_statement_time, every other wait at the bound itself (some ignore lock_wait_timeout: a
    // grant behind FLUSH TABLES WITH READ LOCK).
    const unsigned int bound = std::max(settings_.lockWaitSeconds, 2U);
    const std::string lockWait = "SET SESSION lock_wait_timeout = " + std::to_string(bound - 1);
    try {
        send(handle, lockWait + ", SESSION max_statement_time = " + std::to_string(bound));
    } catch (const SqlError& error) {
        if (error.code() != ER_UNKNOWN_SYSTEM_VARIABLE)
            throw;
        send(handle, lockWait);
    }
}

void Connection::close() noexcept
{
    handle_.reset();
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

    MYSQL* handle = handle_.get();
    try {
        send(handle, encoded, statement);
        if (mysql_warning_count(handle) > 0)
            failOnNoteOfNotDone(handle, statement);
    } catch (const SqlError& error) {
        if (isClientError(error.code()))
            close();
        throw;
    }
}

} // namespace ledger
