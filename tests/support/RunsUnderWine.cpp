// Linked into every test of the Windows build: the suite says first that it runs as a Windows
// program, and under which Wine.
#include <windows.h>

#include <cstdio>

namespace {

const bool announced = [] {
    using WineVersion = const char* (*)();
    const auto version = reinterpret_cast<WineVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    std::printf("Windows build of the tests, running under %s%s\n", version ? "Wine " : "",
                version ? version() : "Windows itself");
    std::fflush(stdout);
    return true;
}();

} // namespace
