#pragma once

#include <string>
#include <string_view>

namespace ledger {

// The session's SQL mode for the tool's fixed statements, from the server's: the server's mode
// without the modes that change how those texts are read (double quotes as identifiers, the
// ORACLE dialect, "" read as NULL, and the combinations that imply them), with
// NO_ENGINE_SUBSTITUTION added (a server that enforces another engine refuses the tables rather
// than swapping it with a mere note), and NO_AUTO_CREATE_USER when `forbidAccountCreation` is set.
// Every other mode is kept.
std::string sqlModeForFixedStatements(std::string_view serverMode, bool forbidAccountCreation);

} // namespace ledger
