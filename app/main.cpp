#include "Application.h"
#include "DisplayOpening.h"
#include "InvokingUser.h"
#include "LibraryLoading.h"
#include "SocketVariables.h"
#include "Unit1ceate.h"

#include <optional>

int main(int, char**)
{
    loadLibrariesFromTheProgramsOwnFolders();
    forgetServerSocketsOthersCouldHaveNamed();
    // The tool reads no command line. Qt's own options (-platform, -platformpluginpath, -plugin,
    // -style) load libraries from wherever they name, and the menu runs the tool as root for
    // whoever started it: Qt is given the program's name alone.
    int argumentCount = 1;
    char programName[] = "Tavrik2010_Create";
    char* arguments[] = {programName, nullptr};
    useTheSystemsCursorsAsRoot();
    std::optional<Application> application;
    {
        const DisplayOpening opening;
        application.emplace(argumentCount, arguments);
    }
    TForm1 Form1;
    if (application->isTerminated())
        return 0;
    Form1.show();
    return application->exec();
}
