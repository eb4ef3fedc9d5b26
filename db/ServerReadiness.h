#pragma once

#include <map>
#include <optional>
#include <string>

namespace ledger {

// The server's global settings by lower-case name, as SHOW GLOBAL VARIABLES gives them.
using ServerSettings = std::map<std::string, std::string>;

// Why the ledger cannot be made on this server, or made here alone while its replicas or the
// other nodes of its cluster get something else: the text the user reads, naming the setting and
// what to do. None where the server can take it.
std::optional<std::string> whyTheLedgerCannotBeMadeHere(const ServerSettings& settings);

} // namespace ledger
