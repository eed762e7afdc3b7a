#!/usr/bin/env bash
# Builds the browser version and measures it in headless Chromium (tests/web/measure.mjs): the
# bytes the server sends for a first (cold) and a second (warm) visit and the time to the main
# menu's first frame, unthrottled and on a slow 4G link made at the server with the CPU slowed
# 4x; the files' sizes; and the script time of run frames and the long tasks over MINUTES of
# play (default 2; 0 skips them).
# Prints one JSON report; docs/performance.md keeps the figures.
#   scripts/web-measure.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/measure.mjs --minutes "${1:-2}"
