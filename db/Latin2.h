#pragma once

#include <string>
#include <string_view>

namespace ledger {

// The connection speaks latin2 (ISO 8859-2); the program's texts are UTF-8.

// Throws std::invalid_argument for text that latin2 cannot carry: a statement is
// never sent with a character silently replaced.
std::string utf8ToLatin2(std::string_view utf8);

std::string latin2ToUtf8(std::string_view latin2);

} // namespace ledger
