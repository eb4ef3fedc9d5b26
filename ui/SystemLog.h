#pragma once

#include "CommandRecord.h"

#include <memory>

// The system's log of this machine, under the program's name: on Linux the journal, through
// syslog(3); on Windows the Application log of the Event Log.
std::unique_ptr<ledger::SystemLog> openSystemLog();
