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
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::creationStop;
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

const std::string& kGuideMode = testing_support::kSetTheGuidesMode;
constexpr unsigned int kLockWaitBoundSeconds = 3;

// How a creation ends: the number of status lines it filled, and the error that stopped it.
struct Outcome {
    std::size_t reports;
    std::optional<unsigned int> code = std::nullopt;
    std::string message = {};
    bool messageStartsOnly = false; // the rest names what the server tells, which varies
};
const Outcome kCompletes{11};

// Who presses "Létrehoz".
enum class Login {
    Root,
    // An ordinary administrator: rights on the ledger database to grant, nothing else. On MySQL
    // the guide's account that the socket recognises (auth_socket, as this machine's root); on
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
    // Run by root after the creation has looked for views, right before its first statement.
    std::vector<std::string> meanwhile = {};
    // Settings that each family names in its own way.
    std::vector<std::string> setupOnMariaDB = {};
    std::vector<std::string> setupOnMySQL = {};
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
        const std::string statementBound =
            family_ == ServerFamily::MariaDB ? "max_statement_time" : "max_execution_time";
        const std::string globals = "SELECT @@GLOBAL.sql_mode, @@GLOBAL.sql_notes, "
                                    "@@GLOBAL.max_error_count, @@GLOBAL.sql_select_limit, "
                                    "@@GLOBAL.lc_messages, @@GLOBAL." + statementBound;
        const testing_support::Row saved = query(server_, globals).at(0);
        restore_ = std::make_unique<RestoreOnExit>(server_, std::vector<std::string>{
            "SET GLOBAL sql_mode = '" + saved[0].value_or("") + "', GLOBAL sql_notes = "
                + saved[1].value_or("1") + ", GLOBAL max_error_count = " + saved[2].value_or("64")
                + ", GLOBAL sql_select_limit = " + saved[3].value_or("DEFAULT")
                + ", GLOBAL lc_messages = '" + saved[4].value_or("en_US") + "', GLOBAL "
                + statementBound + " = " + saved[5].value_or("0"),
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
    for (const std::string& statement : family_ == ServerFamily::MariaDB ? serverCase.setupOnMariaDB
                                                                         : serverCase.setupOnMySQL)
        query(server_, statement);
    std::string bystanderBefore = testing_support::snapshotDatabases(server_, "= 'bystander'");
    const ConnectionSettings settings = settingsFor(serverCase.login);
    const std::vector<RootConnection> held = hold(serverCase.holder);

    Connection connection(settings);
    Query tool(connection);
    ActBeforeStatement runner(tool, 0, [&] {
        for (const std::string& statement : serverCase.meanwhile)
            query(server_, statement);
        bystanderBefore = testing_support::snapshotDatabases(server_, "= 'bystander'");
    });
    CommandLog log(&runner);
    const std::optional<SqlError> stopped = creationStop(log);

    // Whatever stood in the ledger's place, nothing was written elsewhere through it.
    EXPECT_EQ(testing_support::snapshotDatabases(server_, "= 'bystander'"), bystanderBefore);
    EXPECT_EQ(log.reports.size(), expected.reports);
    if (expected.code) {
        ASSERT_TRUE(stopped) << "the creation completed";
        EXPECT_EQ(stopped->code(), *expected.code);
        const std::string message = stopped->what();
        if (expected.messageStartsOnly)
            EXPECT_EQ(message.rfind("SQL Error: " + expected.message, 0), 0u) << message;
        else
            EXPECT_EQ(message, "SQL Error: " + expected.message);
    } else {
        EXPECT_FALSE(stopped) << stopped->what();
        EXPECT_EQ(scalar(server_, "SELECT COUNT(*) FROM tavrik2010.partner"), "1");
    }
}

// A ledger name is a view of another database's table: the server would leave it standing, and
// the seed row would be written through it.
std::vector<std::string> viewInTheWay(const std::string& table, const std::string& columns)
{
    return {"CREATE DATABASE IF NOT EXISTS tavrik2010",
            "CREATE DATABASE IF NOT EXISTS bystander",
            "CREATE TABLE bystander.rows (id INT PRIMARY KEY AUTO_INCREMENT, name VARCHAR(20))",
            "INSERT INTO bystander.rows VALUES (100, 'keep')",
            "CREATE VIEW tavrik2010." + table + " AS SELECT " + columns + " FROM bystander.rows"};
}
const std::vector<std::string> kViewsInTheWay = viewInTheWay("kod", "id AS dID, name AS dKod");
const std::vector<std::string> kKontirView =
    viewInTheWay("kontir", "id AS kID, name AS kMegn, name AS kOkod, id AS kSzorzo");
const std::vector<std::string> kTavrikView = viewInTheWay("tavrik", "id AS nID");

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// MySQL refuses the ledger's defaults in strict mode, its default: known before any change.
const Outcome kStrictModeForeseen{0, ER_OPTION_PREVENTS_STATEMENT,
                                  "Ezen a szerveren a program adatbázisa nem hozható létre, ezért "
                                  "semmi sem változott: sql_mode = ", true};
// A view found before anything is sent: the same on every server, whatever notes it keeps.
Outcome stopsBeforeTheView(const std::string& table)
{
    return {0, ER_WRONG_OBJECT,
            "A tavrik2010 adatbázisban nézet (VIEW) áll a program táblájának helyén, ezért semmi "
            "sem változott: tavrik2010." + table};
}
// A view made after that: MariaDB stops at the drop, on its note; MySQL gives the drop the note
// of a missing table, and the creation stops at the table instead.
const Outcome kStopsAtTheViewOnMariaDB{0, 1965, "'tavrik2010.kod' is a view"};
const Outcome kStopsAtTheViewOnMySQL{5, ER_TABLE_EXISTS_ERROR, "Table 'kod' already exists"};
// MySQL notes each INT(10) and DOUBLE(10,2) as deprecated before the note that matters, keeps no
// more notes than its max_error_count (which an ordinary login cannot raise), but counts the one
// it dropped.
Outcome notesCutShort(std::size_t reports, int kept)
{
    return {reports, 0,
            "A szerver beállítása elrejti a program számára szükséges figyelmeztetéseket, és ez a "
            "bejelentkezés nem módosíthatja: max_error_count = " + std::to_string(kept)};
}
const Outcome kWaitedForTheTableLock{0, ER_LOCK_WAIT_TIMEOUT,
                                     "Lock wait timeout exceeded; try restarting transaction"};
const Outcome kWaitedForTheTableLockInRussian{
    0, ER_LOCK_WAIT_TIMEOUT,
    "Таймаут ожидания блокировки истек; попробуйте перезапустить транзакцию"};
// A ledger table in use: the creation waits for every table that stands before its first drop.
const Outcome kWaitedForTheLedgersTables{
    0, ER_LOCK_WAIT_TIMEOUT,
    "A program tábláit egy másik kapcsolat használja, ezért a létrehozás az első törlés előtt "
    "leállt: a tavrik2010 adatbázis minden táblája és sora megmaradt", true};
// The other copy's connection and account follow.
const Outcome kWaitedForAnotherCopy{
    0, ER_LOCK_WAIT_TIMEOUT, "A program egy másik példánya dolgozik ezen a szerveren (a szerver ",
    true};

INSTANTIATE_TEST_SUITE_P(
    OnEachServer, ServerDifferencesTest,
    ::testing::Values(
        ServerCase{"DefaultMode", {"SET GLOBAL sql_mode = DEFAULT"}, Login::Root, Holder::None,
                   kCompletes, kStrictModeForeseen},
        ServerCase{"GuideMode", {kGuideMode}, Login::Root, Holder::None, kCompletes, kCompletes},
        // MySQL has never let a BLOB have a default: strict, it refuses; otherwise it drops it.
        ServerCase{"StrictTransTablesOnly", {"SET GLOBAL sql_mode = 'STRICT_TRANS_TABLES'"},
                   Login::Root, Holder::None, kCompletes, kStrictModeForeseen},
        ServerCase{"ViewInTheWay", with({kGuideMode}, kViewsInTheWay), Login::Root,
                   Holder::None, stopsBeforeTheView("kod"), stopsBeforeTheView("kod")},
        // However few notes the server keeps for an ordinary login, a view is a view.
        ServerCase{"ViewInTheWayWithOneNoteKept",
                   with({kGuideMode, "SET GLOBAL max_error_count = 1"}, kViewsInTheWay),
                   Login::Administrator, Holder::None, stopsBeforeTheView("kod"),
                   stopsBeforeTheView("kod")},
        // Views whose names only the server's collation would take for a ledger table's are
        // someone else's business.
        ServerCase{"UnrelatedViewsBesideTheTables",
                   with({kGuideMode}, {"CREATE DATABASE tavrik2010",
                                        "CREATE VIEW tavrik2010.`Kod` AS SELECT 1 AS a",
                                        "CREATE VIEW tavrik2010.`kód` AS SELECT 1 AS a"}),
                   Login::Root, Holder::None, kCompletes, kCompletes},
        // A view made while the command runs is caught by the statements' notes...
        ServerCase{"ViewMadeMeanwhile", {kGuideMode}, Login::Root, Holder::None,
                   kStopsAtTheViewOnMariaDB, kStopsAtTheViewOnMySQL, kViewsInTheWay},
        // Whatever notes the server itself records and keeps, the tool's session has them...
        ServerCase{"ViewMadeMeanwhileWithNotesSilenced",
                   {kGuideMode, "SET GLOBAL sql_notes = 0, GLOBAL max_error_count = 0"},
                   Login::Root, Holder::None, kStopsAtTheViewOnMariaDB, kStopsAtTheViewOnMySQL,
                   kViewsInTheWay},
        // ...or, where the server drops the note that matters (an ordinary login may not raise
        // MySQL's max_error_count), by its count of the notes: the creation stops at the first
        // statement that gave more notes than were kept.
        ServerCase{"ViewMadeMeanwhileWithFiveNotesKept",
                   {kGuideMode, "SET GLOBAL max_error_count = 5"}, Login::Administrator,
                   Holder::None, Outcome{0, 1965, "'tavrik2010.kontir' is a view"},
                   notesCutShort(4, 5), kKontirView},
        ServerCase{"ViewMadeMeanwhileWithTwentyNotesKept",
                   {kGuideMode, "SET GLOBAL max_error_count = 20"}, Login::Administrator,
                   Holder::None, Outcome{0, 1965, "'tavrik2010.tavrik' is a view"},
                   notesCutShort(3, 20), kTavrikView},
        // MySQL gives each of the short tables' statements one deprecation note at most: with
        // one note kept, a view's note beside it is counted but not kept, and stops the creation
        // where the view stands; without a view it completes.
        ServerCase{"ViewMadeMeanwhileWithOneNoteKept",
                   {kGuideMode, "SET GLOBAL max_error_count = 1"}, Login::Administrator,
                   Holder::None, kStopsAtTheViewOnMariaDB, notesCutShort(5, 1), kViewsInTheWay},
        ServerCase{"OneNoteKept", {kGuideMode, "SET GLOBAL max_error_count = 1"},
                   Login::Administrator, Holder::None, kCompletes, kCompletes},
        // With the few notes each statement gives counted and kept, it completes.
        ServerCase{"TenNotesKept", {kGuideMode, "SET GLOBAL max_error_count = 10"},
                   Login::Administrator, Holder::None, kCompletes, kCompletes},
        ServerCase{"TableLockHeld",
                   {kGuideMode, "CREATE DATABASE tavrik2010",
                    "CREATE TABLE tavrik2010.fej (fID INT)"},
                   Login::Root, Holder::TableLock, kWaitedForTheLedgersTables,
                   kWaitedForTheLedgersTables},
        // The server's message reaches the user readable in any language it speaks, though the
        // statements are latin2 (MariaDB has no Russian for max_statement_time).
        ServerCase{"ReadLockOnAllTablesHeldOnARussianServer",
                   {kGuideMode, "SET GLOBAL lc_messages = 'ru_RU'"}, Login::Root,
                   Holder::ReadLockOnAll,
                   Outcome{0, 1969, "Query execution was interrupted (max_statement_time exceeded)"},
                   kWaitedForTheTableLockInRussian},
        // MariaDB's grant waits past lock_wait_timeout; max_statement_time ends it. MySQL has no
        // max_statement_time, and its lock_wait_timeout covers the grant.
        ServerCase{"ReadLockOnAllTablesHeld", {kGuideMode}, Login::Root, Holder::ReadLockOnAll,
                   Outcome{0, 1969, "Query execution was interrupted (max_statement_time exceeded)"},
                   kWaitedForTheTableLock},
        ServerCase{"AnotherCopyAtWork", {kGuideMode}, Login::Root, Holder::AnotherCopy,
                   kWaitedForAnotherCopy, kWaitedForAnotherCopy},
        // A server-wide bound of one second on statements would end the wait for the command
        // lock with the server's message, not the tool's.
        ServerCase{"AnotherCopyAtWorkUnderAShortStatementBound", {kGuideMode}, Login::Root,
                   Holder::AnotherCopy, kWaitedForAnotherCopy, kWaitedForAnotherCopy, {},
                   {"SET GLOBAL max_statement_time = 1"}, {"SET GLOBAL max_execution_time = 1000"}},
        // MySQL keeps max_error_count to administrators: the server's own value serves...
        ServerCase{"OrdinaryAdministrator", {kGuideMode}, Login::Administrator, Holder::None,
                   kCompletes, kCompletes},
        // ...but not one that would hide the notes.
        ServerCase{"OrdinaryAdministratorWithNotesHidden",
                   {kGuideMode, "SET GLOBAL max_error_count = 0"}, Login::Administrator,
                   Holder::None, kCompletes,
                   Outcome{0, ER_SPECIFIC_ACCESS_DENIED_ERROR,
                           "A szerver beállítása elrejti a program számára szükséges "
                           "figyelmeztetéseket, és ez a bejelentkezés nem módosíthatja: "
                           "max_error_count = 0"}},
        ServerCase{"SelectLimitZero", {kGuideMode, "SET GLOBAL sql_select_limit = 0"},
                   Login::Root, Holder::None, kCompletes, kCompletes},
        ServerCase{"SelectLimitZeroForAnOrdinaryAdministrator",
                   {kGuideMode, "SET GLOBAL sql_select_limit = 0"}, Login::Administrator,
                   Holder::None, kCompletes, kCompletes}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
