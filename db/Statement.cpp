/*
 * Joins a statement's lines with CR LF; empty lines at the front leave no trace.
 */
#include "Statement.h"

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

} // namespace ledger
