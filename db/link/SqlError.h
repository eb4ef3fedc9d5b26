#pragma once

#include <stdexcept>
#include <string>

namespace ledger {

// A statement the server refused, or a connection that could not be opened.
// what() is the text the user sees: "SQL Error: " followed by the server's message.
class SqlError : public std::runtime_error {
public:
    SqlError(unsigned int code, std::string serverMessage, std::string statement);

    unsigned int code() const noexcept { return code_; }
    const std::string& serverMessage() const noexcept { return serverMessage_; }
    const std::string& statement() const noexcept { return statement_; }
    // Raised by the client library itself (2000-2999): the connection was lost, broken or got no
    // answer in time, and cannot be trusted any more (the connection closes it).
    bool fromClientLibrary() const noexcept;

private:
    unsigned int code_;
    std::string serverMessage_;
    std::string statement_;
};

} // namespace ledger
