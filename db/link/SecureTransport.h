#pragma once

#include "ConnectionSettings.h"

#include <mysql.h>

namespace ledger {

// Over TCP, asks for TLS where the server offers it, so that a server which requires secure
// transport (require_secure_transport) takes the connection; where it offers none, the
// connection stays as it was. Through the Unix socket, which servers count as secure, nothing
// changes. Throws SqlError, naming the option, where the client library refuses one.
void takeTlsWhereOffered(MYSQL* handle, const ConnectionSettings& settings);

} // namespace ledger
