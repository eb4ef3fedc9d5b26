#pragma once

#include <optional>
#include <string>

namespace ledger {

// The server-wide lock that every copy of the tool holds for the length of a command, so that the
// commands of two copies never interleave, and the mark each of its connections holds for its
// whole life: a lock named after the tool and the connection's own id. Any login may take either;
// what only the tool does is take the mark of its own connection and no other.

// Answers 1 once the lock is this connection's, 0 where the wait ran out, NULL where the server
// gave up on it.
std::string takeCommandLockStatement(unsigned int waitSeconds);
std::string releaseCommandLockStatement();
// Answers 1 where this connection now holds its own mark, 0 where another connection holds it.
std::string takeCopyMarkStatement();
// Read as one row: the holder's connection id (NULL: nobody), whether it holds its own mark (1),
// and its user and host (NULL where this login may not see them).
std::string commandLockHolderStatement();
// Read as one row: who holds this connection's mark (id, user, host, as above).
std::string copyMarkHolderStatement();

struct LockHolder {
    std::optional<std::string> connection; // none: nobody holds it any more
    bool marked = false;                   // it holds the mark of its own connection
    std::optional<std::string> user;       // none where the server does not show it
    std::optional<std::string> host;
};

// What the user reads when the command lock stays held past the wait.
std::string whyNoTurn(const LockHolder& holder);
// What the user reads when this connection (`ownId`) could not take its own mark.
std::string whyUnmarked(const std::string& ownId, const LockHolder& markHolder);

} // namespace ledger
