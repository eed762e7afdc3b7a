#!/usr/bin/env bash
# Stages the install as a package build does (DESTDIR, prefix /usr), checks the desktop files
# with the validators desktops use and that their Chinese texts came through, checks the manual
# page as lintian does and that it tells every option, plays one run of the staged game from /
# so nothing of the build or source tree can stand in for what was installed, and opens its
# window on a virtual X server to read the title and WM class desktops match the entry by.
#   install-test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

share=$root/usr/share
for f in "$root/usr/bin/runner" "$share/runner/map/config/gk0.xml" "$share/runner/fonts/labels.ttf" "$share/icons/hicolor/256x256/apps/$id.png" \
         "$share/icons/hicolor/16x16/apps/$id.png" "$share/doc/runner/README" "$share/man/man6/runner.6"; do
  [ -f "$f" ] || { echo "not installed: ${f#$root}"; exit 1; }
done
desktop=$share/applications/$id.desktop metainfo=$share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[zh_CN\]=." "$desktop" || { echo "the desktop entry has no Chinese $key"; exit 1; }
done
for element in name summary p; do
  grep -q "<$element xml:lang=\"zh-CN\">" "$metainfo" || { echo "the metadata has no Chinese <$element>"; exit 1; }
done

# Every screenshot the metadata names was drawn and installed for the publisher.
for shot in $(grep -o 'screenshots/[a-z-]*\.png' "$metainfo"); do
  [ -s "$share/doc/runner/$shot" ] || { echo "the metadata names $shot, which is not installed"; exit 1; }
done
grep -q '<project_license>.' "$metainfo" && grep -q '<url type="homepage">.' "$metainfo" &&
  grep -q '<developer_name>.' "$metainfo" || { echo "the metadata has no licence, home page or developer"; exit 1; }

# The manual page: no warning where lintian looks (man's own check), and every option of --help.
manual=$share/man/man6/runner.6
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "the manual page draws warnings:"; echo "$warnings"; exit 1; }
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" 2>/dev/null)
for option in $("$root/usr/bin/runner" --help | grep -o '^  --[a-z-]*'); do
  grep -q -- "^ *$option\b" <<<"$page" || { echo "the manual page does not tell $option"; exit 1; }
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

# The window's title is the game's name in its language and its WM class the app id.
exec 5>"$root/display"
Xvfb -displayfd 5 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$root"' EXIT
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$root/display")
for expected in "zh 奔跑者" "en Runner"; do
  read -r lang title <<<"$expected"
  env -u RUNNER_ASSETS -u RUNNER_FONT -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy RUNNER_DATA_DIR="$root/profile-$lang" \
    "$root/usr/bin/runner" --lang "$lang" --frames 1200 >/dev/null 2>&1 &
  game=$!
  # The window found may be replaced or not yet titled while it starts (a renderer can make it
  # anew), so the look is tried again until the title is there or the time is up.
  window= shown=
  for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | grep -F "(\"$id\" \"$id\")" | awk '{print $1; exit}' || true)
    [ -n "$window" ] && shown=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null) &&
      [ "$shown" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { kill $game; echo "no window with the WM class $id came up ($lang)"; exit 1; }
  kill $game; wait $game 2>/dev/null || true
  [ "$shown" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] || { echo "the $lang window is titled: $shown"; exit 1; }
done
echo "the window is titled and classed as the desktop entry says"
