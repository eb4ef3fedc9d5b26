#include "RunningMark.h"

// Only Windows' uninstaller asks whether the program runs; a Debian package is removed by dpkg.
RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;
