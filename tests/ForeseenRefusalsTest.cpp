// What the server's settings, the login's session or another client already decide is known
// before the first change: over a ledger holding a row of its own, the creation stops with the
// ledger untouched and says what to change; once that is changed as the message says, the
// creation gives the same database as on a server set as the guide asks.
#include "Connection.h"
#include "LedgerSchema.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "ServerReadiness.h"
#include "SqlError.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <chrono>
#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace ledger;
using testing_support::CommandLog;
using testing_support::connectAsRoot;
using testing_support::creationStop;
using testing_support::query;
using testing_support::RestoreOnExit;
using testing_support::RootConnection;
using testing_support::runCommand;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;
using testing_support::TestServer;

namespace {

const std::string& kGuideMode = testing_support::kSetTheGuidesMode;
constexpr unsigned int kLockWaitBoundSeconds = 3;

// The setting the message names ("sql_mode = TRADITIONAL,..."), and how the administrator mends
// it, read from the message where the message gives the value.
struct Foreseen {
    const char* name;
    std::optional<ServerFamily> onlyOn;
    std::vector<std::string> setup;   // by root, over the ledger with its extra row
    bool ordinaryAdministrator;       // presses "Létrehoz" as a login without SUPER
    bool ledgerReadMeanwhile;         // another client reads the journal table the whole time
    std::string named;                // how the message begins after "...semmi sem változott: "
    std::function<std::vector<std::string>(const std::string& message)> remedy;
};

void PrintTo(const Foreseen& foreseen, std::ostream* out)
{
    *out << foreseen.name;
}

std::vector<std::string> serverModeTheMessageGives(const std::string& message)
{
    std::smatch value;
    if (!std::regex_search(message, value, std::regex("szakaszába: sql_mode = ([^ ]*), indítsa")))
        return {"DO 'the message gives no sql_mode'"};
    return {"SET GLOBAL sql_mode = '" + (value[1] == "''" ? std::string() : value[1].str()) + "'"};
}

std::function<std::vector<std::string>(const std::string&)> fixed(std::vector<std::string> statements)
{
    return [statements](const std::string&) { return statements; };
}

class ForeseenRefusalsTest : public ::testing::TestWithParam<Foreseen> {
protected:
    void SetUp() override
    {
        family_ = serverFamily(server_);
        const testing_support::Row saved =
            query(server_, "SELECT @@GLOBAL.sql_mode, @@GLOBAL.init_connect").at(0);
        std::vector<std::string> restore{
            "SET GLOBAL sql_mode = '" + saved[0].value_or("") + "', GLOBAL init_connect = '"
                + saved[1].value_or("") + "'",
            family_ == ServerFamily::MariaDB ? "SET GLOBAL tx_read_only = OFF"
                                             : "SET GLOBAL transaction_read_only = OFF",
            "DROP DATABASE IF EXISTS tavrik2010", "DROP USER IF EXISTS `bookkeeper`@`localhost`"};
        if (family_ == ServerFamily::MySQL)
            restore.push_back("SET GLOBAL default_table_encryption = OFF");
        restore_ = std::make_unique<RestoreOnExit>(server_, restore);
        query(server_, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");

        // The database as a server set as the guide asks gives it, then rows of the ledger's own.
        query(server_, kGuideMode);
        query(server_, "DROP DATABASE IF EXISTS tavrik2010");
        runCommand(server_, createLedgerDatabase);
        reference_ = snapshotDatabases(server_, "= 'tavrik2010'");
        query(server_, "INSERT INTO tavrik2010.partner (pKod, pMemo) VALUES ('999999', '')");
        query(server_, "INSERT INTO tavrik2010.tetelek (tBszam) VALUES ('K-000001')");
    }

    ConnectionSettings settingsFor(bool ordinaryAdministrator) const
    {
        ConnectionSettings settings = server_.settings();
        settings.lockWaitSeconds = kLockWaitBoundSeconds;
        if (!ordinaryAdministrator)
            return settings;
        query(server_, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED BY 'Konyv-2010'");
        query(server_, "GRANT ALL PRIVILEGES ON `tavrik2010`.* TO `bookkeeper`@`localhost` "
                       "WITH GRANT OPTION");
        settings.user = "bookkeeper";
        settings.password = "Konyv-2010";
        return settings;
    }

    // Another client reading the journal table, as a long report of the ledger program does;
    // ended by root (KILL) when the returned connection's id is used.
    std::string startReadingTheJournal()
    {
        reader_ = connectAsRoot(server_);
        const std::string id = query(reader_, "SELECT CONNECTION_ID()").at(0).at(0).value_or("");
        query(reader_, "USE tavrik2010");
        if (mysql_send_query(reader_.get(), "SELECT SLEEP(120) FROM tetelek", 30) != 0)
            throw std::runtime_error("the reader's query was not sent");
        // Its read holds the table once the server shows it sleeping.
        for (int tries = 0; tries < 300; ++tries) {
            if (scalar(server_, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = "
                                    + id + " AND INFO LIKE 'SELECT SLEEP%'") == "1")
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        throw std::runtime_error("the reader never started reading");
    }

    TestServer server_ = TestServer::shared();
    ServerFamily family_ = ServerFamily::MariaDB;
    std::unique_ptr<RestoreOnExit> restore_;
    std::string reference_;
    RootConnection reader_{nullptr, &mysql_close};
};

TEST_P(ForeseenRefusalsTest, StopsBeforeTheFirstChangeAndItsRemedyGivesTheLedger)
{
    const Foreseen& tried = GetParam();
    if (tried.onlyOn && family_ != *tried.onlyOn)
        GTEST_SKIP() << "the other family of servers has no such setting";
    for (const std::string& statement : tried.setup)
        query(server_, statement);
    const std::string before = snapshotDatabases(server_, "= 'tavrik2010'");
    const ConnectionSettings settings = settingsFor(tried.ordinaryAdministrator);
    std::string reader;
    if (tried.ledgerReadMeanwhile)
        reader = startReadingTheJournal();

    std::string message;
    {
        Connection connection(settings);
        Query runner(connection);
        CommandLog log(&runner);
        const std::optional<SqlError> stopped = creationStop(log);
        ASSERT_TRUE(stopped) << "the creation reported success";
        message = stopped->serverMessage();
        EXPECT_EQ(message.rfind(tried.named, 0) == 0
                      || message.rfind("Ezen a szerveren a program adatbázisa nem hozható létre, "
                                       "ezért semmi sem változott: " + tried.named, 0) == 0,
                  true)
            << message;
        EXPECT_TRUE(log.reports.empty());
    }
    if (!reader.empty())
        query(server_, "KILL " + reader);
    EXPECT_EQ(snapshotDatabases(server_, "= 'tavrik2010'"), before);

    for (const std::string& statement : tried.remedy(message))
        query(server_, statement);
    Connection connection(settings);
    Query runner(connection);
    CommandLog log(&runner);
    const std::optional<SqlError> stopped = creationStop(log);
    EXPECT_FALSE(stopped) << stopped->what();
    EXPECT_EQ(snapshotDatabases(server_, "= 'tavrik2010'"), reference_);
}

// MySQL's own SQL mode, as its package ships it, and the modes administrators set.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ForeseenRefusalsTest,
    ::testing::Values(
        Foreseen{"MySqlAsShipped", ServerFamily::MySQL, {"SET GLOBAL sql_mode = DEFAULT"}, false,
                 false, "sql_mode = ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,", serverModeTheMessageGives},
        Foreseen{"Traditional", std::nullopt, {"SET GLOBAL sql_mode = 'TRADITIONAL'"}, false, false,
                 "sql_mode = STRICT_TRANS_TABLES,STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,",
                 serverModeTheMessageGives},
        Foreseen{"StrictAllTablesAlone", ServerFamily::MySQL, {"SET GLOBAL sql_mode = 'STRICT_ALL_TABLES'"},
                 false, false, "sql_mode = STRICT_ALL_TABLES", serverModeTheMessageGives},
        Foreseen{"ZeroDateAlone", ServerFamily::MariaDB, {"SET GLOBAL sql_mode = 'NO_ZERO_DATE'"},
                 false, false, "sql_mode = NO_ZERO_DATE", serverModeTheMessageGives},
        // The login's init_connect sets a mode the server's own does not have; root skips it.
        Foreseen{"TraditionalFromInitConnect", std::nullopt,
                 {kGuideMode, "SET GLOBAL init_connect = 'SET SESSION sql_mode = ''TRADITIONAL'''"},
                 true, false, "sql_mode = STRICT_TRANS_TABLES,",
                 fixed({"SET GLOBAL init_connect = ''"})},
        Foreseen{"SessionReadOnlyOnMariaDb", ServerFamily::MariaDB,
                 {kGuideMode, "SET GLOBAL tx_read_only = ON"}, false, false, "tx_read_only = 1",
                 fixed({"SET GLOBAL tx_read_only = OFF"})},
        Foreseen{"SessionReadOnlyOnMySql", ServerFamily::MySQL,
                 {kGuideMode, "SET GLOBAL transaction_read_only = ON"}, false, false,
                 "transaction_read_only = 1", fixed({"SET GLOBAL transaction_read_only = OFF"})},
        // No ledger yet: it would be made encrypted, and its first table refused.
        Foreseen{"NewDatabaseEncrypted", ServerFamily::MySQL,
                 {kGuideMode, "DROP DATABASE tavrik2010", "SET GLOBAL default_table_encryption = ON"},
                 false, false, "default_table_encryption = 1",
                 fixed({"SET GLOBAL default_table_encryption = OFF"})},
        // A ledger database made encrypted by an earlier run.
        Foreseen{"LedgerDatabaseEncrypted", ServerFamily::MySQL,
                 {kGuideMode, "DROP DATABASE tavrik2010", "SET GLOBAL default_table_encryption = ON",
                  "CREATE DATABASE tavrik2010 DEFAULT CHARACTER SET latin2 COLLATE latin2_hungarian_ci",
                  "SET GLOBAL default_table_encryption = OFF"},
                 false, false, "tavrik2010 DEFAULT ENCRYPTION = YES",
                 fixed({"ALTER DATABASE tavrik2010 DEFAULT ENCRYPTION = 'N'"})},
        // A report of the ledger program reads the journal the whole time: no table is dropped.
        Foreseen{"JournalReadMeanwhile", std::nullopt, {kGuideMode}, false, true,
                 "A program tábláit egy másik kapcsolat használja, ezért a létrehozás az első "
                 "törlés előtt leállt: a tavrik2010 adatbázis minden táblája és sora megmaradt. ",
                 fixed({})}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool's verdict on an SQL mode agrees with the server's own answer to the ledger's eleven
// definitions, tried as temporary tables in the tool's own session, where they change nothing.
struct ModeCase {
    const char* name;
    std::string mode;
};

void PrintTo(const ModeCase& modeCase, std::ostream* out)
{
    *out << modeCase.name;
}

class ModeVerdictTest : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override
    {
        const std::string saved = scalar(server_, "SELECT @@GLOBAL.sql_mode").value_or("");
        restore_ = std::make_unique<RestoreOnExit>(
            server_, std::vector<std::string>{"SET GLOBAL sql_mode = '" + saved + "'",
                                              "DROP DATABASE IF EXISTS tavrik_mode_trial"});
        query(server_, "CREATE DATABASE IF NOT EXISTS tavrik_mode_trial");
    }

    // The server's answer: whether it takes all eleven definitions in this session.
    static bool takesTheDefinitions(Connection& connection)
    {
        connection.execute("USE tavrik_mode_trial");
        for (const LedgerTable& table : ledgerTables()) {
            std::string definition = joinLines(createTableStatement(table));
            definition.replace(0, std::string("CREATE TABLE").size(), "CREATE TEMPORARY TABLE");
            try {
                connection.execute(definition);
            } catch (const SqlError& error) {
                std::printf("  %s: %s\n", std::string(table.name).c_str(), error.what());
                return false;
            }
        }
        return true;
    }

    TestServer server_ = TestServer::shared();
    std::unique_ptr<RestoreOnExit> restore_;
};

TEST_P(ModeVerdictTest, RefusedBeforehandExactlyWhereTheServerRefusesTheDefinitions)
{
    const ModeCase& tried = GetParam();
    try {
        query(server_, "SET GLOBAL sql_mode = '" + tried.mode + "'");
    } catch (const std::exception& error) {
        GTEST_SKIP() << "this server has no such mode: " << error.what();
    }
    Connection connection(server_.settings());
    Query runner(connection);
    const std::optional<std::string> why = whyTheLedgerCannotBeMadeHere(readServerSettings(runner));
    const bool refusedForTheMode = why && why->find(": sql_mode = ") != std::string::npos;
    EXPECT_EQ(refusedForTheMode, !takesTheDefinitions(connection)) << why.value_or("no verdict");

    // Where refused, the complete value the message gives takes them.
    if (!refusedForTheMode)
        return;
    std::smatch value;
    ASSERT_TRUE(std::regex_search(*why, value, std::regex("szakaszába: sql_mode = ([^ ]*), indítsa")))
        << *why;
    query(server_, "SET GLOBAL sql_mode = '" + (value[1] == "''" ? std::string() : value[1].str()) + "'");
    Connection remedied(server_.settings());
    Query remediedRunner(remedied);
    EXPECT_EQ(whyTheLedgerCannotBeMadeHere(readServerSettings(remediedRunner)), std::nullopt);
    EXPECT_TRUE(takesTheDefinitions(remedied));
}

// Each strict mode alone, the zero-date modes, the combinations, each family's shipped mode, the
// guide's, and the dialects the tool leaves out of its session.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeVerdictTest,
    ::testing::Values(
        ModeCase{"Empty", ""}, ModeCase{"StrictTransTables", "STRICT_TRANS_TABLES"},
        ModeCase{"StrictAllTables", "STRICT_ALL_TABLES"}, ModeCase{"NoZeroDate", "NO_ZERO_DATE"},
        ModeCase{"NoZeroInDate", "NO_ZERO_IN_DATE"},
        ModeCase{"StrictWithNoZeroInDate", "STRICT_TRANS_TABLES,NO_ZERO_IN_DATE"},
        ModeCase{"Traditional", "TRADITIONAL"},
        ModeCase{"MariaDbShipped",
                 "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,"
                 "NO_ENGINE_SUBSTITUTION"},
        ModeCase{"MySqlShipped",
                 "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                 "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"},
        ModeCase{"Guide", "NO_ENGINE_SUBSTITUTION"}, ModeCase{"Ansi", "ANSI"},
        ModeCase{"Oracle", "ORACLE"}, ModeCase{"OracleWithNoZeroDate", "ORACLE,NO_ZERO_DATE"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
