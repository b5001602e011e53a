#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and the page, then builds and runs every
# test: once with warnings as errors (the Windows program's and the page's tests among them), once
# under AddressSanitizer and UndefinedBehaviorSanitizer. On CI, as root, the first run also builds,
# installs and purges the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh

jobs=$(nproc)
# The Windows program and its installer package first: the native build's tests check them and
# play them under Wine.
echo "== windows-release: configure and build"
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j"$jobs" --target all msi
# The page too: the native build's tests play it in Chromium and Firefox.
echo "== web-release: the page in dist/web"
cmake --preset web-release >/dev/null
cmake --build --preset web-release -j"$jobs"

# Installing a package changes the machine, so only CI's throw-away one tests the package.
package_test=OFF
if [[ ${CI:-} == true && $(id -u) -eq 0 ]]; then
  package_test=ON
fi

for preset in ci ci-asan; do
  echo "== $preset: configure and build"
  if [[ $preset == ci ]]; then
    cmake --preset "$preset" -DNUMIRA_TEST_PACKAGE="$package_test" >/dev/null
  else
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j"$jobs"
done
