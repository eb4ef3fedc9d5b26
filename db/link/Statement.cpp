#include "Statement.h"

#include <utility>

namespace ledger {

std::string joinLines(const Statement& statement)
{
    std::string text;
    for (const std::string& line : statement) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

std::vector<std::string> StatementRunner::readColumn(const Statement& statement)
{
    std::vector<std::string> column;
    for (std::vector<std::string>& row : readRows(statement))
        column.push_back(row.empty() ? std::string() : std::move(row.front()));
    return column;
}

} // namespace ledger
