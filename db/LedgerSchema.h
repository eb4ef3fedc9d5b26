#pragma once

#include "Statement.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ledger {

inline constexpr std::string_view kLedgerDatabase = "tavrik2010";

struct Column {
    std::string_view name;
    std::string_view definition; // the text after the name on its line
};

// A seed row: values (as SQL literals) for some of the table's columns; the others take their
// defaults.
struct SeedValue {
    std::string_view column;
    std::string_view value;
};
using SeedRow = std::vector<SeedValue>;

struct LedgerTable {
    std::string_view name;
    std::string_view openParenthesis; // how the head line ends: "(" or " ("
    std::vector<Column> columns;      // the first is the row number and the primary key
    std::optional<SeedRow> seed;
    int statusLine;                   // the main window's status line that reports the table
    std::string_view report;          // its text once the table is created
};

// The eleven tables in the order of their status lines.
const std::vector<LedgerTable>& ledgerTables();
// Throws std::out_of_range for a name that is not one of the eleven.
const LedgerTable& ledgerTable(std::string_view name);

Statement grantStatement();
Statement createDatabaseStatement();
Statement dropDatabaseStatement();
Statement selectStatement();
// Reads the names of the ledger database's objects of one type ('VIEW', 'BASE TABLE') from the
// server's catalogue, which opens none of them.
Statement ledgerObjectsStatement(std::string_view type);

// A table with a seed row is created together with it, in one statement (CREATE TABLE ... SELECT):
// the server holds the new name until its row is in, so nobody can put anything in its place
// between the creation and the row.
Statement createTableStatement(const LedgerTable& table);
Statement dropTableStatement(const LedgerTable& table);

} // namespace ledger
