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
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <chrono>
#include <thread>

using namespace ledger;
using testing_support::CommandLog;
using testing_support::creationStop;
using testing_support::freeLoopbackPort;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::runCommand;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;

namespace {

// The one node of a new Galera cluster, with the library Debian's MariaDB depends on and its
// group port on loopback; MyISAM rows are copied only where wsrep_mode says so, and it does not.
std::vector<std::string> galeraNodeOptions()
{
    return {"--wsrep-on=ON", "--wsrep-provider=/usr/lib/galera/libgalera_smm.so",
            "--wsrep-cluster-address=gcomm://", "--binlog-format=ROW",
            "--innodb-autoinc-lock-mode=2",
            "--wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:" + freeLoopbackPort()};
}

// The one member of a new Group Replication group, its primary, with its group port on loopback.
std::vector<std::string> groupMemberOptions()
{
    const std::string address = "127.0.0.1:" + freeLoopbackPort();
    return {"--server-id=1", "--plugin-load-add=group_replication.so",
            "--group-replication-group-name=aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa",
            "--group-replication-local-address=" + address,
            "--group-replication-group-seeds=" + address,
            "--group-replication-bootstrap-group=ON", "--group-replication-start-on-boot=ON"};
}

// Waits, within a minute, until the server's answer to QUERY is READY. A Galera node and a Group
// Replication member answer clients before they are ready for them: a node still joining
// refuses every table ("WSREP has not yet prepared node for application use").
void waitUntilServerSays(const OwnServer& server, const std::string& query, const char* ready)
{
    for (int tries = 0; tries < 600; ++tries) {
        if (testing_support::scalar(server, query) == ready)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("the server did not say " + std::string(ready) + " within a minute: "
                             + query);
}

void waitUntilNodeIsReady(const OwnServer& server)
{
    waitUntilServerSays(server,
                        "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                        "WHERE VARIABLE_NAME = 'WSREP_READY'",
                        "ON");
}

void waitUntilOnline(const OwnServer& server)
{
    waitUntilServerSays(
        server, "SELECT MEMBER_STATE FROM performance_schema.replication_group_members", "ONLINE");
}

struct Unwritable {
    const char* name;
    std::optional<ServerFamily> onlyOn;
    std::vector<std::string> setGlobally;    // statements that make the running server so
    std::vector<std::string> restartOptions; // or the options it is restarted with
    std::string namedSetting;                // as the message names it
    bool galeraNode = false;                 // or it is restarted as a Galera node
    bool groupMember = false;                // or as the one member of a replication group
};

void PrintTo(const Unwritable& unwritable, std::ostream* out)
{
    *out << unwritable.name;
}

class UnwritableServerTest : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableServerTest, StopsBeforeAnythingChangesNamingTheSetting)
{
    const Unwritable& tried = GetParam();
    OwnServer server;
    if (tried.onlyOn && serverFamily(server) != *tried.onlyOn)
        GTEST_SKIP() << "the other family of servers has no such setting";
    query(server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    runCommand(server, createLedgerDatabase);
    query(server, "INSERT INTO tavrik2010.fej (fBszam) VALUES ('K-000001')");
    const std::string before = snapshotDatabases(server, "= 'tavrik2010'");
    for (const std::string& statement : tried.setGlobally)
        query(server, statement);
    if (!tried.restartOptions.empty())
        server.restart(tried.restartOptions);
    if (tried.galeraNode) {
        server.restart(galeraNodeOptions());
        waitUntilNodeIsReady(server);
    }
    if (tried.groupMember) {
        server.restart(groupMemberOptions());
        waitUntilOnline(server);
    }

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
        Unwritable{"ReadOnly", std::nullopt, {"SET GLOBAL read_only = ON"}, {}, "read_only = 1"},
        Unwritable{"InnodbReadOnly", std::nullopt, {}, {"--innodb-read-only"},
                   "innodb_read_only = 1"},
        // With a global mode that lets it swap engines, such a server would make each table
        // InnoDB with a mere note; by default it refuses each table after the drops.
        Unwritable{"InnodbEnforced", ServerFamily::MariaDB,
                   {"SET GLOBAL sql_mode = ''", "SET GLOBAL enforce_storage_engine = 'InnoDB'"}, {},
                   "enforce_storage_engine = InnoDB"},
        Unwritable{"MyIsamDisabled", ServerFamily::MySQL, {},
                   {"--disabled-storage-engines=MyISAM"}, "disabled_storage_engines = MyISAM"},
        Unwritable{"GaleraNode", ServerFamily::MariaDB, {}, {}, "wsrep_mode = ''", true},
        // Its group certifies only InnoDB tables with a primary key: it would refuse the first
        // seed row, after the drops.
        Unwritable{"GroupReplicationMember", ServerFamily::MySQL, {}, {},
                   "group_replication = ONLINE", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
