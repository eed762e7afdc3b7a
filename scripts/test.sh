#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   --sanitize   build into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
#   --web        build the browser version (scripts/web.sh) and play it in headless Chromium,
#                Firefox ESR and WebKitGTK (tests/web; the last two under a virtual display
#                unless DISPLAY names one); screenshots land in build-web/web-test
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  ./scripts/web.sh --build-only
  export RUNNER_WEB_SITE="$PWD/${BUILD_DIR:-build-web}/site" RUNNER_WEB_ARTIFACTS="$PWD/${BUILD_DIR:-build-web}/web-test"
  # The test's own packages, exactly as locked.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  # The browser's sandbox sees an authority file in the build folder, not one under /tmp.
  display=()
  if [ -z "${DISPLAY:-}" ]; then
    mkdir -p "${BUILD_DIR:-build-web}/display"
    display=(xvfb-run -a -f "$PWD/${BUILD_DIR:-build-web}/display/Xauthority" -s "-screen 0 2700x1400x24")
  fi
  cd tests/web && exec "${display[@]}" node --test --test-concurrency=1 play.test.mjs engines.test.mjs
fi
./scripts/setup.sh test

args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_TESTS=ON)
[ -n "${CI:-}" ] && args+=(-DRUNNER_WERROR=ON)
export BUILD_DIR=build
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-sanitize
  # Warnings are held to by the normal build; GCC's instrumented code draws false
  # "may be used uninitialized" warnings (inside <regex>, for one), so they do not fail this one.
  args+=(-DRUNNER_SANITIZE=ON -DRUNNER_BUILD_BENCH=OFF -DRUNNER_WERROR=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi
./scripts/build.sh "${args[@]}"
# No display is needed: the tests render offscreen.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure
