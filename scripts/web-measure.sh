#!/usr/bin/env bash
# Builds the browser version and measures it in headless Chromium (tests/web/measure.mjs): the
# bytes the server sends for a first (cold) and a second (warm) visit and the time to the main
# menu's first frame, unthrottled and on a slow 4G link made at the server with the CPU slowed
# 4x, in Chromium, Firefox ESR and WebKitGTK; the files' sizes; and the script time of run frames and the long tasks over MINUTES of
# play (default 2; 0 skips them).
# With --gpu, only SECONDS (default 5) of a run in Chromium at pixel ratio 3, traced: the GPU
# process's main-thread busy time a frame and the game's script time, with a screenshot in
# build-web/gpu-run.png.
# Prints one JSON report; docs/performance.md keeps the figures. With --screen-changes only
# the frames are measured, with the CPU slowed 4x (a phone's), to find the long tasks at screens.
#   scripts/web-measure.sh [MINUTES] [--screen-changes]
#   scripts/web-measure.sh --gpu [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
if [ "${1:-}" = --gpu ]; then
  exec node tests/web/measure.mjs --gpu "${2:-5}" --shot build-web/gpu-run.png
fi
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
