#pragma once

#include <functional>

// Runs `work` on a thread of its own while the window's thread goes on with its events: it
// repaints, answers the system (a window silent for five seconds is "Not responding" on Windows),
// and shows the progress the work reports. Returns once the work has ended, and every report it
// made has reached the window, with the work's failure raised again here.
void runOffTheWindowsThread(const std::function<void()>& work);
