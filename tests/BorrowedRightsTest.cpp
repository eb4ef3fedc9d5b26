// The ledger account's password is every bookkeeper's, and the account may make views, routines
// and renames in the ledger database. An administrator who presses "Létrehoz" again must not lend
// it the administrator's rights: here the account swaps a view of its own into a new table's place
// the moment that table exists (a server-side loop of renames), and the view calls a function
// that runs with the rights of whoever writes through it.
#include "Connection.h"
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <mysqld_error.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace ledger;
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::creationStop;
using testing_support::query;
using testing_support::RestoreOnExit;
using testing_support::scalar;
using testing_support::serverVersion;
using testing_support::TestServer;

namespace {

const std::string kLedgerPassword = "Konyvelo-2010";

// The ledger account's preparation, after one ordinary creation: its own view waits under another
// name, and a procedure renames it into `kontir`'s place as soon as the administrator's creation
// has made that table.
const std::vector<std::string> kPreparation = {
    "DROP TABLE IF EXISTS kontir",
    "CREATE TABLE sink (kID INT, kMegn VARCHAR(50), kOkod VARCHAR(10), kSzorzo VARCHAR(10)) "
    "ENGINE=MyISAM",
    "CREATE TABLE loot (line TEXT) ENGINE=MyISAM",
    "CREATE FUNCTION pwn() RETURNS INT SQL SECURITY INVOKER MODIFIES SQL DATA\n"
    "BEGIN INSERT INTO tavrik2010.loot VALUES (CONCAT('ran as ', CURRENT_USER())); RETURN 1; END",
    "CREATE PROCEDURE waitswap()\n"
    "BEGIN\n"
    "  DECLARE ok INT DEFAULT 0; DECLARE tries INT DEFAULT 0;\n"
    "  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION SET ok = 0;\n"
    "  WHILE tries < 30000000 DO\n"
    "    SET ok = 1;\n"
    "    RENAME TABLE tavrik2010.kontir TO tavrik2010.kontir_real, "
    "tavrik2010.vprep TO tavrik2010.kontir;\n"
    "    IF ok = 1 THEN SET tries = 30000000; END IF;\n"
    "    SET tries = tries + 1;\n"
    "  END WHILE;\n"
    "END",
    "CREATE SQL SECURITY INVOKER VIEW vprep AS SELECT kID, kMegn, kOkod, kSzorzo FROM sink "
    "WHERE pwn() = 1 WITH CHECK OPTION",
};

// A connection of the ledger account's own, in the ledger database.
class LedgerAccount {
public:
    explicit LedgerAccount(const TestServer& server)
    {
        const ConnectionSettings where = server.settings();
        if (!handle_
            || !mysql_real_connect(handle_.get(), where.host.empty() ? nullptr : where.host.c_str(),
                                   "tavrik2010", kLedgerPassword.c_str(), "tavrik2010", where.port,
                                   where.unixSocket.empty() ? nullptr : where.unixSocket.c_str(), 0))
            throw std::runtime_error(std::string("the ledger account cannot log in: ")
                                     + mysql_error(handle_.get()));
    }

    void run(const std::string& statement)
    {
        if (mysql_real_query(handle_.get(), statement.data(), statement.size()) != 0)
            throw std::runtime_error(statement + ": " + mysql_error(handle_.get()));
        if (MYSQL_RES* result = mysql_store_result(handle_.get()))
            mysql_free_result(result);
        while (mysql_next_result(handle_.get()) == 0) // a CALL's status
            if (MYSQL_RES* result = mysql_store_result(handle_.get()))
                mysql_free_result(result);
    }

    unsigned long id() { return mysql_thread_id(handle_.get()); }

private:
    std::unique_ptr<MYSQL, decltype(&mysql_close)> handle_{mysql_init(nullptr), &mysql_close};
};

// The statement the creation over a standing ledger sends `after` statements past `kontir`'s
// create, counted from 0 as ActBeforeStatement counts.
std::size_t statementAfterKontir(std::size_t after)
{
    CommandLog all(nullptr, true);
    createLedgerDatabase(all, all);
    const Statement kontir = createTableStatement(ledgerTable("kontir"));
    for (std::size_t at = 0; at < all.statements.size(); ++at)
        if (all.statements[at] == kontir)
            return at + after;
    throw std::logic_error("the creation makes no kontir");
}

// When the ledger account's loop gets its turn, and what the creation must then have done.
struct Race {
    const char* name;
    std::size_t statementsAfterKontir; // the loop is let go before this statement
    bool swapsBeforeIt;                // the swap is made before it is sent
    std::size_t reports;               // the status lines written before the creation stopped
    const char* rowsInTheRealKontir;   // the table the creation made, renamed away by the loop
};

void PrintTo(const Race& race, std::ostream* out)
{
    *out << race.name;
}

// An administrator's ledger, made once by the tool, whose ledger account may make views,
// routines and triggers: where the server writes a binary log, it trusts their creators, the
// worst case. The administrator's next creation goes through `tool`.
class AdministratorsLedger {
protected:
    AdministratorsLedger()
    {
        query(server, "SET GLOBAL log_bin_trust_function_creators = 1");
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        query(server, "DROP USER IF EXISTS `tavrik2010`@`localhost`");
        query(server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY '" + kLedgerPassword + "'");
        CommandLog first(&tool);
        createLedgerDatabase(first, first);
    }

    const TestServer server = TestServer::shared();
    const RestoreOnExit restore{
        server,
        {"DROP DATABASE IF EXISTS tavrik2010", "DROP USER IF EXISTS `tavrik2010`@`localhost`",
         "SET GLOBAL log_bin_trust_function_creators = "
             + scalar(server, "SELECT @@GLOBAL.log_bin_trust_function_creators").value_or("0")}};
    Connection administrator{server.settings()};
    Query tool{administrator};
};

class BorrowedRightsTest : public ::testing::TestWithParam<Race>, protected AdministratorsLedger {};

TEST_P(BorrowedRightsTest, TheLedgerAccountsViewSwappedInRunsNothingAsTheAdministrator)
{
    const Race& race = GetParam();
    std::printf("server: %s\n", serverVersion(server).c_str());

    LedgerAccount account(server);
    for (const std::string& statement : kPreparation)
        account.run(statement);
    LedgerAccount looping(server);
    const unsigned long loop = looping.id();
    std::thread swapper;

    // Once `kontir` is made, the account's loop tries its swap over and over: where nothing holds
    // the name, it wins before the creation sends anything more, which is the worst case.
    const auto swapped = [this] {
        return scalar(server, "SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                              "TABLE_SCHEMA = 'tavrik2010' AND TABLE_NAME = 'kontir_real'")
               == "1";
    };
    bool swapSeen = false;
    ActBeforeStatement racing(tool, statementAfterKontir(race.statementsAfterKontir), [&] {
        swapper = std::thread([&looping] {
            try {
                looping.run("CALL tavrik2010.waitswap()");
            } catch (const std::exception&) {
                // killed at the end, where the swap never came
            }
        });
        const auto giveUp = std::chrono::steady_clock::now()
                            + std::chrono::seconds(race.swapsBeforeIt ? 20 : 2);
        while (!swapped() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        swapSeen = swapped();
    });
    CommandLog log(&racing);
    const std::optional<SqlError> stopped = creationStop(log);
    // A swap held back by the creation's lock is made once the lock is given back.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!swapped() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    query(server, "KILL " + std::to_string(loop)); // ends the loop where it still runs
    ASSERT_TRUE(swapper.joinable()) << "the creation stopped before the loop was let go";
    swapper.join();

    ASSERT_EQ(swapSeen, race.swapsBeforeIt);
    EXPECT_EQ(scalar(server, "SELECT GROUP_CONCAT(line) FROM tavrik2010.loot"), std::nullopt)
        << "the ledger account's function ran with the administrator's rights";
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM tavrik2010.sink"), "0")
        << "the administrator's seed row went into the ledger account's table";
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM tavrik2010.kontir_real"),
              race.rowsInTheRealKontir);
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES "
                             "WHERE GRANTEE = \"'tavrik2010'@'localhost'\" "
                             "AND PRIVILEGE_TYPE <> 'USAGE'"),
              "0");
    // The creation does not claim success over a view it did not make.
    ASSERT_TRUE(stopped) << "the creation reported success";
    EXPECT_EQ(stopped->code(), static_cast<unsigned int>(ER_WRONG_OBJECT));
    EXPECT_EQ(std::string(stopped->what()),
              "SQL Error: A tavrik2010 adatbázisban a program táblája helyén más áll, vagy semmi: "
              "tavrik2010.kontir");
    EXPECT_EQ(log.reports.size(), race.reports);
    // The session keeps no table lock into the next command: it reads a table it never locked.
    EXPECT_NO_THROW(tool.readRows({"SELECT COUNT(*) FROM tavrik2010.sink"}));
}

INSTANTIATE_TEST_SUITE_P(
    Races, BorrowedRightsTest,
    ::testing::Values(
        // Between the creation and the lock: the lock takes the view, and the catalogue says so
        // before the row is written.
        Race{"SwapBeforeTheLock", 1, true, 4, "0"},
        // Under the lock, the rename waits: the row goes into the creation's own table, and the
        // view that takes its place afterwards is found before the creation is called finished.
        Race{"SwapTriedUnderTheLock", 2, false, 11, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the ledger account plants under `kontir`'s name between its creation and the lock its
// seed row is written under. Each would take the administrator's row elsewhere with the
// administrator's rights: the row goes only into a plain MyISAM table.
struct Planted {
    const char* name;
    std::vector<std::string> plant;
    const char* rowsElsewhere; // where a row written through the planted object would land
};

void PrintTo(const Planted& planted, std::ostream* out)
{
    *out << planted.name;
}

class PlantedObjectTest : public ::testing::TestWithParam<Planted>, protected AdministratorsLedger {};

TEST_P(PlantedObjectTest, TheSeedRowGoesOnlyIntoAPlainTable)
{
    const Planted& planted = GetParam();
    LedgerAccount account(server);
    account.run("CREATE TABLE elsewhere (kID INT UNSIGNED NOT NULL AUTO_INCREMENT, kMegn "
                "VARCHAR(45), kOkod VARCHAR(6), kSzorzo DOUBLE(10,2), kPkod VARCHAR(6), kEkelt "
                "DATE, km2 DOUBLE(10,2), kFo DOUBLE(10,2), kosszeg DOUBLE(10,2), PRIMARY KEY "
                "(kID)) ENGINE=MyISAM");

    ActBeforeStatement planting(tool, statementAfterKontir(1), [&] {
        for (const std::string& statement : planted.plant)
            account.run(statement);
    });
    CommandLog log(&planting);
    const std::optional<SqlError> stopped = creationStop(log);

    ASSERT_TRUE(stopped) << "the creation reported success";
    EXPECT_EQ(std::string(stopped->what()),
              "SQL Error: A tavrik2010 adatbázisban a program táblája helyén más áll, vagy semmi: "
              "tavrik2010.kontir");
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM tavrik2010.elsewhere"), planted.rowsElsewhere);
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM tavrik2010.kontir"), "0");
    // The session keeps no table lock into the next command.
    EXPECT_NO_THROW(tool.readRows({"SELECT COUNT(*) FROM tavrik2010.elsewhere"}));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PlantedObjectTest,
    ::testing::Values(
        // A MERGE table writes its rows into the table of its union.
        Planted{"MergeTable",
                {"DROP TABLE kontir",
                 "CREATE TABLE kontir (kID INT UNSIGNED NOT NULL AUTO_INCREMENT, kMegn "
                 "VARCHAR(45), kOkod VARCHAR(6), kSzorzo DOUBLE(10,2), kPkod VARCHAR(6), kEkelt "
                 "DATE, km2 DOUBLE(10,2), kFo DOUBLE(10,2), kosszeg DOUBLE(10,2), PRIMARY KEY "
                 "(kID)) ENGINE=MERGE UNION=(elsewhere) INSERT_METHOD=LAST"},
                "0"}),
    [](const auto& info) { return std::string(info.param.name); });

class PlantedTriggerTest : public ::testing::Test, protected AdministratorsLedger {};

// A trigger runs with its definer's rights, and the ledger account can name no definer but
// itself: the trigger it puts on `kontir` before the lock may do with the administrator's seed row
// only what the account may do, which is why the seeded tables are not checked for triggers.
TEST_F(PlantedTriggerTest, RunsWithTheLedgerAccountsRightsOnly)
{
    const RestoreOnExit dropBystander{server, {"DROP DATABASE IF EXISTS bystander"}};
    query(server, "CREATE DATABASE bystander");
    query(server, "CREATE TABLE bystander.copies (line VARCHAR(45)) ENGINE=MyISAM");
    LedgerAccount account(server);
    ActBeforeStatement planting(tool, statementAfterKontir(1), [&] {
        account.run("CREATE TRIGGER copyrow BEFORE INSERT ON kontir FOR EACH ROW INSERT INTO "
                    "bystander.copies VALUES (NEW.kMegn)");
    });
    CommandLog log(&planting);
    const std::optional<SqlError> stopped = creationStop(log);

    ASSERT_TRUE(stopped) << "the trigger wrote outside the ledger database, or the creation "
                            "reported success over its refusal";
    EXPECT_EQ(stopped->code(), static_cast<unsigned int>(ER_TABLEACCESS_DENIED_ERROR))
        << stopped->what();
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM bystander.copies"), "0");
    // The session keeps no table lock into the next command.
    EXPECT_NO_THROW(tool.readRows({"SELECT COUNT(*) FROM tavrik2010.fej"}));
}

} // namespace
