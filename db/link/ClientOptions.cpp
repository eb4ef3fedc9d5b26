/*
 * Turns the client library's nonzero return for a refused option into an exception, so connection
 * setup stops there.
 */
#include "ClientOptions.h"

#include "SqlError.h"

#include <errmsg.h>

#include <string>

namespace ledger {

// The value must point to the type this option expects, since the compiler cannot check a void
// pointer.
void setClientOption(MYSQL* handle, mysql_option option, const void* value, const char* name)
{
    if (mysql_options(handle, option, value) != 0)
        throw SqlError(CR_UNKNOWN_ERROR,
                       std::string("A MySQL kliens könyvtár nem fogadta el a beállítást: ") + name,
                       {});
}

} // namespace ledger
