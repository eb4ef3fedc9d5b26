#include "LoginName.h"

#include "Latin2.h"
#include "SqlError.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace ledger {
namespace {

// "The login name ... holds a letter that the program's connection (latin2) cannot hand to the
// server: run the program from an account whose name holds only latin2 letters (the Hungarian
// ones among them)."
std::string nameNotCarried(const std::string& name)
{
    return "A bejelentkezési név (" + name
           + ") olyan betűt tartalmaz, amelyet a program kapcsolata (latin2) nem tud átadni a "
             "szervernek: futtassa a programot olyan fiókból, amelynek a neve csak latin2 betűket "
             "tartalmaz (a magyar betűk ilyenek)";
}

#ifdef _WIN32
std::string signedInAccount()
{
    DWORD size = 0;
    GetUserNameW(nullptr, &size);
    std::vector<wchar_t> name(size + 1);
    if (size == 0 || !GetUserNameW(name.data(), &size))
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name.data(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(bytes - 1));
    return utf8;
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
    const std::string name = user.empty() ? signedInAccount() : user;
    try {
        return utf8ToLatin2(name);
    } catch (const std::invalid_argument&) {
        throw SqlError(0, nameNotCarried(name), {});
    }
}

} // namespace ledger
