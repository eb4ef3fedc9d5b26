#pragma once

#include "Statement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledger {

inline constexpr std::string_view kLedgerDatabase = "tavrik2010";

struct Column {
    std::string_view name;
    std::string_view definition; // the text after the name on its line
};

// A seed row's insert: the head line names the table and columns, the value line the values;
// the other columns take their defaults.
struct SeedRow {
    std::string_view headLine;
    std::string_view valueLine;
};

struct LedgerTable {
    std::string_view name;
    std::string_view openParenthesis; // how the head line ends: "(" or " ("
    std::vector<Column> columns;      // the first is the row number and the primary key
    std::optional<SeedRow> seed;
    int statusLine;                   // the main window's status line that reports the table
    std::string_view report;          // its text once the table is created
    int dropPosition;                 // where the creation drops it, from 1
};

// The eleven tables in the order of their status lines.
const std::vector<LedgerTable>& ledgerTables();
// Throws std::out_of_range for a name that is not one of the eleven.
const LedgerTable& ledgerTable(std::string_view name);
// The eleven in the order the creation drops them before it creates any.
const std::vector<const LedgerTable*>& ledgerTablesInDropOrder();

Statement grantStatement();
Statement createDatabaseStatement();
Statement dropDatabaseStatement();
Statement selectStatement();
// Reads the ledger database's objects as rows of name and type ('BASE TABLE', 'VIEW', ...) from
// the server's catalogue, which opens none of them.
Statement ledgerObjectsStatement();
// Reads these values (settings as @@GLOBAL.name or @@SESSION.name, or scalar subqueries of the
// catalogue) in one row, in their order.
Statement serverValuesStatement(const std::vector<std::string>& expressions);
// Reads, as rows of name and value, those of the settings of these names that the server has.
Statement serverSettingsByNameStatement(const std::vector<std::string>& names);

Statement createTableStatement(const LedgerTable& table);
Statement dropTableStatement(const LedgerTable& table);

// A seed row goes into its table under a write lock of the table's name: nobody can rename,
// replace or alter what the name holds until the lock is given back.
Statement lockTableStatement(const LedgerTable& table);
// The write locks of several tables, taken at once: the server waits until no other client uses
// any of them, or refuses them all.
Statement lockTablesStatement(const std::vector<const LedgerTable*>& tables);
// Reads, as rows of table name, connection id and account, the ledger tables that other
// connections hold: from MySQL's lock instruments (performance_schema), where the server keeps
// them; MariaDB answers no row there.
Statement ledgerTableHoldersStatement();
// Reads, as rows of connection id and account, the other connections working in the ledger
// database, for a server that does not tell who holds which table.
Statement ledgerDatabaseConnectionsStatement();
// Reads the table's name from the catalogue where it is a plain MyISAM table: one that keeps a
// row where it was written and runs no code with its writer's rights. (A trigger runs with the
// rights of its definer, who can only be the account that made it.)
Statement plainTableStatement(const LedgerTable& table);
// Only for a table with a seed row.
Statement seedInsertStatement(const LedgerTable& table);
Statement unlockTablesStatement();

} // namespace ledger
