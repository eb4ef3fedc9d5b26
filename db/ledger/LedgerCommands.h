#pragma once

#include "Progress.h"
#include "Statement.h"

namespace ledger {

// A command of the tool's: its statements through the runner, its status lines to the progress.
using Command = void (*)(StatementRunner&, Progress&);

// Grants the ledger account its rights, creates the ledger database if it is absent, drops and
// re-creates its eleven tables with their seed rows, and reports each table on its status line
// once its last statement has succeeded. Stops at the first refused statement (SqlError), and
// before anything changes where the server could not take the ledger (read-only, a cluster that
// keeps MyISAM rows on one node, MyISAM refused) or a view stands under a ledger table's name.
void createLedgerDatabase(StatementRunner& runner, Progress& progress);

// Drops the whole ledger database, then empties every status line.
void deleteLedgerDatabase(StatementRunner& runner, Progress& progress);

} // namespace ledger
