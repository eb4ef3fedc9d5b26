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

// A seed row's insert: the head line names the table and columns, the value line the values.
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
};

// The eleven tables in the order of their status lines.
const std::vector<LedgerTable>& ledgerTables();
// Throws std::out_of_range for a name that is not one of the eleven.
const LedgerTable& ledgerTable(std::string_view name);

Statement grantStatement();
Statement createDatabaseStatement();
Statement dropDatabaseStatement();
Statement selectStatement();
// Reads which of the eleven table names stand as views in the ledger database.
Statement ledgerViewsStatement();

Statement createTableStatement(const LedgerTable& table);
Statement dropTableStatement(const LedgerTable& table);
// Only for a table with a seed row.
Statement seedInsertStatement(const LedgerTable& table);

} // namespace ledger
