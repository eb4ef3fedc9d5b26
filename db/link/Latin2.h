#pragma once

#include <string>
#include <string_view>

namespace ledger {

// The statements go to the server in latin2 (ISO 8859-2); the program's texts are UTF-8, and
// so are the server's answers to the session (character_set_results).

// Throws std::invalid_argument for text that latin2 cannot carry: a statement is
// never sent with a character silently replaced.
std::string utf8ToLatin2(std::string_view utf8);

} // namespace ledger
