/*
 * Ties the mutex handle to a unique_ptr; a failed creation leaves it empty, closing nothing.
 */
#include "RunningMark.h"

#include <windows.h>

RunningMark markRunning()
{
    return RunningMark(CreateMutexW(nullptr, FALSE, L"Tavrik2010_Create"));
}

void RunningMarkRelease::operator()(void* handle) const noexcept
{
    CloseHandle(handle);
}
