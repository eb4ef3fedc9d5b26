#include "LibraryLoading.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>

namespace {

// Each names a library or a folder libraries are loaded from.
constexpr const char* kLibraryVariables[] = {
    "QT_PLUGIN_PATH",      // Qt: folders searched for plugins before its own
    "QT_QPA_PLATFORM_PLUGIN_PATH", // Qt: the folder of the platform plugin
    "QT_OPENGL_DLL",       // Qt on Windows: the OpenGL library to load
    "LIBMYSQL_PLUGINS",    // the client library: plugins loaded when it starts
    "MARIADB_PLUGIN_DIR",  // Connector/C: its plugin folder
    "LIBMYSQL_PLUGIN_DIR", // libmysqlclient: its plugin folder
};

void clearLibraryVariables()
{
    for (const char* name : kLibraryVariables) {
#ifdef _WIN32
        // Both copies: the C runtime's and the process's own, which LoadLibrary's callers read.
        _putenv_s(name, "");
        SetEnvironmentVariableA(name, nullptr);
#else
        unsetenv(name);
#endif
    }
}

} // namespace

void loadLibrariesFromTheProgramsOwnFolders()
{
#ifdef _WIN32
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    clearLibraryVariables();
#else
    if (getuid() == 0 || geteuid() == 0)
        clearLibraryVariables();
#endif
}
