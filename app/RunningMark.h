#pragma once

// While this lives, the installer's uninstaller can tell that the program runs (Windows: a named
// mutex, "Tavrik2010_Create", that packaging/windows/Tavrik2010_Create.nsi looks for), and
// removes nothing. Elsewhere it does nothing.
class RunningMark {
public:
    RunningMark();
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    [[maybe_unused]] void* handle_ = nullptr; // Windows only
};
