# shellcheck shell=bash
# Sourced by scripts/package-windows.
#
#   write_licences DIR
#
# Writes into DIR the licences of the third-party parts the Windows products ship, and a notice
# (README.txt) naming each part, its version, its licence and where its exact source is: Qt and
# Connector/C are built from the Debian source packages their recipes name (scripts/windows/),
# the mingw runtime (libstdc++, libgcc, winpthreads) comes from Debian's mingw-w64 packages of
# this machine. Each part's Debian copyright file goes along: it lists every licence within the
# part (Qt's own copies of zlib, libpng, PCRE2, HarfBuzz, FreeType and the rest among them).
write_licences() {
    local dir=$1 recipe_versions qt_version mariadb_version gcc_package gcc_version mingw_version
    mkdir -p "$dir"
    recipe_versions=$(sed -n 's/^ *debian_source \([^ ]*\) \([^ ]*\) .*/\1 \2/p' scripts/windows/*.sh)
    qt_version=$(awk '$1 == "qt6-base" { print $2 }' <<<"$recipe_versions")
    mariadb_version=$(awk '$1 == "mariadb" { print $2 }' <<<"$recipe_versions")
    gcc_package=$(dpkg -S "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)" | cut -d: -f1)
    gcc_version=$(dpkg-query -W -f '${Version}' "$gcc_package")
    mingw_version=$(dpkg-query -W -f '${Version}' mingw-w64-x86-64-dev)
    if [ -z "$qt_version" ] || [ -z "$mariadb_version" ]; then
        echo "write_licences: a recipe's version is missing" >&2
        return 1
    fi

    cp /usr/share/doc/libqt6core6/copyright "$dir/Qt.copyright.txt"
    cp /usr/share/doc/libmariadb3/copyright "$dir/MariaDB-Connector-C.copyright.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/GCC-runtime.copyright.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$dir/mingw-w64.copyright.txt"
    cp /usr/share/common-licenses/LGPL-3 "$dir/LGPL-3.txt"
    cp /usr/share/common-licenses/LGPL-2.1 "$dir/LGPL-2.1.txt"
    cp /usr/share/common-licenses/GPL-3 "$dir/GPL-3.txt"
    cat >"$dir/README.txt" <<NOTICE
Harmadik féltől származó részek / Third-party parts
===================================================

Tavrik2010_Create.exe itself is not covered by these licences. It ships, unchanged but for
stripping, the following parts under their own licences. Each part's source is the Debian source
package named here, at the version named, from https://deb.debian.org/debian/pool/main/ (or, for
any version Debian no longer serves, https://snapshot.debian.org/package/NAME/VERSION/).

Qt $(cut -d+ -f1 <<<"$qt_version") (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll)
    Licence: GNU LGPL 3 (LGPL-3.txt, with GPL-3.txt); the parts Qt includes: Qt.copyright.txt
    Source: Debian source package qt6-base $qt_version
    You may replace these DLLs with your own build of the same Qt version.

MariaDB Connector/C (libmariadb.dll)
    Licence: GNU LGPL 2.1 or later (LGPL-2.1.txt); details: MariaDB-Connector-C.copyright.txt
    Source: Debian source package mariadb $mariadb_version (its libmariadb folder)

GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll)
    Licence: GNU GPL 3 with the GCC Runtime Library Exception 3.1 (GPL-3.txt; the exception's
    text: GCC-runtime.copyright.txt)
    Source: Debian source package gcc-mingw-w64 $gcc_version

winpthreads (libwinpthread-1.dll)
    Licence: MIT and ZPL 2.1 terms, in mingw-w64.copyright.txt
    Source: Debian source package mingw-w64 $mingw_version
NOTICE
    # Windows line ends, as Notepad of every Windows version shows them.
    local file
    for file in "$dir"/*.txt; do sed -i 's/\r\?$/\r/' "$file"; done
}
