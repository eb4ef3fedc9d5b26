#include "Query.h"

namespace ledger {

void Query::run(const Statement& statement)
{
    connection_.execute(joinLines(statement));
}

std::vector<std::vector<std::string>> Query::readRows(const Statement& statement)
{
    return connection_.readRows(joinLines(statement));
}

} // namespace ledger
