# shellcheck shell=bash disable=SC2034 # read by scripts/server-chroot
# Debian unstable (sid) with mysql-server, and libmysqlclient with what builds and tests db/
# against it.
suite=sid
packages=mysql-server,mysql-client,libmysqlclient-dev,g++,cmake,ninja-build,pkgconf,libgtest-dev,libgmock-dev
