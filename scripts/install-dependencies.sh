#!/usr/bin/env bash
# Installs what building, running and testing Numira need on Debian 12. Run as root.
set -euo pipefail

packages=(
  # build (python3 prepares the pictures)
  cmake g++ make pkg-config clang-format python3
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the faces the window is designed with, and a Chinese fallback
  fonts-arphic-ukai fonts-liberation fonts-noto-cjk fontconfig
  # on-screen tests: a display server, a session bus, a window manager, input and screenshots
  xvfb xauth dbus openbox xdotool x11-utils imagemagick
  # the same on Wayland: a compositor, Qt's Wayland platform, and X clients inside the compositor
  weston qt6-wayland xwayland
  # leak and memory checks
  valgrind
  # install tree
  desktop-file-utils appstream
  # the Debian package: its build (dpkg-buildpackage checks build-essential), lint and a clean copy
  build-essential dpkg-dev debhelper fakeroot lintian git
  # the Windows program: cross-built with MinGW-w64, played under Wine
  binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine wine64
  # its Windows Installer package: made with wixl, read back with msiinfo
  wixl msitools
  # accessibility over AT-SPI
  at-spi2-core dbus-x11 python3-pyatspi
  # a real screen reader
  orca
  # the page: WebAssembly, its faces cut down to WOFF2, and the browsers that test it
  emscripten nodejs fonttools python3-brotli chromium firefox-esr
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm may come with a nodejs from elsewhere, which then stands in for Debian's npm package.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages (${missing[*]}); run this as root to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
