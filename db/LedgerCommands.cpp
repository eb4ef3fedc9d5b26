#include "LedgerCommands.h"

#include "LedgerSchema.h"
#include "ServerReadiness.h"
#include "SqlError.h"

#include <mysqld_error.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace ledger {
namespace {

// What the user reads when views stand under ledger table names: "In the tavrik2010 database
// views stand in place of the program's tables, so nothing was changed: ..."
constexpr std::string_view kViewsInTheWay =
    "A tavrik2010 adatbázisban nézet (VIEW) áll a program táblájának helyén, ezért semmi sem "
    "változott: ";
// What the user reads when, once the tables are made, something else stands under a ledger table's
// name (another account renamed or replaced it meanwhile): "In the tavrik2010 database something
// else, or nothing, stands in place of the program's table: ..."
constexpr std::string_view kNotTheLedgersTables =
    "A tavrik2010 adatbázisban a program táblája helyén más áll, vagy semmi: ";

std::string ledgerName(const LedgerTable& table)
{
    return std::string(kLedgerDatabase) + "." + std::string(table.name);
}

// A replica, a read-only server or a cluster that would keep the ledger's rows on one node would
// refuse the creation, or take it alone, only after the ledger's tables were dropped: the server's
// settings are asked before anything changes.
void refuseServerThatCannotTakeTheLedger(StatementRunner& runner)
{
    if (const std::optional<std::string> why = whyTheLedgerCannotBeMadeHere(readServerSettings(runner)))
        throw SqlError(ER_OPTION_PREVENTS_STATEMENT, *why, {});
}

// Reads the ledger database's objects of one type and refuses, naming them, the ledger names that
// stand (or, where `mustStand`, do not stand) among them. Names are compared byte for byte: where
// the server tells names apart by case, `Kod` is not `kod`.
void refuseLedgerNames(StatementRunner& runner, std::string_view type, bool mustStand,
                       std::string_view message)
{
    const Statement ask = ledgerObjectsStatement(type);
    std::set<std::string> found;
    for (std::string& name : runner.readColumn(ask))
        found.insert(std::move(name));
    std::string listed;
    for (const LedgerTable& table : ledgerTables())
        if ((found.count(std::string(table.name)) == 1) != mustStand)
            listed += (listed.empty() ? "" : ", ") + ledgerName(table);
    if (!listed.empty())
        throw SqlError(ER_WRONG_OBJECT, std::string(message) + listed, joinLines(ask));
}

// A view under a ledger table's name survives the table's drop (MySQL merely notes a missing
// table, and may keep that note from the session) and would stand where a table is to be made.
// The server is asked before anything changes; the notes of each statement still catch a view
// made meanwhile.
void refuseViewsInTheLedgersPlace(StatementRunner& runner)
{
    refuseLedgerNames(runner, "VIEW", false, kViewsInTheWay);
}

// Whatever another account put under a ledger table's name while the command ran, the command
// wrote nothing through it; it does not report a success it did not have either. Asked of the
// catalogue, never by reading the tables, which would run a view's code with the caller's rights.
void refuseAnythingButTheLedgersTables(StatementRunner& runner)
{
    refuseLedgerNames(runner, "BASE TABLE", true, kNotTheLedgersTables);
}

// Under the table's write lock: what its name holds now is what the seed row goes into, so it
// must be a plain table, whoever made it. A view, or a table of another engine or with a trigger,
// that another account put there between the creation and the lock would run its code, or take
// the row elsewhere, with the caller's rights.
void refuseAnythingButAPlainTable(StatementRunner& runner, const LedgerTable& table)
{
    const Statement ask = plainTableStatement(table);
    for (const std::string& name : runner.readColumn(ask))
        if (name == table.name)
            return;
    throw SqlError(ER_WRONG_OBJECT, std::string(kNotTheLedgersTables) + ledgerName(table),
                   joinLines(ask));
}

// A failed statement ends the command; the session does not keep its table lock into the next.
// Where even this fails, the connection was lost, and the server gave the lock up with it.
void unlockTablesAfterFailure(StatementRunner& runner) noexcept
{
    try {
        runner.run(unlockTablesStatement());
    } catch (const std::exception&) {
    }
}

void writeSeedRow(StatementRunner& runner, const LedgerTable& table)
{
    runner.run(lockTableStatement(table));
    try {
        refuseAnythingButAPlainTable(runner, table);
        runner.run(seedInsertStatement(table));
    } catch (const SqlError& error) {
        // A lost connection gave the lock up with it: nothing is sent on a new one.
        if (!error.fromClientLibrary())
            unlockTablesAfterFailure(runner);
        throw;
    } catch (...) {
        unlockTablesAfterFailure(runner);
        throw;
    }
    runner.run(unlockTablesStatement());
}

} // namespace

void createLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    refuseServerThatCannotTakeTheLedger(runner);
    refuseViewsInTheLedgersPlace(runner);
    runner.run(grantStatement());
    runner.run(createDatabaseStatement());
    runner.run(selectStatement());
    for (const LedgerTable* table : ledgerTablesInDropOrder())
        runner.run(dropTableStatement(*table));
    runner.run(selectStatement());
    for (const LedgerTable& table : ledgerTables()) {
        runner.run(createTableStatement(table));
        if (table.seed)
            writeSeedRow(runner, table);
        progress.report(table.statusLine, table.report);
    }
    refuseAnythingButTheLedgersTables(runner);
}

void deleteLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    runner.run(dropDatabaseStatement());
    for (const LedgerTable& table : ledgerTables())
        progress.report(table.statusLine, "");
}

} // namespace ledger
