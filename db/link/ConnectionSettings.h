#pragma once

#include <string>

namespace ledger {

// The longest the tool waits on the server before it reports what it was waiting for.
// A server that accepts the connection but does not greet it.
constexpr unsigned int kConnectTimeoutSeconds = 10;
// A statement waiting for another client's lock; the server ends it with its own message.
constexpr unsigned int kLockWaitSeconds = 30;
// A statement that gets no answer at all (a stopped server, a full disk the server waits on).
constexpr unsigned int kNoAnswerSeconds = 60;

// Where and how the tool logs in. The defaults are the program's fixed settings: the server on
// the local machine through the client library's default local transport (on Linux its default
// Unix socket), port 3306, database "test", and no user name or password, so the client library's
// defaults apply (the login name, no password). Only the tests point it elsewhere or wait less.
struct ConnectionSettings {
    std::string host;       // empty: the local machine
    unsigned int port = 3306;
    std::string unixSocket; // empty: the client library's default socket
    std::string database = "test";
    std::string user;       // empty: the client library's default
    std::string password;   // empty: none
    unsigned int connectTimeoutSeconds = kConnectTimeoutSeconds;
    unsigned int lockWaitSeconds = kLockWaitSeconds;
    unsigned int noAnswerSeconds = kNoAnswerSeconds;
};

// Whether the client library reaches the server over TCP: always on Windows, where the local
// server is "localhost" on its port; elsewhere only for a host named other than "localhost",
// which the client library reaches through its Unix socket.
inline bool overTcp(const ConnectionSettings& settings)
{
#ifdef _WIN32
    (void)settings;
    return true;
#else
    return !settings.host.empty() && settings.host != "localhost";
#endif
}

} // namespace ledger
