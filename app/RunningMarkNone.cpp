#include "RunningMark.h"

// Only Windows' uninstaller asks whether the program runs; dpkg removes a Debian package.
RunningMark markRunning()
{
    return nullptr;
}

void RunningMarkRelease::operator()(void*) const noexcept {}
