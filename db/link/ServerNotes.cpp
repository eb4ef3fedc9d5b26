#include "ServerNotes.h"

#include "ServerCodes.h"
#include "ServerExchange.h"
#include "SessionSettings.h"
#include "SqlError.h"

#include <mysqld_error.h>

#include <charconv>
#include <optional>

namespace ledger {
namespace {

// What the user reads when the server sends something else where a number belongs: "The server's
// answer holds no number where one belongs: ..."
constexpr const char* kNotANumber = "A szerver válaszában szám helyén más áll: ";

// A note that says the statement was not done as asked: a view stands where a table is to be
// dropped, or something already stands where a table is to be created. The ordinary notes (a
// table that was not there to drop, a database that already exists) do not count.
bool saysNotDone(unsigned int code)
{
    return code == kNoteIsAView || code == ER_TABLE_EXISTS_ERROR;
}

// A number the server sent (a note's code): anything else is an error of the tool's own, not a
// crash.
unsigned int serverNumber(const std::optional<std::string>& text, const std::string& statement)
{
    unsigned int number = 0;
    const std::string& digits = text.value_or("");
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw SqlError(0, kNotANumber + digits, statement);
    return number;
}

} // namespace

void failOnNoteOfNotDone(MYSQL* handle, const std::string& statement, unsigned int noted)
{
    const std::string show = "SHOW WARNINGS";
    const Rows notes = send(handle, show, statement);
    for (const auto& note : notes) {
        // Level, Code, Message
        if (note.size() < 3)
            throw noRowInAnswer(show, statement);
        const unsigned int code = serverNumber(note[1], statement);
        if (saysNotDone(code))
            throw SqlError(code, note[2].value_or(""), statement);
    }
    if (notes.size() < noted)
        throw notesHidden(0, "max_error_count", sessionValue(handle, "max_error_count"), statement);
}

} // namespace ledger
