#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to runner (see runner --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh -DCMAKE_BUILD_TYPE=Release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "play: no display found, playing headless"
  exec ./build/runner --headless --autoplay "$@"
fi
exec ./build/runner "$@"
