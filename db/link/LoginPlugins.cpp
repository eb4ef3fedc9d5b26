#include "LoginPlugins.h"

#include "ClientOptions.h"

#ifdef LIBMARIADB
#include <mariadb_version.h>

#include <iterator>
#include <mutex>
#include <string>
#endif

namespace ledger {

#ifdef LIBMARIADB
namespace {

// MYSQL_CLIENT_AUTHENTICATION_PLUGIN: the header that names it needs others Debian does not ship.
constexpr int kAuthenticationPlugin = 2;

// A password (the tests' accounts, MySQL's default), ed25519 and Windows' own sign-in (gssapi),
// which comes last; the socket's login needs no client plugin. Not the dialog (the tool answers no
// questions) nor the clear password.
constexpr const char* kLoginPlugins[] = {"mysql_native_password", "caching_sha2_password",
                                         "sha256_password", "client_ed25519", "auth_gssapi_client"};
constexpr std::size_t kWithoutWindowsSignIn = std::size(kLoginPlugins) - 1;

// A folder under the null device: no path that starts there reaches a file, whatever ".." follow.
// Windows takes a \\?\ path as it stands, without folding "..".
#ifdef _WIN32
constexpr const char* kNoPluginFolder = "\\\\?\\NUL";
#else
constexpr const char* kNoPluginFolder = "/dev/null";
#endif

std::string allowedList(std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        if (!list.empty())
            list += ',';
        list += kLoginPlugins[i];
    }
    return list;
}

// Once per process, from the client library's own folder (never one a variable names). A plugin
// that is built in, or that this installation lacks, is simply not loaded again. On Windows every
// allowed plugin is built into the client library, and the folder the library was built for is a
// path of the build machine, which Windows would read as a folder under C:\ that any user may
// make: nothing is loaded from any folder there.
void loadTheAllowedPlugins()
{
#ifndef _WIN32
    static std::once_flag once;
    std::call_once(once, [] {
        MYSQL* loader = mysql_init(nullptr);
        if (!loader)
            return;
        // Where the folder is refused, nothing is loaded: the library's default may be a variable's.
        if (mysql_optionsv(loader, MYSQL_PLUGIN_DIR, MARIADB_PLUGINDIR) != 0) {
            mysql_close(loader);
            return;
        }
        for (const char* name : kLoginPlugins)
            mysql_load_plugin(loader, name, kAuthenticationPlugin, 0);
        mysql_close(loader);
    });
#endif
}

} // namespace

void holdToTheToolsLoginPlugins(MYSQL* handle, bool withWindowsSignIn)
{
    loadTheAllowedPlugins();
    static const std::string all = allowedList(std::size(kLoginPlugins));
    static const std::string withoutWindowsSignIn = allowedList(kWithoutWindowsSignIn);
    const std::string& allowed = withWindowsSignIn ? all : withoutWindowsSignIn;
    setClientOption(handle, MARIADB_OPT_RESTRICTED_AUTH, allowed.c_str(),
                    "MARIADB_OPT_RESTRICTED_AUTH");
    setClientOption(handle, MYSQL_PLUGIN_DIR, kNoPluginFolder, "MYSQL_PLUGIN_DIR");
}
#else
void holdToTheToolsLoginPlugins(MYSQL*, bool) {}
#endif

} // namespace ledger
