#pragma once

namespace ledger {

// Server codes that only one of the client libraries' headers names. The tool builds against
// Connector/C or libmysqlclient, so it names them itself.

// MariaDB's note for a view where a table was to be dropped (ER_IT_IS_A_VIEW). MySQL gives the
// ordinary note of a missing table instead, and leaves the view in place all the same.
constexpr unsigned int kNoteIsAView = 1965;

} // namespace ledger
