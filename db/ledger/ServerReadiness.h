#pragma once

#include "ServerFamily.h"
#include "Statement.h"

#include <map>
#include <optional>
#include <string>

namespace ledger {

// What the server says of itself before the creation changes anything: its family, and the
// values below by the names the refusals use (the global settings by their own lower-case
// names; the session's SQL mode as "sql_mode", the global one as "global sql_mode").
struct ServerSettings {
    ServerFamily family = ServerFamily::Unknown;
    std::map<std::string, std::string> values;
};

// Reads the settings below from the server: by the names its family knows, in one quick read,
// or, where it knows neither family's set, those of the global ones it has.
ServerSettings readServerSettings(StatementRunner& runner);

// Why the ledger cannot be made on this server, or made here alone while its replicas or the
// other members of its group get something else: the text the user reads, naming the setting,
// where it comes from and what to change. None where everything read says the creation will
// complete.
std::optional<std::string> whyTheLedgerCannotBeMadeHere(const ServerSettings& settings);

} // namespace ledger
