#pragma once

#include <string>
#include <vector>

namespace ledger {

// One SQL statement as an ordered list of text lines (UTF-8), joined with CR LF when sent.
using Statement = std::vector<std::string>;

std::string joinLines(const Statement& statement);

// The one way statements reach the server: sent one at a time, each awaited.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    // Throws SqlError when the server refuses the statement.
    virtual void run(const Statement& statement) = 0;
};

} // namespace ledger
