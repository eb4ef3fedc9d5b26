#include "Connection.h"

#include "Latin2.h"
#include "SqlError.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <stdexcept>
#include <utility>

namespace ledger {
namespace {

constexpr const char* kCharacterSet = "latin2";

const char* orNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

[[noreturn]] void fail(MYSQL* handle, const std::string& statement)
{
    throw SqlError(mysql_errno(handle), latin2ToUtf8(mysql_error(handle)), statement);
}

// Errors the client library raises itself (2000-2999) mean the connection cannot be trusted any
// more: lost, out of sync or broken.
bool isClientError(unsigned int code)
{
    return code >= CR_MIN_ERROR && code <= CR_MAX_ERROR;
}

} // namespace

Connection::Connection(ConnectionSettings settings)
    : settings_(std::move(settings))
{
}

Connection::Handle Connection::connect(const std::string& database) const
{
    Handle handle(mysql_init(nullptr), &mysql_close);
    if (!handle)
        throw SqlError(CR_OUT_OF_MEMORY, "out of memory", {});

    const my_bool noReconnect = 0;
    if (mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, kCharacterSet) != 0
        || mysql_options(handle.get(), MYSQL_OPT_RECONNECT, &noReconnect) != 0)
        fail(handle.get(), {});

    // No CLIENT_MULTI_STATEMENTS: the server runs exactly one statement per call.
    if (!mysql_real_connect(handle.get(), orNull(settings_.host), orNull(settings_.user),
                            orNull(settings_.password), orNull(database), settings_.port,
                            orNull(settings_.unixSocket), 0))
        fail(handle.get(), {});

    if (mysql_autocommit(handle.get(), 1) != 0)
        fail(handle.get(), {});
    return handle;
}

void Connection::open()
{
    close();
    Handle handle(nullptr, &mysql_close);
    try {
        handle = connect(settings_.database);
    } catch (const SqlError& error) {
        // Current servers no longer ship the database "test", and where it exists the login may
        // have no rights on it. The ledger database is selected by statement later, so a
        // connection without a default database serves as well.
        const bool databaseUnusable =
            error.code() == ER_BAD_DB_ERROR || error.code() == ER_DBACCESS_DENIED_ERROR;
        if (!databaseUnusable || settings_.database.empty())
            throw;
        handle = connect({});
    }
    forbidAccountCreationByGrant(handle.get());
    handle_ = std::move(handle);
}

// On a server whose SQL mode lets GRANT create accounts, granting rights to a missing ledger
// account would create it without a password. NO_AUTO_CREATE_USER makes the server refuse the
// grant instead; the server's other modes are kept. A server that does not know the mode never
// creates accounts by GRANT and needs nothing.
void Connection::forbidAccountCreationByGrant(MYSQL* handle)
{
    static const std::string statement =
        "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
        "'NO_AUTO_CREATE_USER')";
    if (mysql_real_query(handle, statement.data(), statement.size()) != 0
        && mysql_errno(handle) != ER_WRONG_VALUE_FOR_VAR)
        fail(handle, statement);
}

void Connection::close() noexcept
{
    handle_.reset();
}

void Connection::execute(const std::string& statement)
{
    if (!isOpen())
        open();

    std::string encoded;
    try {
        encoded = utf8ToLatin2(statement);
    } catch (const std::invalid_argument& error) {
        throw SqlError(0, error.what(), statement);
    }

    MYSQL* handle = handle_.get();
    if (mysql_real_query(handle, encoded.data(), encoded.size()) != 0) {
        SqlError error(mysql_errno(handle), latin2ToUtf8(mysql_error(handle)), statement);
        if (isClientError(error.code()))
            close();
        throw error;
    }

    MYSQL_RES* result = mysql_store_result(handle);
    if (result)
        mysql_free_result(result);
    else if (mysql_field_count(handle) != 0)
        fail(handle, statement);
}

} // namespace ledger
