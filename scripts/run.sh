#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Numira on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target Numira
exec build/release/app/Numira
