#pragma once

#include <mysql.h>

#include <string>

namespace ledger {

// The server counted `noted` notes and warnings for the statement that just ran. One that says the
// statement was not done stops the command (SqlError with the note's code and text); so does a
// count larger than the notes the server kept to show (its max_error_count, which MySQL keeps to
// administrators), since the one that matters may be among those it dropped. Whatever fails here
// failed for the statement that ran.
void failOnNoteOfNotDone(MYSQL* handle, const std::string& statement, unsigned int noted);

} // namespace ledger
