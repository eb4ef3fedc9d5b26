#pragma once

#include "Statement.h"

#include <map>
#include <optional>
#include <string>

namespace ledger {

// The server's global settings by lower-case name, as SHOW GLOBAL VARIABLES gives them.
using ServerSettings = std::map<std::string, std::string>;

// Reads the settings below from the server: by the names its family knows, in one quick read,
// or, where it knows neither family's set, those of them it has.
ServerSettings readServerSettings(StatementRunner& runner);

// Why the ledger cannot be made on this server, or made here alone while its replicas or the
// other nodes of its cluster get something else: the text the user reads, naming the setting and
// what to do. None where the server can take it.
std::optional<std::string> whyTheLedgerCannotBeMadeHere(const ServerSettings& settings);

} // namespace ledger
