/*
 * Unsets, for root on non-Windows systems, socket variables whose path fails the root-only check.
 */
#include "SocketVariables.h"

#include "RootOnlyPath.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdlib>
#endif

void forgetServerSocketsOthersCouldHaveNamed()
{
#ifndef _WIN32
    // Either id being 0 is enough to go on.
    if (getuid() != 0 && geteuid() != 0)
        return;
    for (const char* name : {"MYSQL_UNIX_PORT", "MARIADB_UNIX_PORT"}) {
        const char* socket = std::getenv(name);
        // A variable set to empty is still checked.
        if (socket && !ledger::onlyRootCouldHaveMade(socket))
            unsetenv(name);
    }
#endif
}
