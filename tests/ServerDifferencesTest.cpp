// The creation on each server the tool meets (MariaDB 10.11 and 11.8, MySQL 9.7): one table of
// cases, with what each family of servers must answer. The run's shared server is whichever the
// test run started; the suite prints its VERSION().
#include "Connection.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <mysqld_error.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace ledger;
using testing_support::CommandLog;
using testing_support::connectAsRoot;
using testing_support::query;
using testing_support::RootConnection;
using testing_support::RestoreOnExit;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::serverVersion;
using testing_support::TestServer;

namespace {

// The mode the README asks of a server: neither strict nor without the zero date.
const std::string kReadmeMode = "SET GLOBAL sql_mode = 'NO_ENGINE_SUBSTITUTION'";
constexpr unsigned int kLockWaitBoundSeconds = 3;

// How a creation ends: the number of status lines it filled, and the error that stopped it.
struct Outcome {
    std::size_t reports;
    std::optional<unsigned int> code = std::nullopt;
    std::string message = {};
};
const Outcome kCompletes{11};

// Who presses "Létrehoz".
enum class Login {
    Root,
    // An ordinary administrator: rights on the ledger database to grant, nothing else. On MySQL
    // the README's account that the socket recognises (auth_socket, as this machine's root); on
    // MariaDB, whose unix_socket admits only the login of the same name, one with a password.
    Administrator,
};

// Another client holding something while the creation runs.
enum class Holder { None, TableLock, ReadLockOnAll, AnotherCopy };

struct ServerCase {
    const char* name;
    std::vector<std::string> setup;
    Login login;
    Holder holder;
    Outcome onMariaDB;
    Outcome onMySQL;
};

void PrintTo(const ServerCase& serverCase, std::ostream* out)
{
    *out << serverCase.name;
}

class ServerDifferencesTest : public ::testing::TestWithParam<ServerCase> {
protected:
    static void SetUpTestSuite()
    {
        std::printf("server: %s\n", serverVersion(TestServer::shared()).c_str());
    }

    void SetUp() override
    {
        family_ = serverFamily(server_);
        const std::string globals = "SELECT @@GLOBAL.sql_mode, @@GLOBAL.sql_notes, "
                                    "@@GLOBAL.max_error_count, @@GLOBAL.sql_select_limit";
        const testing_support::Row saved = query(server_, globals).at(0);
        restore_ = std::make_unique<RestoreOnExit>(server_, std::vector<std::string>{
            "SET GLOBAL sql_mode = '" + saved[0].value_or("") + "', GLOBAL sql_notes = "
                + saved[1].value_or("1") + ", GLOBAL max_error_count = " + saved[2].value_or("64")
                + ", GLOBAL sql_select_limit = " + saved[3].value_or("DEFAULT"),
            "DROP DATABASE IF EXISTS tavrik2010", "DROP DATABASE IF EXISTS bystander",
            "DROP USER IF EXISTS `bookkeeper`@`localhost`"});
        query(server_, "DROP DATABASE IF EXISTS tavrik2010");
        query(server_, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }

    ConnectionSettings settingsFor(Login login) const
    {
        ConnectionSettings settings = server_.settings();
        settings.lockWaitSeconds = kLockWaitBoundSeconds;
        if (login == Login::Root)
            return settings;
        if (family_ == ServerFamily::MySQL) {
            if (scalar(server_, "SELECT COUNT(*) FROM information_schema.PLUGINS "
                                "WHERE PLUGIN_NAME = 'auth_socket'") == "0")
                query(server_, "INSTALL PLUGIN auth_socket SONAME 'auth_socket.so'");
            query(server_, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED WITH auth_socket AS 'root'");
        } else {
            query(server_, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED BY 'Konyv-2010'");
            settings.password = "Konyv-2010";
        }
        query(server_, "GRANT ALL PRIVILEGES ON `tavrik2010`.* TO `bookkeeper`@`localhost` "
                       "WITH GRANT OPTION");
        settings.user = "bookkeeper";
        return settings;
    }

    // What the other client holds, for as long as the returned connections live.
    std::vector<RootConnection> hold(Holder holder)
    {
        std::vector<RootConnection> held;
        switch (holder) {
        case Holder::None:
            break;
        case Holder::TableLock:
            held.push_back(connectAsRoot(server_));
            query(held.back(), "LOCK TABLES tavrik2010.fej WRITE");
            break;
        case Holder::ReadLockOnAll:
            held.push_back(connectAsRoot(server_));
            query(held.back(), "FLUSH TABLES WITH READ LOCK");
            break;
        case Holder::AnotherCopy:
            otherCopy_ = std::make_unique<Connection>(server_.settings());
            otherCopy_->beginCommand();
            break;
        }
        return held;
    }

    TestServer server_ = TestServer::shared();
    ServerFamily family_ = ServerFamily::MariaDB;
    std::unique_ptr<RestoreOnExit> restore_;
    std::unique_ptr<Connection> otherCopy_;
};

TEST_P(ServerDifferencesTest, CreationEndsAsThisServerFamilyMust)
{
    const ServerCase& serverCase = GetParam();
    const Outcome& expected = family_ == ServerFamily::MariaDB ? serverCase.onMariaDB
                                                                : serverCase.onMySQL;
    for (const std::string& statement : serverCase.setup)
        query(server_, statement);
    const std::string bystanderBefore =
        testing_support::snapshotDatabases(server_, "= 'bystander'");
    const ConnectionSettings settings = settingsFor(serverCase.login);
    const std::vector<RootConnection> held = hold(serverCase.holder);

    Connection connection(settings);
    Query runner(connection);
    CommandLog log(&runner);
    std::optional<SqlError> stopped;
    try {
        createLedgerDatabase(log, log);
    } catch (const SqlError& error) {
        stopped = error;
    }

    EXPECT_EQ(log.reports.size(), expected.reports);
    if (expected.code) {
        ASSERT_TRUE(stopped) << "the creation completed";
        EXPECT_EQ(stopped->code(), *expected.code);
        EXPECT_EQ(std::string(stopped->what()), "SQL Error: " + expected.message);
    } else {
        EXPECT_FALSE(stopped) << stopped->what();
        EXPECT_EQ(scalar(server_, "SELECT COUNT(*) FROM tavrik2010.partner"), "1");
    }
    // Whatever stood in the ledger's place, nothing was written elsewhere through it.
    EXPECT_EQ(testing_support::snapshotDatabases(server_, "= 'bystander'"), bystanderBefore);
}

// Two ledger names are views of another database's tables: the server would leave them standing,
// and the seed rows would be written through them.
const std::vector<std::string> kViewsInTheWay = {
    "CREATE DATABASE tavrik2010",
    "CREATE DATABASE bystander",
    "CREATE TABLE bystander.codes (dID INT PRIMARY KEY AUTO_INCREMENT, dKod VARCHAR(6))",
    "CREATE VIEW tavrik2010.kod AS SELECT * FROM bystander.codes",
};

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const Outcome kStopsAtTheJournalTable{3, ER_INVALID_DEFAULT, "Invalid default value for 'nTkelt'"};
// MariaDB stops at the drop, on its note; MySQL gives the drop the note of a missing table, and
// the creation stops at the table instead.
const Outcome kStopsAtTheViewOnMariaDB{0, 1965, "'tavrik2010.kod' is a view"};
const Outcome kStopsAtTheViewOnMySQL{5, ER_TABLE_EXISTS_ERROR, "Table 'kod' already exists"};
const Outcome kWaitedForTheTableLock{0, ER_LOCK_WAIT_TIMEOUT,
                                     "Lock wait timeout exceeded; try restarting transaction"};
const Outcome kWaitedForAnotherCopy{
    0, ER_LOCK_WAIT_TIMEOUT,
    "A program egy másik példánya dolgozik ezen a szerveren; próbálja újra, ha az végzett"};

INSTANTIATE_TEST_SUITE_P(
    OnEachServer, ServerDifferencesTest,
    ::testing::Values(
        ServerCase{"DefaultMode", {"SET GLOBAL sql_mode = DEFAULT"}, Login::Root, Holder::None,
                   kCompletes, kStopsAtTheJournalTable},
        ServerCase{"ReadmeMode", {kReadmeMode}, Login::Root, Holder::None, kCompletes, kCompletes},
        // MySQL has never let a BLOB have a default: strict, it refuses; otherwise it drops it.
        ServerCase{"StrictTransTablesOnly", {"SET GLOBAL sql_mode = 'STRICT_TRANS_TABLES'"},
                   Login::Root, Holder::None, kCompletes,
                   Outcome{6, 1101, "BLOB, TEXT, GEOMETRY or JSON column 'pMemo' can't have a "
                                    "default value"}},
        ServerCase{"ViewsInTheWay", with({kReadmeMode}, kViewsInTheWay), Login::Root,
                   Holder::None, kStopsAtTheViewOnMariaDB, kStopsAtTheViewOnMySQL},
        ServerCase{"ViewsInTheWayWithNotesSilenced",
                   with({kReadmeMode, "SET GLOBAL sql_notes = 0, GLOBAL max_error_count = 0"},
                        kViewsInTheWay),
                   Login::Root, Holder::None, kStopsAtTheViewOnMariaDB, kStopsAtTheViewOnMySQL},
        ServerCase{"TableLockHeld",
                   {kReadmeMode, "CREATE DATABASE tavrik2010",
                    "CREATE TABLE tavrik2010.fej (fID INT)"},
                   Login::Root, Holder::TableLock, kWaitedForTheTableLock, kWaitedForTheTableLock},
        // MariaDB's grant waits past lock_wait_timeout; max_statement_time ends it. MySQL has no
        // max_statement_time, and its lock_wait_timeout covers the grant.
        ServerCase{"ReadLockOnAllTablesHeld", {kReadmeMode}, Login::Root, Holder::ReadLockOnAll,
                   Outcome{0, 1969, "Query execution was interrupted (max_statement_time exceeded)"},
                   kWaitedForTheTableLock},
        ServerCase{"AnotherCopyAtWork", {kReadmeMode}, Login::Root, Holder::AnotherCopy,
                   kWaitedForAnotherCopy, kWaitedForAnotherCopy},
        // MySQL keeps max_error_count to administrators: the server's own value serves...
        ServerCase{"OrdinaryAdministrator", {kReadmeMode}, Login::Administrator, Holder::None,
                   kCompletes, kCompletes},
        // ...but not one that would hide the notes.
        ServerCase{"OrdinaryAdministratorWithNotesHidden",
                   {kReadmeMode, "SET GLOBAL max_error_count = 0"}, Login::Administrator,
                   Holder::None, kCompletes,
                   Outcome{0, ER_SPECIFIC_ACCESS_DENIED_ERROR,
                           "A szerver beállítása elrejti a program számára szükséges "
                           "figyelmeztetéseket, és ez a bejelentkezés nem módosíthatja: "
                           "max_error_count = 0"}},
        ServerCase{"SelectLimitZero", {kReadmeMode, "SET GLOBAL sql_select_limit = 0"},
                   Login::Root, Holder::None, kCompletes, kCompletes},
        ServerCase{"SelectLimitZeroForAnOrdinaryAdministrator",
                   {kReadmeMode, "SET GLOBAL sql_select_limit = 0"}, Login::Administrator,
                   Holder::None, kCompletes, kCompletes}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
