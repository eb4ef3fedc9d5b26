#pragma once

namespace ledger {

// The two families of servers the tool meets. They name some settings differently and refuse
// different things; which one a server is shows in which settings it knows.
enum class ServerFamily { MariaDB, MySQL, Unknown };

} // namespace ledger
