/*
 * Joins a statement's lines into one text for the connection, whose exceptions pass through
 * uncaught.
 */
#include "Query.h"

namespace ledger {

void Query::run(const Statement& statement)
{
    connection_.execute(joinLines(statement));
}

std::vector<std::string> Query::readColumn(const Statement& statement)
{
    return connection_.readColumn(joinLines(statement));
}

} // namespace ledger
