#pragma once

#include <mysql.h>

namespace ledger {

// Sets one of the client library's options on a connection not yet opened. The library says
// nothing of a refusal (its error text stays empty), so the tool names the option itself: throws
// SqlError "A MySQL kliens könyvtár nem fogadta el a beállítást: NAME" (the MySQL client library
// did not take the setting).
void setClientOption(MYSQL* handle, mysql_option option, const void* value, const char* name);

} // namespace ledger
