#pragma once

#include <string>

namespace ledger {

// Whether only root could have made what a full path names, or made a socket appear there: every
// folder on the way (links followed) belongs to root and is writable by nobody else (a sticky
// folder such as /tmp aside, where others cannot replace root's entries), and what the path names
// is either missing or a socket of root's, never a link. On Windows, always false.
bool onlyRootCouldHaveMade(const std::string& path);

} // namespace ledger
