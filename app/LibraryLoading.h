#pragma once

// The libraries the tool loads come from its own folders only. Called first thing in main, before
// Qt or the client library looks at the environment:
// - the variables that name libraries or their folders (Qt's plugin paths, the client library's
//   plugins and plugin folder) are cleared: on Windows always, since the program's folder is all
//   it loads from; elsewhere when the tool runs as root, as it does from the menu, where they may
//   be the desktop user's (sudo -E, su without -);
// - on Windows, a DLL loaded later (a plugin and what it imports) is searched for in the program's
//   folder and in System32 only, never in the working folder or along PATH.
// Qt's own folders are pinned by the qt.conf compiled into the Windows program.
void loadLibrariesFromTheProgramsOwnFolders();
