#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files with the validators
# desktops use, and plays one run of the installed game from / so nothing of the build or
# source tree can stand in for what was installed.
#   install-test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null

share=$prefix/usr/share
for f in "$prefix/usr/bin/runner" "$share/runner/map/config/gk0.xml" "$share/icons/hicolor/256x256/apps/$id.png" \
         "$share/icons/hicolor/16x16/apps/$id.png" "$share/doc/runner/README"; do
  [ -f "$f" ] || { echo "not installed: ${f#$prefix}"; exit 1; }
done
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

[ "$("$prefix/usr/bin/runner" --version)" = "runner $version" ] || { echo "--version is not runner $version"; exit 1; }
cd /
out=$(env -u RUNNER_ASSETS RUNNER_DATA_DIR="$prefix/profile" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/usr/bin/runner" --headless --autoplay --runs 1 2>/dev/null)
echo "$out"
grep -q '^run 1: level gk' <<<"$out" || { echo "the installed game played no run"; exit 1; }
grep -q '^total: runs 1 ' <<<"$out" || { echo "the installed game did not stop after one run"; exit 1; }
