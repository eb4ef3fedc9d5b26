#pragma once

#include <string>

namespace ledger {

// The login name as the handshake carries it, in UTF-8. Where none is set, on Windows it is the
// signed-in account's name read with Windows' wide API (the client library would read it in the
// ANSI code page, where ő and ű are other letters or "?"); elsewhere it stays empty, for the
// client library's own default. Throws SqlError with the user's message for a name that no
// server's account names can hold: their character set (utf8mb3) has no character beyond the
// Basic Multilingual Plane.
std::string loginNameAsSent(const std::string& user);

} // namespace ledger
