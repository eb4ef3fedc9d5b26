// A primary and its replica, with the binary log as each server ships it: the tool runs on the
// primary, and after each command the replica holds the same ledger, byte for byte, with its
// applier still running. Also where the primary's global SQL mode makes the server describe
// tables otherwise (MariaDB's ORACLE and kin, NO_TABLE_OPTIONS, NO_FIELD_OPTIONS).
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ledger;
using testing_support::connectAsRoot;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::runCommand;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;
using testing_support::TestServer;

namespace {

const std::string kLedgerOnly = "= 'tavrik2010'";

class ReplicationTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        family_ = serverFamily(primary_);
        query(primary_, "CREATE USER `repl`@`127.0.0.1` IDENTIFIED BY 'Repl-2010'");
        query(primary_, "GRANT REPLICATION SLAVE ON *.* TO `repl`@`127.0.0.1`");
        const std::string port = std::to_string(primary_.port());
        if (family_ == ServerFamily::MariaDB) {
            // Each command's sessions take the format the server has when they log in.
            query(primary_, std::string("SET GLOBAL binlog_format = '") + GetParam() + "'");
            query(replica_, "CHANGE MASTER TO MASTER_HOST = '127.0.0.1', MASTER_PORT = " + port
                                + ", MASTER_USER = 'repl', MASTER_PASSWORD = 'Repl-2010', "
                                  "MASTER_USE_GTID = slave_pos");
            query(replica_, "START SLAVE");
        } else {
            query(replica_, "CHANGE REPLICATION SOURCE TO SOURCE_HOST = '127.0.0.1', SOURCE_PORT = "
                                + port
                                + ", SOURCE_USER = 'repl', SOURCE_PASSWORD = 'Repl-2010', "
                                  "SOURCE_AUTO_POSITION = 1, GET_SOURCE_PUBLIC_KEY = 1");
            query(replica_, "START REPLICA");
        }
        query(primary_, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }

    // Waits until the replica has applied all the primary has written, and says whether its
    // applier still runs.
    void expectTheReplicaCaughtUp()
    {
        std::string waited;
        bool running = false;
        if (family_ == ServerFamily::MariaDB) {
            const std::string position = scalar(primary_, "SELECT @@GLOBAL.gtid_binlog_pos").value_or("");
            waited = scalar(replica_, "SELECT MASTER_GTID_WAIT('" + position + "', 60)").value_or("");
            running = query(replica_, "SHOW GLOBAL STATUS LIKE 'Slave_running'").front()[1] == "ON";
        } else {
            const std::string executed = scalar(primary_, "SELECT @@GLOBAL.gtid_executed").value_or("");
            waited = scalar(replica_, "SELECT WAIT_FOR_EXECUTED_GTID_SET('" + executed + "', 60)")
                         .value_or("");
            running = scalar(replica_, "SELECT SERVICE_STATE FROM "
                                       "performance_schema.replication_applier_status") == "ON";
        }
        EXPECT_EQ(waited, "0") << "the replica did not apply what the primary wrote";
        EXPECT_TRUE(running) << "the replica's applier stopped";
    }

    void expectTheSameLedgerOnBoth()
    {
        expectTheReplicaCaughtUp();
        EXPECT_EQ(snapshotDatabases(replica_, kLedgerOnly), snapshotDatabases(primary_, kLedgerOnly));
    }

    // Each ledger table is what its own statements make, on the server the test asks.
    void expectTablesAsTheirStatementsMakeThem(const TestServer& server)
    {
        const auto root = connectAsRoot(server);
        // Kept out of the binary log: each server's reference is its own.
        query(root, "SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION', SESSION sql_log_bin = 0");
        query(root, "CREATE DATABASE made_alone DEFAULT CHARACTER SET latin2");
        query(root, "USE made_alone");
        for (const LedgerTable& table : ledgerTables()) {
            query(root, joinLines(createTableStatement(table)));
            if (table.seed)
                query(root, joinLines(seedInsertStatement(table)));
            const std::string name = std::string(table.name);
            EXPECT_EQ(query(root, "SHOW CREATE TABLE tavrik2010." + name).front()[1],
                      query(root, "SHOW CREATE TABLE made_alone." + name).front()[1])
                << name;
        }
        query(root, "DROP DATABASE made_alone");
    }

    OwnServer primary_{{"--log-bin=binlog", "--server-id=1"}};
    OwnServer replica_{{"--server-id=2"}};
    ServerFamily family_ = ServerFamily::MariaDB;
};

TEST_P(ReplicationTest, TheReplicaEndsWithThePrimarysLedger)
{
    // MySQL has none of the modes that make MariaDB describe tables otherwise.
    std::vector<std::string> modes = {"NO_ENGINE_SUBSTITUTION"};
    if (family_ == ServerFamily::MariaDB)
        modes.insert(modes.end(), {"ORACLE", "MSSQL", "DB2", "POSTGRESQL", "MAXDB",
                                   "NO_TABLE_OPTIONS", "NO_FIELD_OPTIONS"});
    else if (std::string(GetParam()) != "ROW")
        GTEST_SKIP() << "MySQL is tried with the format it ships with";
    for (const std::string& mode : modes) {
        SCOPED_TRACE("the primary's global sql_mode: " + mode);
        query(primary_, "SET GLOBAL sql_mode = '" + mode + "'");
        runCommand(primary_, createLedgerDatabase);
        expectTheSameLedgerOnBoth();
        expectTablesAsTheirStatementsMakeThem(primary_);
        expectTablesAsTheirStatementsMakeThem(replica_);
        runCommand(primary_, createLedgerDatabase);
        expectTheSameLedgerOnBoth();
        runCommand(primary_, deleteLedgerDatabase);
        expectTheSameLedgerOnBoth();
        EXPECT_EQ(scalar(replica_, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                   "WHERE SCHEMA_NAME = 'tavrik2010'"),
                  "0");
    }
}

INSTANTIATE_TEST_SUITE_P(BinaryLogFormats, ReplicationTest, ::testing::Values("ROW", "MIXED"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
