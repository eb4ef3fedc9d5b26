#include "LedgerCommands.h"

#include "LedgerSchema.h"
#include "SqlError.h"

#include <mysqld_error.h>

#include <array>
#include <string>
#include <string_view>

namespace ledger {
namespace {

// Existing tables are dropped in this order before any is created.
constexpr std::array<std::string_view, 11> kDropOrder = {
    "tetelek", "fej", "partner", "sorszam", "kod", "kontir",
    "eloiras", "tavrik", "munka", "meloiras", "oszlopkod",
};

// What the user reads when views stand under ledger table names: "In the tavrik2010 database
// views stand in place of the program's tables, so nothing was changed: ..."
constexpr std::string_view kViewsInTheWay =
    "A tavrik2010 adatbázisban nézet (VIEW) áll a program táblájának helyén, ezért semmi sem "
    "változott: ";

// A view under a ledger table's name survives the table's drop (MySQL merely notes a missing
// table, and may keep that note from the session) and would take a seed row into whatever it
// shows. The server is asked before anything changes; the notes of each statement still catch
// a view made meanwhile.
void refuseViewsInTheLedgersPlace(StatementRunner& runner)
{
    const Statement ask = ledgerViewsStatement();
    std::string views;
    for (const std::string& name : runner.readColumn(ask))
        views += (views.empty() ? "" : ", ") + std::string(kLedgerDatabase) + "." + name;
    if (!views.empty())
        throw SqlError(ER_WRONG_OBJECT, std::string(kViewsInTheWay) + views, joinLines(ask));
}

} // namespace

void createLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    refuseViewsInTheLedgersPlace(runner);
    runner.run(grantStatement());
    runner.run(createDatabaseStatement());
    runner.run(selectStatement());
    for (std::string_view name : kDropOrder)
        runner.run(dropTableStatement(ledgerTable(name)));
    runner.run(selectStatement());
    for (const LedgerTable& table : ledgerTables()) {
        runner.run(createTableStatement(table));
        if (table.seed)
            runner.run(seedInsertStatement(table));
        progress.report(table.statusLine, table.report);
    }
}

void deleteLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    runner.run(dropDatabaseStatement());
    for (const LedgerTable& table : ledgerTables())
        progress.report(table.statusLine, "");
}

} // namespace ledger
