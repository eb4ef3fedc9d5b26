#include "SqlError.h"

#include <errmsg.h>

#include <utility>

namespace ledger {

SqlError::SqlError(unsigned int code, std::string serverMessage, std::string statement)
    : std::runtime_error("SQL Error: " + serverMessage),
      code_(code),
      serverMessage_(std::move(serverMessage)),
      statement_(std::move(statement))
{
}

bool SqlError::fromClientLibrary() const noexcept
{
    return code_ >= CR_MIN_ERROR && code_ <= CR_MAX_ERROR;
}

} // namespace ledger
