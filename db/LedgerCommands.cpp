#include "LedgerCommands.h"

#include "LedgerSchema.h"

#include <array>
#include <string_view>

namespace ledger {
namespace {

// Existing tables are dropped in this order before any is created.
constexpr std::array<std::string_view, 11> kDropOrder = {
    "tetelek", "fej", "partner", "sorszam", "kod", "kontir",
    "eloiras", "tavrik", "munka", "meloiras", "oszlopkod",
};

} // namespace

void createLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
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
