/*
 * Builds the text of the statements that the ledger commands send; nothing here talks to the
 * server. Table statements take their names and columns from the LedgerTable entries, the others
 * from kLedgerDatabase or the caller's list. Names go into the text without escaping, so they must
 * hold no quote or backtick. The create, drop, lock and insert texts name a table without its
 * database, and so need the USE of selectStatement sent before them on the same connection.
 */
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

// Matches the name byte for byte; the reference stays valid for the whole run, as the tables are
// never rebuilt.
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

Statement ledgerObjectsStatement()
{
    return {"SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
            + std::string(kLedgerDatabase) + "'"};
}

Statement serverValuesStatement(const std::vector<std::string>& expressions)
{
    std::string read;
    // {"@@GLOBAL.a", "@@GLOBAL.b"} gives SELECT @@GLOBAL.a, @@GLOBAL.b; an empty list gives an
    // empty text.
    for (const std::string& expression : expressions)
        read += (read.empty() ? "SELECT " : ", ") + expression;
    return {read};
}

Statement serverSettingsByNameStatement(const std::vector<std::string>& names)
{
    std::string listed;
    for (const std::string& name : names)
        listed += (listed.empty() ? "'" : ", '") + name + "'";
    // An empty list would give IN (), which the server refuses as bad syntax.
    return {"SHOW GLOBAL VARIABLES WHERE Variable_name IN (" + listed + ")"};
}

Statement createTableStatement(const LedgerTable& table)
{
    Statement lines{"CREATE TABLE /*!32312 IF NOT EXISTS*/ " + quoted(table.name)
                    + std::string(table.openParenthesis)};
    for (const Column& column : table.columns)
        lines.push_back("  " + quoted(column.name) + " " + std::string(column.definition) + ",");
    // Each column line ends in a comma because this line always follows. It gives the
    // AUTO_INCREMENT column the key MySQL demands of it, and needs at least one column.
    lines.push_back("  PRIMARY KEY  (" + quoted(table.columns.front().name) + ")");
    // plainTableStatement looks for this same engine: with another one here, the seed rows would
    // be refused.
    lines.push_back(") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_hungarian_ci;");
    return lines;
}

Statement dropTableStatement(const LedgerTable& table)
{
    return {"drop table /*!32312 IF  EXISTS*/ " + quoted(table.name)};
}

Statement lockTableStatement(const LedgerTable& table)
{
    return {"LOCK TABLES " + quoted(table.name) + " WRITE"};
}

Statement lockTablesStatement(const std::vector<const LedgerTable*>& tables)
{
    std::string listed;
    for (const LedgerTable* table : tables)
        listed += (listed.empty() ? "" : ", ") + quoted(table->name) + " WRITE";
    return {"LOCK TABLES " + listed};
}

Statement ledgerTableHoldersStatement()
{
    // Background threads have a null PROCESSLIST_ID, so the <> test drops them along with this
    // connection; GRANTED leaves out clients that only wait.
    return {"SELECT l.OBJECT_NAME, t.PROCESSLIST_ID, CONCAT(t.PROCESSLIST_USER, '@', "
            "t.PROCESSLIST_HOST) FROM performance_schema.metadata_locks l JOIN "
            "performance_schema.threads t ON t.THREAD_ID = l.OWNER_THREAD_ID WHERE l.OBJECT_TYPE = "
            "'TABLE' AND l.OBJECT_SCHEMA = '" + std::string(kLedgerDatabase) + "' AND l.LOCK_STATUS = "
            "'GRANTED' AND t.PROCESSLIST_ID <> CONNECTION_ID() ORDER BY l.OBJECT_NAME, "
            "t.PROCESSLIST_ID"};
}

Statement ledgerDatabaseConnectionsStatement()
{
    return {"SELECT ID, CONCAT(USER, '@', HOST) FROM information_schema.PROCESSLIST WHERE DB = '"
            + std::string(kLedgerDatabase) + "' AND ID <> CONNECTION_ID() ORDER BY ID"};
}

Statement plainTableStatement(const LedgerTable& table)
{
    const std::string schema = "'" + std::string(kLedgerDatabase) + "'";
    const std::string name = "'" + std::string(table.name) + "'";
    return {"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + schema
            + " AND TABLE_NAME = " + name + " AND TABLE_TYPE = 'BASE TABLE' AND ENGINE = 'MyISAM'"};
}

Statement seedInsertStatement(const LedgerTable& table)
{
    if (!table.seed)
        throw std::logic_error("table " + std::string(table.name) + " has no seed row");
    return {std::string(table.seed->headLine), std::string(table.seed->valueLine)};
}

Statement unlockTablesStatement()
{
    return {"UNLOCK TABLES"};
}

} // namespace ledger
