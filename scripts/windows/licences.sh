# shellcheck shell=bash
# Sourced by scripts/package-windows.
#
#   write_licences DIR SOURCE_NAME
#
# Writes into DIR the licences of the third-party parts the Windows products ship, and a notice
# (README.txt, the installer's licence page too): the product's own terms, then each part, its
# version, its licence and where its exact source is. Qt and Connector/C are built from the
# Debian source packages their recipes name (scripts/windows/), offered in SOURCE_NAME with the
# recipes; the mingw runtime (libstdc++, libgcc, winpthreads) comes from Debian's mingw-w64
# packages of this machine. Each part's Debian copyright file goes along: it lists every licence within the
# part (Qt's own copies of zlib, libpng, PCRE2, HarfBuzz, FreeType and the rest among them).
write_licences() {
    local dir=$1 source_name=$2 terms recipe_versions qt_version mariadb_version gcc_package gcc_version mingw_version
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
    # The product's own terms, as the Debian package states them.
    terms=$(sed -n '/^License: Kvadra-all-rights-reserved$/,/^$/{/^ /s/^ //p}' debian/copyright)
    [ -n "$terms" ] || { echo "write_licences: no terms in debian/copyright" >&2; return 1; }
    cat >"$dir/README.txt" <<NOTICE
A Tavrik2010_Create felhasználási feltételei
===========================================

$(sed -n 's/^Copyright: /© /p' debian/copyright | head -n1)
$terms

Harmadik féltől származó részek
===============================

A Tavrik2010_Create.exe-re magára ezek a licencek nem vonatkoznak. A program a következő
részeket szállítja, a saját licencük szerint. A Qt és a Connector/C DLL-jeit a program készítői
fordították Windowsra, a Debian forráscsomagjaiból, a saját beállításaikkal; ezek teljes,
megfelelő forrása (a Debian forráscsomagok pontosan, a fordítás receptjei és beállításai, az
eszközkészlet neve és változata) a program mellett kiadott $source_name fájlban van
(BUILD.txt benne elmondja, hogyan fordítható újra, és hogyan cserélhetők a Qt DLL-jei). A GCC
futtatókönyvtárai és a winpthreads változatlanul a Debian bináris csomagjaiból valók; forrásuk a
megnevezett Debian forráscsomag, a https://deb.debian.org/debian/pool/main/ címen (vagy, ha a
Debian már nem kínálja, a https://snapshot.debian.org/package/NÉV/VÁLTOZAT/ címen).

Qt $(cut -d+ -f1 <<<"$qt_version") (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll)
    Licenc: GNU LGPL 3 (LGPL-3.txt, a GPL-3.txt-vel)
    Forrás: a qt6-base $qt_version Debian forráscsomag, a $source_name fájlban
    A DLL-ek a saját, azonos változatú Qt-fordítására cserélhetők (BUILD.txt).
    A Qt DLL-jeibe fordított könyvtárak, mindegyik a saját licencével (szövegük és szerzőik a
    Qt.copyright.txt fájlban, a Qt forrásának src/3rdparty mappája szerint):
        zlib (zlib licenc); libpng (libpng licenc); PCRE2 (BSD 3 záradékos);
        HarfBuzz (MIT); FreeType (FreeType License, FTL): a szoftver egyes részei
        © The FreeType Project (www.freetype.org), minden jog fenntartva;
        double-conversion (BSD 3 záradékos); MD4C (MIT); TinyCBOR (MIT);
        Robert Penner easing-egyenletei (BSD 3 záradékos); SHA-384/512, RFC 6234 (BSD 3
        záradékos); SHA-3/Keccak, SHA-1, MD4, MD5 (közkincs); BLAKE2 (CC0 1.0 vagy Apache 2.0);
        SipHash (CC0 1.0); Unicode-adatok (Unicode licenc).

MariaDB Connector/C (libmariadb.dll)
    Licenc: GNU LGPL 2.1 vagy újabb (LGPL-2.1.txt); részletek: MariaDB-Connector-C.copyright.txt
    Forrás: a mariadb $mariadb_version Debian forráscsomag (a libmariadb mappája), a
    $source_name fájlban

GCC futtatókönyvtár (libstdc++-6.dll, libgcc_s_seh-1.dll)
    Licenc: GNU GPL 3 a GCC Runtime Library Exception 3.1 kivétellel (GPL-3.txt; a kivétel
    szövege: GCC-runtime.copyright.txt)
    Forrás: a gcc-mingw-w64 $gcc_version Debian forráscsomag

winpthreads (libwinpthread-1.dll)
    Licenc: MIT és ZPL 2.1 feltételek, a mingw-w64.copyright.txt fájlban
    Forrás: a mingw-w64 $mingw_version Debian forráscsomag
NOTICE
}

#   write_build_notes FILE
#
# Writes the source offer's BUILD.txt: the toolchain this machine built the DLLs with, and how to
# build them again, or a Qt of one's own that the program loads instead.
write_build_notes() {
    local file=$1 package versions=""
    for package in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
        cmake ninja-build qt6-base-dev dpkg-dev; do
        versions+="    $package $(dpkg-query -W -f '${Version}' "$package")"$'\n'
    done
    cat >"$file" <<NOTES
Tavrik2010_Create for Windows: the source of the DLLs it ships
==============================================================

debian-source/  the Debian source packages, exactly as fetched (.dsc, with the signed checksums
                of the others): qt6-base (Qt6Core, Qt6Gui, Qt6Widgets, the windows platform
                plugin and the Windows Vista style) and mariadb (Connector/C: libmariadb.dll,
                from its libmariadb folder)
recipes/        how they were built: each NAME.sh names its package, version and every configure
                option; windows-deps runs them (build_recipe PREFIX WORK TOOLCHAIN after
                sourcing debian-source.sh); mingw-w64-x86_64.cmake is the toolchain file

The toolchain: Debian 12 (bookworm), amd64, these packages:
$versions
To build them again on such a machine: dpkg-source -x each .dsc, then run the configure and
build commands of its recipe with the folders of your choice (Qt's host tools are those of
qt6-base-dev of the same version).

To replace the Qt DLLs with a Qt of your own: build Qt $(sed -n 's/^ *debian_source qt6-base \([^+ ]*\).*/\1/p' scripts/windows/qt6-base.sh) (the same minor version, 6.4)
for x86_64-w64-mingw32 with the same compiler (GCC, posix threads, SEH exceptions: the C++ ABI of
libstdc++-6.dll and libgcc_s_seh-1.dll, which the program ships), shared; put its Qt6Core.dll,
Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll and styles\\qwindowsvistastyle.dll in place
of the program folder's. The program loads Qt's plugins from its own folder only.
NOTES
}
