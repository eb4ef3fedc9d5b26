#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ledger {

// The rules by which the tool tells the database server's own Windows service from any other
// program: texts as Windows gives them (UTF-8), decided without asking Windows.

// The program a service's command line (as the service manager keeps it) starts, where that is a
// MariaDB or MySQL server program (mariadbd.exe, mysqld.exe) named by a full path inside one of
// `folders` (Program Files). An unquoted path is taken to its first blank, as Windows tries it
// first; a path with "." or ".." in it, or written otherwise than plainly, is none.
std::optional<std::string> serverProgramOf(const std::string& commandLine,
                                           const std::vector<std::string>& folders);

// Whether rights in Windows' SDDL form (owner and DACL) let nobody but the Administrators group,
// the system and Windows' installer (TrustedInstaller) change the file or folder: its owner is one
// of them, and no other account is allowed to write, append, delete, or change its rights or
// owner. A right the rule does not know counts as a change.
bool onlyAdministratorsMayChange(const std::string& sddl);

} // namespace ledger
