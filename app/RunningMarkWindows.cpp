#include "RunningMark.h"

#include <windows.h>

RunningMark::RunningMark()
    : handle_(CreateMutexW(nullptr, FALSE, L"Tavrik2010_Create"))
{
}

RunningMark::~RunningMark()
{
    if (handle_)
        CloseHandle(handle_);
}
