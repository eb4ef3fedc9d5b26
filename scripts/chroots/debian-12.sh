# shellcheck shell=bash disable=SC2034 # read by scripts/server-chroot
# Debian 12 (bookworm), the testbed that scripts/autopkgtest installs the package into (a
# throwaway copy of it), with what the package and its test depend on already there.
suite=bookworm
packages=pkexec,qt6-qpa-plugins,libqt6widgets6,libmariadb3,fonts-liberation2,mariadb-server,mariadb-client,xvfb,xauth,x11-utils,openbox,xdotool,iproute2,procps
