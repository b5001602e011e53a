#!/bin/bash
# Builds the Win32 yardstick as Numira.exe is built: MinGW-w64, one static file.
# usage: bash bench/peers/win32/build.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
out=$1
mkdir -p "$out"
cp "$repo/resources/logo.bmp" "$here/peer.manifest" "$here/peer.rc" "$out/"
(cd "$out" && x86_64-w64-mingw32-windres peer.rc -O coff -o peer.res)
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Werror -municode -mwindows -static -s "$here/PeerWindow.cpp" \
  "$out/peer.res" -lgdi32 -lmsimg32 -o "$out/PeerWindow.exe"
