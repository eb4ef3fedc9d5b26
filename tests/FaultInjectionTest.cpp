// The server dies right before any one statement of a command, and is back at once: the command
// stops there with the client library's message (no silent reconnection lets the statement run on
// a fresh session, without the command's lock and settings), what came before stays, nothing after
// is sent, and running the command again through the same runner gives the undisturbed end state.
#include "Connection.h"
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

using namespace ledger;
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::runCommand;
using testing_support::scalar;
using testing_support::snapshotDatabases;

namespace {

// 26, and a lock, an insert and an unlock for each of the four seed rows.
constexpr std::size_t kCreationStatements = 38;

class FaultInjectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new OwnServer;
        // A database "test", as older servers have: a connection opened afresh lands in it, so a
        // command that went on after a silent reconnection would create its tables there.
        query(*server, "CREATE DATABASE test");
        resetLedger();
        Connection connection(server->settings());
        Query runner(connection);
        CommandLog log(&runner);
        createLedgerDatabase(log, log);
        undisturbed = new std::string(snapshotDatabases(*server, "= 'tavrik2010'"));
        outside = new std::string(snapshotDatabases(*server, "<> 'tavrik2010'"));
    }

    static void TearDownTestSuite()
    {
        delete undisturbed;
        delete outside;
        delete server;
    }

    // A server without the ledger database, whose ledger account has no rights yet.
    static void resetLedger()
    {
        query(*server, "DROP DATABASE IF EXISTS tavrik2010");
        query(*server, "DROP USER IF EXISTS `tavrik2010`@`localhost`");
        query(*server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }

    static std::set<std::string> ledgerTables()
    {
        std::set<std::string> names;
        for (const auto& row : query(*server, "SELECT TABLE_NAME FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA = 'tavrik2010'"))
            names.insert(*row[0]);
        return names;
    }

    static bool ledgerDatabaseExists()
    {
        return scalar(*server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                               "WHERE SCHEMA_NAME = 'tavrik2010'") == "1";
    }

    static bool granted()
    {
        for (const auto& row : query(*server, "SHOW GRANTS FOR `tavrik2010`@`localhost`"))
            if (row[0]->find("ON `tavrik2010`.*") != std::string::npos)
                return true;
        return false;
    }

    struct CreationLosingTheServer;

    static OwnServer* server;
    static std::string* undisturbed;
    static std::string* outside;
};

OwnServer* FaultInjectionTest::server = nullptr;
std::string* FaultInjectionTest::undisturbed = nullptr;
std::string* FaultInjectionTest::outside = nullptr;

// What the first `count` statements of an undisturbed creation send, over no ledger or over one
// whose eleven tables stand.
std::vector<Statement> firstStatements(std::size_t count, bool ledgerStands = false)
{
    CommandLog all(nullptr, ledgerStands);
    createLedgerDatabase(all, all);
    return {all.statements.begin(), all.statements.begin() + static_cast<long>(count)};
}

// A creation over a connection of its own whose server is killed, and back at once, right before
// statement `k`.
struct FaultInjectionTest::CreationLosingTheServer {
    explicit CreationLosingTheServer(std::size_t k)
        : killing(query, k, [] {
              FaultInjectionTest::server->kill();
              FaultInjectionTest::server->restart();
          })
    {
        connection.open();
    }

    // Where it stopped; it must stop.
    SqlError stop()
    {
        try {
            createLedgerDatabase(log, log);
        } catch (const SqlError& error) {
            return error;
        }
        throw std::logic_error("the creation went through");
    }

    Connection connection{FaultInjectionTest::server->settings()};
    Query query{connection};
    ActBeforeStatement killing;
    CommandLog log{&killing};
};

TEST_F(FaultInjectionTest, CreationStopsAtTheLostStatementAndARerunCompletesIt)
{
    for (std::size_t k = 0; k < kCreationStatements; ++k) {
        SCOPED_TRACE("server killed before statement " + std::to_string(k));
        resetLedger();
        CreationLosingTheServer run(k);
        const SqlError error = run.stop();
        EXPECT_EQ(std::string(error.what()).rfind("SQL Error: ", 0), 0u);
        EXPECT_EQ(error.statement(), joinLines(firstStatements(k + 1).back()));
        const CommandLog& log = run.log;

        // Exactly the statements before k completed, and their effects are on the server.
        EXPECT_EQ(log.statements, firstStatements(k));
        EXPECT_EQ(granted(), k >= 1);
        EXPECT_EQ(ledgerDatabaseExists(), k >= 2);
        const auto sent = [&log](const Statement& statement) {
            return std::find(log.statements.begin(), log.statements.end(), statement)
                   != log.statements.end();
        };
        // A seeded table's last statement is the unlock right after its row.
        const auto completed = [&](const LedgerTable& table) {
            if (!table.seed)
                return sent(createTableStatement(table));
            const auto row = std::find(log.statements.begin(), log.statements.end(),
                                       seedInsertStatement(table));
            return row != log.statements.end() && row + 1 != log.statements.end();
        };
        std::set<std::string> created;
        std::vector<std::pair<int, std::string>> reports;
        for (const LedgerTable& table : ledger::ledgerTables()) {
            if (!sent(createTableStatement(table)))
                continue;
            const std::string name(table.name);
            created.insert(name);
            // A seeded table holds its row once the lock it was written under is given back
            // (MyISAM writes a locked table out then); the rerun below writes it where the
            // server was lost before.
            EXPECT_EQ(scalar(*server, "SELECT COUNT(*) FROM tavrik2010." + name),
                      table.seed && completed(table) ? "1" : "0")
                << name;
            // A table's status line is set once its last statement has completed; the others
            // keep their numbers.
            if (completed(table))
                reports.emplace_back(table.statusLine, std::string(table.report));
        }
        EXPECT_EQ(ledgerTables(), created);
        EXPECT_EQ(log.reports, reports);

        // Again through the same runner: it opens a fresh connection by itself.
        CommandLog rerun(&run.query);
        createLedgerDatabase(rerun, rerun);
        EXPECT_EQ(snapshotDatabases(*server, "= 'tavrik2010'"), *undisturbed);
        EXPECT_EQ(snapshotDatabases(*server, "<> 'tavrik2010'"), *outside);
    }
}

// Over a ledger that stands, the drops go under one lock of its eleven tables: the server lost
// while the lock is held gives it up, the tables not yet dropped keep their rows, and a rerun
// completes the ledger.
TEST_F(FaultInjectionTest, ALedgerLostWhileLockedKeepsWhatWasNotDroppedAndARerunCompletesIt)
{
    // The grant, the database, USE, the lock, eleven drops and the unlock.
    constexpr std::size_t kThroughTheUnlock = 16;
    for (std::size_t k = 3; k < kThroughTheUnlock; ++k) {
        SCOPED_TRACE("server killed before statement " + std::to_string(k));
        resetLedger();
        runCommand(*server, createLedgerDatabase);
        query(*server, "INSERT INTO tavrik2010.partner (pKod, pMemo) VALUES ('999999', '')");
        CreationLosingTheServer run(k);
        EXPECT_EQ(run.stop().statement(), joinLines(firstStatements(k + 1, true).back()));
        const CommandLog& log = run.log;
        EXPECT_EQ(log.statements, firstStatements(k, true));
        std::set<std::string> kept = ledgerTables();
        for (const LedgerTable* table : ledgerTablesInDropOrder())
            if (std::find(log.statements.begin(), log.statements.end(), dropTableStatement(*table))
                == log.statements.end())
                EXPECT_EQ(kept.count(std::string(table->name)), 1u) << table->name;
        if (kept.count("partner") == 1)
            EXPECT_EQ(scalar(*server, "SELECT COUNT(*) FROM tavrik2010.partner"), "2");

        CommandLog rerun(&run.query);
        createLedgerDatabase(rerun, rerun);
        EXPECT_EQ(snapshotDatabases(*server, "= 'tavrik2010'"), *undisturbed);
    }
}

TEST_F(FaultInjectionTest, DeletionStopsWhenTheServerIsLostAndARerunCompletesIt)
{
    Connection connection(server->settings());
    Query query(connection);
    connection.open();
    ActBeforeStatement killing(query, 0, [] {
        server->kill();
        server->restart();
    });
    CommandLog log(&killing);

    EXPECT_THROW(deleteLedgerDatabase(log, log), SqlError);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_TRUE(ledgerDatabaseExists());

    CommandLog rerun(&query);
    deleteLedgerDatabase(rerun, rerun);
    EXPECT_EQ(rerun.reports.size(), 11u);
    EXPECT_FALSE(ledgerDatabaseExists());
    EXPECT_EQ(snapshotDatabases(*server, "<> 'tavrik2010'"), *outside);
}

} // namespace
