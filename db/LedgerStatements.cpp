#include "LedgerSchema.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace ledger {
namespace {

std::string quoted(std::string_view name)
{
    return "`" + std::string(name) + "`";
}

// A column's value in the seed row: the seed's own, or what an insert that names no value for
// the column would give, the column's default.
std::string seedValue(const LedgerTable& table, const Column& column)
{
    for (const SeedValue& value : *table.seed)
        if (value.column == column.name)
            return std::string(value.value);
    constexpr std::string_view kDefault = "default ";
    std::string lowered(column.definition);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    const std::size_t at = lowered.rfind(kDefault);
    if (at == std::string::npos)
        throw std::logic_error("column " + std::string(column.name) + " has no default");
    std::string literal(column.definition.substr(at + kDefault.size()));
    // MySQL keeps no written default for a BLOB (it drops it with a warning), so an insert leaves
    // it NULL; MariaDB keeps it. Only MariaDB reads its own executable comments (/*M!...*/).
    if (lowered.rfind("blob", 0) == 0)
        return "COALESCE(NULL /*M!100201 , " + literal + "*/)";
    return literal;
}

} // namespace

// Compares names exactly, case included. The reference points into the list ledgerTables() keeps,
// so it stays valid after the call.
const LedgerTable& ledgerTable(std::string_view name)
{
    for (const LedgerTable& table : ledgerTables())
        if (table.name == name)
            return table;
    throw std::out_of_range("no ledger table " + std::string(name));
}

// The ledger account gets every right on the ledger database and nothing else.
Statement grantStatement()
{
    // The database's name serves as the account's name too.
    return {"GRANT ALL PRIVILEGES ON " + quoted(kLedgerDatabase) + ".* TO " + quoted(kLedgerDatabase)
            + "@`localhost`"};
}

Statement createDatabaseStatement()
{
    return {"CREATE DATABASE /*!32312 IF NOT EXISTS*/ " + quoted(kLedgerDatabase)
            + " DEFAULT CHARACTER SET latin2 COLLATE latin2_hungarian_ci "};
}

Statement dropDatabaseStatement()
{
    return {"drop database /*!32312 IF  EXISTS*/ " + quoted(kLedgerDatabase)};
}

Statement selectStatement()
{
    return {" USE " + std::string(kLedgerDatabase) + " "};
}

Statement ledgerObjectsStatement(std::string_view type)
{
    return {"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
            + std::string(kLedgerDatabase) + "' AND TABLE_TYPE = '" + std::string(type) + "'"};
}

Statement createTableStatement(const LedgerTable& table)
{
    Statement lines{"CREATE TABLE /*!32312 IF NOT EXISTS*/ " + quoted(table.name)
                    + std::string(table.openParenthesis)};
    for (const Column& column : table.columns)
        lines.push_back("  " + quoted(column.name) + " " + std::string(column.definition) + ",");
    lines.push_back("  PRIMARY KEY  (" + quoted(table.columns.front().name) + ")");
    const std::string tail = ") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_hungarian_ci";
    if (!table.seed) {
        lines.push_back(tail + ";");
        return lines;
    }
    // The server puts the columns a SELECT names after those it does not: every column is named,
    // in the table's order, so that the table is the one its definition alone gives.
    std::string select;
    for (const Column& column : table.columns)
        select += (select.empty() ? "SELECT " : ", ") + seedValue(table, column) + " AS "
                  + quoted(column.name);
    lines.push_back(tail);
    lines.push_back(select + ";");
    return lines;
}

Statement dropTableStatement(const LedgerTable& table)
{
    return {"drop table /*!32312 IF  EXISTS*/ " + quoted(table.name)};
}

} // namespace ledger
