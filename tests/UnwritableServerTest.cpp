// A server that cannot take the ledger, or would take it alone while its replicas get nothing,
// is known by its settings before anything changes: the creation stops there, naming the
// setting, and the ledger already there keeps its tables and rows.
#include "Connection.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <mysqld_error.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ledger;
using testing_support::CommandLog;
using testing_support::creationStop;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;

namespace {

struct Unwritable {
    const char* name;
    std::optional<ServerFamily> onlyOn;
    std::vector<std::string> setGlobally;    // statements that make the running server so
    std::vector<std::string> restartOptions; // or the options it is restarted with
    std::string namedSetting;                // as the message names it
};

class UnwritableServerTest : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableServerTest, StopsBeforeAnythingChangesNamingTheSetting)
{
    const Unwritable& tried = GetParam();
    OwnServer server;
    if (tried.onlyOn && serverFamily(server) != *tried.onlyOn)
        GTEST_SKIP() << "the other family of servers has no such setting";
    query(server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    {
        Connection connection(server.settings());
        Query runner(connection);
        CommandLog first(&runner);
        createLedgerDatabase(first, first);
    }
    query(server, "INSERT INTO tavrik2010.fej (fBszam) VALUES ('K-000001')");
    const std::string before = snapshotDatabases(server, "= 'tavrik2010'");
    for (const std::string& statement : tried.setGlobally)
        query(server, statement);
    if (!tried.restartOptions.empty())
        server.restart(tried.restartOptions);

    Connection connection(server.settings());
    Query runner(connection);
    CommandLog log(&runner);
    const std::optional<SqlError> stopped = creationStop(log);

    ASSERT_TRUE(stopped) << "the creation reported success";
    EXPECT_EQ(stopped->code(), static_cast<unsigned int>(ER_OPTION_PREVENTS_STATEMENT));
    EXPECT_EQ(stopped->serverMessage().rfind("Ezen a szerveren a program adatbázisa nem hozható "
                                             "létre, ezért semmi sem változott: "
                                                 + tried.namedSetting + ": ",
                                             0),
              0u)
        << stopped->serverMessage();
    EXPECT_TRUE(log.statements.empty());
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(snapshotDatabases(server, "= 'tavrik2010'"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnwritableServerTest,
    ::testing::Values(
        // A replica as administrators make it: root's writes still go through, and would give
        // the replica a ledger its primary never had.
        Unwritable{"ReadOnly", std::nullopt, {"SET GLOBAL read_only = ON"}, {}, "read_only = ON"},
        Unwritable{"InnodbReadOnly", std::nullopt, {}, {"--innodb-read-only"},
                   "innodb_read_only = ON"},
        // With a global mode that lets it swap engines, such a server would make each table
        // InnoDB with a mere note; by default it refuses each table after the drops.
        Unwritable{"InnodbEnforced", ServerFamily::MariaDB,
                   {"SET GLOBAL sql_mode = ''", "SET GLOBAL enforce_storage_engine = 'InnoDB'"}, {},
                   "enforce_storage_engine = InnoDB"},
        Unwritable{"MyIsamDisabled", ServerFamily::MySQL, {},
                   {"--disabled-storage-engines=MyISAM"}, "disabled_storage_engines = MyISAM"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
