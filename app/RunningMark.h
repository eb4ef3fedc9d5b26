#pragma once

#include <memory>

// While the mark lives, the installer's uninstaller can tell that the program runs (Windows: a
// named mutex, "Tavrik2010_Create", that packaging/windows/Tavrik2010_Create.nsi looks for), and
// removes nothing. Elsewhere there is no mark.
struct RunningMarkRelease {
    void operator()(void* handle) const noexcept;
};
using RunningMark = std::unique_ptr<void, RunningMarkRelease>;
RunningMark markRunning();
