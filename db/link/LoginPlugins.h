#pragma once

#include <mysql.h>

namespace ledger {

// Holds a connection to the ways of logging in that the tool meets. A server, or whatever listens
// on its port while it is down, names the plugin a client is to log in through; Connector/C loads
// a library built from that name (".." included) before it checks the name against the allowed
// ones. So the allowed plugins that are not built in are loaded first, from the client library's
// own folder, and the connection is given a plugin folder that no name can lead out of: any other
// name is refused without a library loaded. Nothing to do with libmysqlclient, which has neither
// the list nor Connector/C's way of loading. Windows' own sign-in (gssapi) is among them only
// withWindowsSignIn (PortListeners.h). Throws SqlError, naming the option, where the client
// library refuses one.
void holdToTheToolsLoginPlugins(MYSQL* handle, bool withWindowsSignIn);

} // namespace ledger
