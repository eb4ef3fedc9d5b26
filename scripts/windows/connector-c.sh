# shellcheck shell=bash
# Recipe: MariaDB Connector/C for 64-bit Windows, from Debian's mariadb source package (its
# libmariadb/, Connector/C 3.3; the newest version the registry serves as source). TLS by Windows'
# own Schannel (no OpenSSL); the authentication plugins a server may ask for are built into
# libmariadb.dll (gssapi among them: Windows' own sign-in on MariaDB); no unit tests, curl, remote
# I/O or zstd.
build_recipe() {
    local prefix=$1 work=$2 toolchain=$3
    debian_source mariadb 1:10.11.18-0+deb12u1 "$work"
    cmake -S "$work/source/libmariadb" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DWITH_SSL=SCHANNEL -DWITH_UNIT_TESTS=OFF -DWITH_CURL=OFF \
        -DCLIENT_PLUGIN_DIALOG=STATIC -DCLIENT_PLUGIN_CLIENT_ED25519=STATIC \
        -DCLIENT_PLUGIN_CACHING_SHA2_PASSWORD=STATIC -DCLIENT_PLUGIN_SHA256_PASSWORD=STATIC \
        -DCLIENT_PLUGIN_AUTH_GSSAPI_CLIENT=STATIC -DCLIENT_PLUGIN_MYSQL_CLEAR_PASSWORD=STATIC \
        -DCLIENT_PLUGIN_PVIO_SHMEM=STATIC -DCLIENT_PLUGIN_REMOTE_IO=OFF -DCLIENT_PLUGIN_ZSTD=OFF
    cmake --build "$work/build"
    cmake --install "$work/build"
}
