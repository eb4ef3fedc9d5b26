# shellcheck shell=bash
# Recipe: Qt 6 for 64-bit Windows, from Debian's qt6-base source package with Debian's patches:
# the version of this machine's Qt, whose tools (moc, rcc, uic) the build uses. The least the
# tool needs: Core, Gui, Widgets and Test (its window tests), the Windows platform plugin and the
# Windows style, shared. No OpenGL, Vulkan, D-Bus, SQL, network, XML, concurrency or printing, no
# tests or examples; Qt's own zlib, libpng, PCRE2, HarfBuzz and FreeType (the offscreen platform
# of the window tests draws text with it), no JPEG. None of the widgets, dialogs and text formats
# that neither the tool nor its tests use (graphics view, the file, colour and font dialogs, date
# and calendar widgets, MDI, wizard, PDF, ODF and Markdown, animated images, image format
# plugins): less to build, the same program. -Os rather than CMake's -O3 for Release.
build_recipe() {
    local prefix=$1 work=$2 toolchain=$3
    debian_source qt6-base 6.4.2+dfsg-10 "$work"
    # Debian's tarball lacks 3rdparty/wintab, which tablet events need; dynamicgl outlives
    # opengl=OFF and breaks the platform plugin; direct2d stays, or its font database is missing.
    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-Os -DCMAKE_CXX_FLAGS_RELEASE=-Os \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF \
        -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_sql_sqlite=OFF \
        -DFEATURE_graphicsview=OFF -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF \
        -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_calendarwidget=OFF \
        -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF -DFEATURE_wizard=OFF \
        -DFEATURE_columnview=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF \
        -DFEATURE_keysequenceedit=OFF -DFEATURE_undoview=OFF -DFEATURE_syntaxhighlighter=OFF \
        -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF \
        -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF -DFEATURE_imageformatplugin=OFF
    cmake --build "$work/build"
    cmake --install "$work/build"
}
