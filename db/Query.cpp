#include "Query.h"

namespace ledger {

void Query::run(const Statement& statement)
{
    connection_.execute(joinLines(statement));
}

} // namespace ledger
