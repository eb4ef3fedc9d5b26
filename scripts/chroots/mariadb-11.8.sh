# shellcheck shell=bash disable=SC2034 # read by scripts/server-chroot
# Debian 13 (trixie) with mariadb-server, and the desktop in which tests/desktop-session-test
# installs and runs the package: the libraries it needs, D-Bus, polkit, Xvfb, Weston with Xwayland
# and the X tools the test drives it with.
suite=trixie
packages=mariadb-server,mariadb-client,pkexec,polkitd,dbus,qt6-qpa-plugins,libqt6widgets6,qt6-wayland,fonts-liberation2,xvfb,xauth,x11-utils,x11-xserver-utils,xdotool,openbox,weston,xwayland,procps,iproute2,man-db
