#pragma once

#include <string_view>

namespace ledger {

// Where a command reports how far it got: the text of a numbered status line (1 to 11).
class Progress {
public:
    virtual ~Progress() = default;
    virtual void report(int statusLine, std::string_view text) = 0;
};

} // namespace ledger
