#include "ServerExchange.h"

#include "SessionSettings.h"

#include <memory>

namespace ledger {
namespace {

// What the user reads when an answer lacks the row the tool reads: "The server's answer to this
// statement held no row: ..."
constexpr const char* kNoRowInAnswer = "A szerver válasza nem tartalmazott sort erre: ";

} // namespace

// The session's results and messages are UTF-8 (character_set_results): the server's message
// reads in whatever language it speaks.
void fail(MYSQL* handle, const std::string& statement)
{
    throw SqlError(mysql_errno(handle), mysql_error(handle), statement);
}

Rows send(MYSQL* handle, const std::string& encoded, const std::string& statement)
{
    if (mysql_real_query(handle, encoded.data(), encoded.size()) != 0)
        fail(handle, statement);
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> result(mysql_store_result(handle),
                                                                     &mysql_free_result);
    Rows rows;
    if (!result) {
        if (mysql_field_count(handle) != 0)
            fail(handle, statement);
        return rows;
    }
    const unsigned int columns = mysql_num_fields(result.get());
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        auto& values = rows.emplace_back();
        for (unsigned int i = 0; i < columns; ++i)
            values.push_back(row[i] ? std::optional<std::string>(std::string(row[i], lengths[i]))
                                    : std::nullopt);
    }
    return rows;
}

Rows send(MYSQL* handle, const std::string& statement)
{
    return send(handle, statement, statement);
}

std::string firstValue(const Rows& rows, const std::string& statement)
{
    if (rows.empty() || rows.front().empty())
        throw noRowInAnswer(statement, statement);
    return rows.front().front().value_or("");
}

std::string sessionValue(MYSQL* handle, const std::string& variable)
{
    const std::string read = readStatement(variable);
    return firstValue(send(handle, read), read);
}

SqlError noRowInAnswer(const std::string& read, const std::string& statement)
{
    return SqlError(0, kNoRowInAnswer + read, statement);
}

} // namespace ledger
