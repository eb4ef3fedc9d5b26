#pragma once

#include <string>

namespace ledger {

// Where and how the tool logs in. The defaults are the program's fixed settings: the server on
// the local machine through the client library's default local transport (on Linux its default
// Unix socket), port 3306, database "test", and no user name or password, so the client library's
// defaults apply (the login name, no password). Only the tests point it elsewhere.
struct ConnectionSettings {
    std::string host;       // empty: the local machine
    unsigned int port = 3306;
    std::string unixSocket; // empty: the client library's default socket
    std::string database = "test";
    std::string user;       // empty: the client library's default
    std::string password;   // empty: none
};

} // namespace ledger
