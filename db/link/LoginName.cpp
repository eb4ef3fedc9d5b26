#include "LoginName.h"

#include "SqlError.h"

#include <algorithm>

#ifdef _WIN32
#include "WideText.h"

#include <windows.h>

#include <vector>
#endif

namespace ledger {
namespace {

// "The login name ... holds a character that no account name on the server can hold: run the
// program from an account whose name holds none (emoji and the like)."
std::string nameNotHeld(const std::string& name)
{
    return "A bejelentkezési név (" + name
           + ") olyan karaktert tartalmaz, amely a szerver fiókneveiben nem állhat: futtassa a "
             "programot olyan fiókból, amelynek a nevében nincs ilyen (például emodzsi)";
}

// UTF-8 spends four bytes, starting 0xF0 to 0xF4, only beyond the Basic Multilingual Plane.
bool beyondTheBasicPlane(const std::string& utf8)
{
    return std::any_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
}

#ifdef _WIN32
std::string signedInAccount()
{
    DWORD size = 0;
    GetUserNameW(nullptr, &size);
    std::vector<wchar_t> name(size + 1);
    if (size == 0 || !GetUserNameW(name.data(), &size))
        return {};
    return utf8FromWide(name.data());
}
#else
std::string signedInAccount()
{
    return {};
}
#endif

} // namespace

std::string loginNameAsSent(const std::string& user)
{
    std::string name = user.empty() ? signedInAccount() : user;
    if (beyondTheBasicPlane(name))
        throw SqlError(0, nameNotHeld(name), {});
    return name;
}

} // namespace ledger
