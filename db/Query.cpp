#include "Query.h"

namespace ledger {

void Query::run(const Statement& statement)
{
    lines_ = statement;
    connection_.execute(joinLines(lines_));
}

} // namespace ledger
