# shellcheck shell=bash
# Sourced by scripts/run and its test (bash, as root).
#
#   build_as_owner BUILD_DIR [CMAKE_ARGUMENT...]
#
# Builds the tool into BUILD_DIR of this clone as the clone's owner, so that a run through sudo
# leaves no file of root's in a user's clone, with the hardening flags that Debian's packages are
# built with (dpkg-buildflags with hardening=+all, as debian/rules asks).

build_as_owner() {
    local build_dir=$1 clone owner cxxflags ldflags
    shift
    clone=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    owner=$(stat -c %U "$clone")
    # Fortify needs the preprocessor's flags, which CMake takes with the compiler's.
    cxxflags="$(hardened_flags CXXFLAGS) $(hardened_flags CPPFLAGS)"
    ldflags=$(hardened_flags LDFLAGS)
    runuser -u "$owner" -- env BUILD_DIR="$build_dir" "$clone/scripts/build" \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
}

hardened_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
