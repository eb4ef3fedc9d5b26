#pragma once

#include "ServerFamily.h"

#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// The session's SQL mode for the tool's fixed statements, from the server's: the server's mode
// without the modes that change how those texts are read (double quotes as identifiers, the
// ORACLE dialect, "" read as NULL, and the combinations that imply them), with
// NO_ENGINE_SUBSTITUTION added (a server that enforces another engine refuses the tables rather
// than swapping it with a mere note), and NO_AUTO_CREATE_USER when `forbidAccountCreation` is set.
// Every other mode is kept.
std::string sqlModeForFixedStatements(std::string_view serverMode, bool forbidAccountCreation);

// The modes of an SQL mode (as the server gives it, combinations spelled out) under which the
// server refuses the ledger's table definitions: MariaDB refuses the zero date as a default under
// NO_ZERO_DATE; MySQL refuses a BLOB's default, and under NO_ZERO_DATE the zero date too, in
// strict mode only (outside it, both are mere notes); TRADITIONAL, which sets them, among them.
// None for a server of neither family.
std::vector<std::string> modesRefusingTheLedger(std::string_view mode, ServerFamily family);

// The mode without those: the complete value under which the same server takes the ledger and
// keeps every other mode.
std::string modeTakingTheLedger(std::string_view mode, ServerFamily family);

} // namespace ledger
