#!/usr/bin/env bash
# Stages the install as a package build does (DESTDIR, prefix /usr), checks the desktop files
# with the validators desktops use and that their Chinese texts came through, and plays one run
# of the staged game from / so nothing of the build or source tree can stand in for what was
# installed.
#   install-test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

share=$root/usr/share
for f in "$root/usr/bin/runner" "$share/runner/map/config/gk0.xml" "$share/runner/fonts/labels.ttf" "$share/icons/hicolor/256x256/apps/$id.png" \
         "$share/icons/hicolor/16x16/apps/$id.png" "$share/doc/runner/README"; do
  [ -f "$f" ] || { echo "not installed: ${f#$root}"; exit 1; }
done
desktop=$share/applications/$id.desktop metainfo=$share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[zh_CN\]=." "$desktop" || { echo "the desktop entry has no Chinese $key"; exit 1; }
done
for element in name summary p; do
  grep -q "<$element xml:lang=\"zh-CN\">" "$metainfo" || { echo "the metadata has no Chinese <$element>"; exit 1; }
done

[ "$("$root/usr/bin/runner" --version)" = "runner $version" ] || { echo "--version is not runner $version"; exit 1; }
cd /
# Its labels come from the cut font installed beside its files, not the build's copy.
env -u RUNNER_ASSETS -u RUNNER_FONT RUNNER_DATA_DIR="$root/profile" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/usr/bin/runner" --headless --frames 1 --verbose 2>&1 |
  grep -qF "labels are drawn with $share/runner/fonts/labels.ttf" || { echo "the installed game does not use its label font"; exit 1; }
out=$(env -u RUNNER_ASSETS -u RUNNER_FONT RUNNER_DATA_DIR="$root/profile" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/usr/bin/runner" --headless --autoplay --runs 1 2>/dev/null)
echo "$out"
grep -q '^run 1: level gk' <<<"$out" || { echo "the installed game played no run"; exit 1; }
grep -q '^total: runs 1 ' <<<"$out" || { echo "the installed game did not stop after one run"; exit 1; }
