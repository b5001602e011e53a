#!/bin/bash
# Runs the page benchmark from a folder of its own that holds the driver from npm (the same locked
# puppeteer-core the page's tests use).
# usage: bash bench/page/run.sh DIST_WEB [PAIRS] [OUT.json] [OLDER_DIST_WEB]
#        NUMIRA_COUNT=1 bash bench/page/run.sh DIST_WEB 1 '' [OLDER_DIST_WEB]   (counts calls instead)
#        NUMIRA_TRACE=DIR bash bench/page/run.sh DIST_WEB 1   (keeps the first round's detailed traces)
#        NUMIRA_PROFILE=LOADS bash bench/page/run.sh DIST_WEB   (main-thread CPU by function instead)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$repo/build/bench-page
mkdir -p "$work"
cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$here/page_bench.mjs" "$here/peer.mjs" \
  "$here/pictures.mjs" "$here/trace_summary.mjs" "$work/"
mkdir -p "$work/../peers" && rm -rf "$work/../peers/page" && cp -r "$repo/bench/peers/page" "$work/../peers/page"
if [ ! -d "$work/node_modules/puppeteer-core" ]; then
  (cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node "$work/page_bench.mjs" --numira "$(cd "$1" && pwd)" --logo "$repo/resources/logo.bmp" --pairs "${2:-10}" \
  ${3:+--out "$3"} ${4:+--before "$(cd "$4" && pwd)"} ${NUMIRA_COUNT:+--count 1} ${NUMIRA_TRACE:+--trace "$NUMIRA_TRACE"} \
  ${NUMIRA_PROFILE:+--profile "$NUMIRA_PROFILE"}
