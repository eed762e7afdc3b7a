#!/usr/bin/env bash
# Builds the committed sources twice, each copy in a folder of its own, and checks the two
# results are the same bytes: the desktop install (the program, its files, manual page,
# metadata and screenshots) and, with --web, the browser build's site as well.
#   scripts/repro-check.sh [--web]   (about a minute for the desktop; the browser adds more)
# Exits 0 when every file matches, 1 with the differing files named otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
[ "${1:-}" = "--web" ] && web=1
./scripts/setup.sh play
[ "$web" = 1 ] && ./scripts/setup.sh web

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Two sources of one commit at different depths, so no length or name of a folder can hide.
for tree in a "b/deeper/folder"; do
  mkdir -p "$work/$tree/src"
  git archive HEAD | tar -x -C "$work/$tree/src"
done

build_desktop() {  # SOURCE STAGE
  cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_TESTS=OFF \
        -DRUNNER_BUILD_BENCH=OFF >/dev/null
  cmake --build "$1/build" -j"$(nproc)" >/dev/null
  DESTDIR=$2 cmake --install "$1/build" --prefix /usr >/dev/null
}
build_desktop "$work/a/src" "$work/a/stage" &
first=$!
build_desktop "$work/b/deeper/folder/src" "$work/b/stage"
wait "$first"
status=0
if diff -r "$work/a/stage" "$work/b/stage" >"$work/desktop.diff"; then
  echo "repro-check: desktop: $(find "$work/a/stage" -type f | wc -l) installed files, the same in both builds"
else
  echo "repro-check: desktop builds differ:"; cat "$work/desktop.diff"; status=1
fi

if [ "$web" = 1 ]; then
  for tree in a "b/deeper/folder"; do
    (cd "$work/$tree/src" && BUILD_DIR=build-web ./scripts/web.sh --build-only >/dev/null)
  done
  if diff -r "$work/a/src/build-web/site" "$work/b/deeper/folder/src/build-web/site" >"$work/web.diff"; then
    echo "repro-check: web: $(find "$work/a/src/build-web/site" -type f | wc -l) site files, the same in both builds"
  else
    echo "repro-check: web builds differ:"; cat "$work/web.diff"; status=1
  fi
fi
exit $status
