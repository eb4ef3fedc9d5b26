// A library under an authentication plugin's name, as anyone could put one where a client library
// looks for plugins. Loaded, it leaves a mark (the file that TAVRIK_PLANTED_MARKER names) and is
// no plugin at all: a client that loads it has already run its code.
#include <cstdio>
#include <cstdlib>

namespace {

struct LeavesAMark {
    LeavesAMark()
    {
        if (const char* marker = std::getenv("TAVRIK_PLANTED_MARKER"))
            if (std::FILE* file = std::fopen(marker, "w")) {
                std::fputs("the planted plugin ran\n", file);
                std::fclose(file);
            }
    }
};
const LeavesAMark mark;

} // namespace
