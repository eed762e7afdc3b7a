#!/usr/bin/env bash
# Builds the browser version and measures it in headless Chromium (tests/web/measure.mjs): the
# bytes the server sends for a first (cold) and a second (warm) visit and the time to the main
# menu's first frame, unthrottled and on a slow 4G link made at the server with the CPU slowed
# 4x, in Chromium, Firefox ESR and WebKitGTK; the files' sizes; and the script time of run frames and the long tasks over MINUTES of
# play (default 2; 0 skips them).
# Prints one JSON report; docs/performance.md keeps the figures. With --screen-changes only
# the frames are measured, with the CPU slowed 4x (a phone's), to find the long tasks at screens.
#   scripts/web-measure.sh [MINUTES] [--screen-changes]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
# Firefox and WebKit run headful: under a virtual display unless DISPLAY names one.
display=()
if [ -z "${DISPLAY:-}" ]; then
  mkdir -p build-web/display
  display=(xvfb-run -a -f "$PWD/build-web/display/Xauthority" -s "-screen 0 2700x1400x24")
fi
if [ "${2:-}" = "--screen-changes" ]; then
  exec node tests/web/measure.mjs --minutes "${1:-2}" --cpu 4 --frames-only
fi
exec "${display[@]}" node tests/web/measure.mjs --minutes "${1:-2}"
