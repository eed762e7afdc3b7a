#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site and serves it on
# http://127.0.0.1:8080/. Installs what is missing; the libraries are built once into a cache
# outside the source tree (scripts/web-deps.sh).
#   --build-only     build, do not serve
#   --host ADDRESS   serve on ADDRESS instead of 127.0.0.1 (0.0.0.0: every network the machine is on)
#   --port N         serve on port N instead of 8080
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1 host=127.0.0.1 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --host) host=$2; shift ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--host ADDRESS] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

./scripts/setup.sh web
# Emscripten's optimiser is a node script that needs Debian's acorn, which node does not see by default.
export NODE_PATH=/usr/share/nodejs
prefix=$(./scripts/web-deps.sh)
BUILD_DIR=${BUILD_DIR:-build-web}
emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$BUILD_DIR" -j"${RUNNER_WEB_JOBS:-$(nproc)}"
echo "web: built $BUILD_DIR/site"
[ "$serve" = 1 ] || exit 0
exec node tests/web/serve.mjs "$BUILD_DIR/site" --host "$host" --port "$port"
