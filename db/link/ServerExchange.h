#pragma once

#include "SqlError.h"

#include <mysql.h>

#include <optional>
#include <string>
#include <vector>

namespace ledger {

// One statement sent over a connection's handle and its answer read whole: the rows as the server
// sent them (NULL as none), or the server's refusal as SqlError naming the statement.
using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The handle's last error, for the statement (empty where none was sent).
[[noreturn]] void fail(MYSQL* handle, const std::string& statement);

// Sends a statement that is already in the connection's latin2 and returns its rows, if any;
// failures name `statement`, the text as the tool wrote it.
Rows send(MYSQL* handle, const std::string& encoded, const std::string& statement);
// Session statements are ASCII: the same text in UTF-8 and latin2.
Rows send(MYSQL* handle, const std::string& statement);

// The first value of the answer's first row: an answer without it is an error of the tool's own.
std::string firstValue(const Rows& rows, const std::string& statement);

// The session's current value of a setting.
std::string sessionValue(MYSQL* handle, const std::string& variable);

// The answer to `read` held no row where one belongs (the failure is `statement`'s).
SqlError noRowInAnswer(const std::string& read, const std::string& statement);

} // namespace ledger
