#include "LedgerSchema.h"

#include <stdexcept>
#include <string>

namespace ledger {
namespace {

std::string quoted(std::string_view name)
{
    return "`" + std::string(name) + "`";
}

} // namespace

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

Statement ledgerViewsStatement()
{
    std::string names;
    for (const LedgerTable& table : ledgerTables())
        names += (names.empty() ? "'" : ", '") + std::string(table.name) + "'";
    return {"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
            + std::string(kLedgerDatabase) + "' AND TABLE_TYPE = 'VIEW' AND TABLE_NAME IN (" + names
            + ") ORDER BY TABLE_NAME"};
}

Statement createTableStatement(const LedgerTable& table)
{
    Statement lines{"CREATE TABLE /*!32312 IF NOT EXISTS*/ " + quoted(table.name)
                    + std::string(table.openParenthesis)};
    for (const Column& column : table.columns)
        lines.push_back("  " + quoted(column.name) + " " + std::string(column.definition) + ",");
    lines.push_back("  PRIMARY KEY  (" + quoted(table.columns.front().name) + ")");
    lines.push_back(") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_hungarian_ci;");
    return lines;
}

Statement dropTableStatement(const LedgerTable& table)
{
    return {"drop table /*!32312 IF  EXISTS*/ " + quoted(table.name)};
}

Statement seedInsertStatement(const LedgerTable& table)
{
    if (!table.seed)
        throw std::logic_error("table " + std::string(table.name) + " has no seed row");
    return {std::string(table.seed->headLine), std::string(table.seed->valueLine)};
}

} // namespace ledger
