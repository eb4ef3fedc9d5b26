#include "CommandLock.h"

namespace ledger {
namespace {

constexpr const char* kCommandLock = "'Tavrik2010_Create'";
constexpr const char* kCopyMarkPrefix = "Tavrik2010_Create:";

std::string copyMarkOf(const std::string& connectionId)
{
    return "CONCAT('" + std::string(kCopyMarkPrefix) + "', " + connectionId + ")";
}

// Who holds the lock that `lockId` answers, and that holder's account where this login may see it
// (PROCESS, or the same account).
std::string holderRead(const std::string& lockId, const std::string& alsoRead)
{
    return "SELECT holder.id, " + alsoRead + "p.USER, p.HOST FROM (SELECT " + lockId
           + " AS id) AS holder LEFT JOIN information_schema.PROCESSLIST AS p ON p.ID = holder.id";
}

// "Another copy of the program is working on this server": where nothing holds the lock any
// more, all the user learns is to try again.
constexpr const char* kAnotherCopyAtWork = "A program egy másik példánya dolgozik ezen a szerveren";
// "; try again when it has finished"
constexpr const char* kTryWhenFinished = "; próbálja újra, ha az végzett";
// "(the server does not show its account)"
constexpr const char* kAccountNotShown = "a fiókját a szerver nem mutatja meg";
// "The program could not mark its connection (N) on the server; try again."
constexpr const char* kNotMarked = "A program nem jelölhette meg a szerveren a kapcsolatát (";

// The account as the server names it, quoted: whatever a login calls itself reads as a name, not
// as part of the message.
std::string quotedPart(const std::string& part)
{
    std::string quoted = "'";
    for (const char c : part) {
        if (c == '\'')
            quoted += "''";
        else
            quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return quoted + "'";
}

std::string account(const LockHolder& holder)
{
    if (!holder.user || !holder.host)
        return kAccountNotShown;
    return quotedPart(*holder.user) + "@" + quotedPart(*holder.host);
}

// "... is held by the server's connection N (account), not by another copy of the program: the
// server's administrator can end it (KILL N), then try again."
std::string heldByAnotherConnection(const std::string& what, const LockHolder& holder)
{
    const std::string& connection = *holder.connection;
    return what + " a szerver " + connection + ". kapcsolata tartja (" + account(holder)
           + "), nem a program egy másik példánya: a szerver rendszergazdája bonthatja (KILL "
           + connection + "), majd próbálja újra";
}

} // namespace

std::string takeCommandLockStatement(unsigned int waitSeconds)
{
    return "SELECT GET_LOCK(" + std::string(kCommandLock) + ", " + std::to_string(waitSeconds) + ")";
}

std::string releaseCommandLockStatement()
{
    return "DO RELEASE_LOCK(" + std::string(kCommandLock) + ")";
}

std::string takeCopyMarkStatement()
{
    return "SELECT GET_LOCK(" + copyMarkOf("CONNECTION_ID()") + ", 0)";
}

std::string commandLockHolderStatement()
{
    return holderRead("IS_USED_LOCK(" + std::string(kCommandLock) + ")",
                      "IS_USED_LOCK(" + copyMarkOf("holder.id") + ") = holder.id, ");
}

std::string copyMarkHolderStatement()
{
    return holderRead("IS_USED_LOCK(" + copyMarkOf("CONNECTION_ID()") + ")", "");
}

// A holder that holds its own mark is taken for a copy of the tool, which it may only pretend to
// be: the user is told who it is, and to wait. One without its mark is no copy, since no copy
// works on an unmarked connection: the user is told how to end it.
std::string whyNoTurn(const LockHolder& holder)
{
    if (!holder.connection)
        return std::string(kAnotherCopyAtWork) + kTryWhenFinished;
    if (holder.marked)
        return std::string(kAnotherCopyAtWork) + " (a szerver " + *holder.connection
               + ". kapcsolata: " + account(holder) + ")" + kTryWhenFinished;
    return heldByAnotherConnection("A program zárját", holder);
}

// A copy of the tool takes the mark of its own connection only: another connection holding this
// one's mark is no copy, and the user is told how to end it.
std::string whyUnmarked(const std::string& ownId, const LockHolder& markHolder)
{
    const std::string mark = std::string(kCopyMarkPrefix) + ownId;
    if (!markHolder.connection)
        return std::string(kNotMarked) + mark + "); próbálja újra";
    return heldByAnotherConnection("A program e kapcsolatának jelét (" + mark + ")", markHolder);
}

} // namespace ledger
