#pragma once

#ifdef _WIN32
#include <string>

namespace ledger {

// Windows' wide texts (UTF-16) and the tool's UTF-8; "" for a text that does not convert.
std::string utf8FromWide(const wchar_t* text);
std::wstring wideFromUtf8(const std::string& text);

} // namespace ledger
#endif
