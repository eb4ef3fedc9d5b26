// A MariaDB server that announces another server's version (administrators set --version to pass
// an application's version check, or to hide what they run): the tool's session is the same as on
// any MariaDB, since it goes by what the server accepts, not by what it says it is.
#include "Connection.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

using namespace ledger;
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::creationStop;
using testing_support::connectAsRoot;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::RootConnection;
using testing_support::scalar;
using testing_support::snapshotDatabases;

namespace {

constexpr const char* kMySQLsVersion = "8.0.39";

// The installation the tests' servers come from holds MariaDB (MySQL takes --version for a
// request to print its own and end).
bool serversAreMariaDB()
{
    const char* root = std::getenv("TAVRIK_SERVER_ROOT");
    const std::filesystem::path installation = root && *root ? root : "/";
    return std::filesystem::exists(installation / "usr/sbin/mariadbd");
}

struct DisguisedCase {
    const char* name;
    std::vector<std::string> setup;
    bool holdReadLockOnAll;
    // Run by root after the creation has looked for views, right before its first statement.
    std::vector<std::string> meanwhile;
    std::size_t reports;
    unsigned int code;
    std::string message;
};

void PrintTo(const DisguisedCase& disguisedCase, std::ostream* out)
{
    *out << disguisedCase.name;
}

class DisguisedServerTest : public ::testing::TestWithParam<DisguisedCase> {
protected:
    static void SetUpTestSuite()
    {
        if (!serversAreMariaDB())
            return;
        server = new OwnServer({std::string("--version=") + kMySQLsVersion});
        query(*server, "SET GLOBAL sql_mode = 'NO_ENGINE_SUBSTITUTION'");
        query(*server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "only a MariaDB server can be started with another's version";
        ASSERT_EQ(scalar(*server, "SELECT VERSION()"), kMySQLsVersion);
        query(*server, "SET GLOBAL note_verbosity = DEFAULT");
        query(*server, "DROP DATABASE IF EXISTS tavrik2010");
        query(*server, "DROP DATABASE IF EXISTS bystander");
    }

    static OwnServer* server;
};
OwnServer* DisguisedServerTest::server = nullptr;

TEST_P(DisguisedServerTest, TheSessionIsPinnedAsOnAnyMariaDB)
{
    const DisguisedCase& disguised = GetParam();
    for (const std::string& statement : disguised.setup)
        query(*server, statement);
    RootConnection holder = connectAsRoot(*server);
    if (disguised.holdReadLockOnAll)
        query(holder, "FLUSH TABLES WITH READ LOCK");

    ConnectionSettings settings = server->settings();
    settings.lockWaitSeconds = 3;
    Connection connection(settings);
    Query tool(connection);
    std::string bystanderBefore;
    ActBeforeStatement runner(tool, 0, [&] {
        for (const std::string& statement : disguised.meanwhile)
            query(*server, statement);
        bystanderBefore = snapshotDatabases(*server, "= 'bystander'");
    });
    CommandLog log(&runner);
    const std::optional<SqlError> stopped = creationStop(log);
    holder.reset();

    ASSERT_TRUE(stopped) << "the creation completed";
    EXPECT_EQ(stopped->code(), disguised.code);
    EXPECT_EQ(std::string(stopped->what()), "SQL Error: " + disguised.message);
    EXPECT_EQ(log.reports.size(), disguised.reports);
    EXPECT_EQ(snapshotDatabases(*server, "= 'bystander'"), bystanderBefore);
}

INSTANTIATE_TEST_SUITE_P(
    AnnouncingMySQLsVersion, DisguisedServerTest,
    ::testing::Values(
        // With no notes asked of the server's own accord, a view made under a ledger name after
        // the tool looked would take the seed row into another database.
        DisguisedCase{"ViewMadeMeanwhileWithoutNotes",
                      {"SET GLOBAL note_verbosity = ''"},
                      false,
                      {"CREATE DATABASE tavrik2010", "CREATE DATABASE bystander",
                       "CREATE TABLE bystander.rows (id INT PRIMARY KEY, name VARCHAR(20))",
                       "INSERT INTO bystander.rows VALUES (100, 'keep')",
                       "CREATE VIEW tavrik2010.kod AS SELECT id AS dID, name AS dKod "
                       "FROM bystander.rows"},
                      0,
                      1965,
                      "'tavrik2010.kod' is a view"},
        // A backup's global read lock ends the grant within the tool's bound, with the server's
        // own words, not as a connection lost after a minute.
        DisguisedCase{"ReadLockOnAllTablesHeld",
                      {},
                      true,
                      {},
                      0,
                      1969,
                      "Query execution was interrupted (max_statement_time exceeded)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
