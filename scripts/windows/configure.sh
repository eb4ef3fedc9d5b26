# shellcheck shell=bash
# Sourced by the scripts that build for Windows.
#
#   configure_windows_build BUILD_DIR [CMAKE_OPTION...]
#
# Configures the project's Windows build in BUILD_DIR against the cached Windows dependencies
# (scripts/windows-deps, built first where missing). Qt's build tools are this machine's Qt of
# the same version.
configure_windows_build() {
    local build_dir=$1 prefixes
    shift
    prefixes=$(scripts/windows-deps)
    # Built against another Qt before (its recipe changed): configured anew, or CMake would keep
    # finding the old one through the folder it cached.
    local cached_qt
    cached_qt=$(sed -n 's/^Qt6_DIR:PATH=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
    if [ -n "$cached_qt" ] && [[ ";$prefixes;" != *";${cached_qt%/lib/cmake/Qt6};"* ]]; then
        rm "$build_dir/CMakeCache.txt"
    fi
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DTAVRIK_WINDOWS_PREFIX="$prefixes" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "$@"
}
