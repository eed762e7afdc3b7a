#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 and its font library, freetype, libogg and
# libvorbis, tinyxml2, zlib) from Debian's source packages with Emscripten, once, into a cache
# folder outside the source tree. A new version of any of them, of emcc or of this script gives a
# new folder, so a stale build is never mixed with a new one. Prints the install prefix.
#   RUNNER_WEB_CACHE   where the builds live (default: $XDG_CACHE_HOME/runner-web)
#   RUNNER_WEB_JOBS    parallel build jobs (default: all cores)
set -euo pipefail

CACHE=${RUNNER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runner-web}
JOBS=${RUNNER_WEB_JOBS:-$(nproc)}
# Emscripten's optimiser is a node script that needs Debian's acorn, which node does not see by default.
export NODE_PATH=/usr/share/nodejs
SOURCES=(libsdl2 libsdl2-ttf freetype libogg libvorbis tinyxml2 zlib)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

log() { echo "web-deps: $*" >&2; }

# apt-get source needs deb-src entries; add them for the suites the machine already installs from.
ensure_deb_src() {
  if apt-cache showsrc zlib 2>/dev/null | grep '^Version:' >/dev/null; then return; fi
  local out=/etc/apt/sources.list.d/runner-deb-src.sources
  log "adding source entries to $out"
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # Copy each stanza whose types include deb, as deb-src only.
    awk 'BEGIN{RS=""; ORS="\n\n"} {
           n = split($0, line, "\n"); out = ""; keep = 0
           for (i = 1; i <= n; i++) {
             if (line[i] ~ /^Types:/) { keep = (line[i] ~ /[ \t]deb([ \t]|$)/ && line[i] !~ /deb-src/); line[i] = "Types: deb-src" }
             out = out line[i] (i < n ? "\n" : "")
           }
           if (keep) print out }' "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" | while read -r _ rest; do
      printf 'Types: deb-src\n%s\n\n' "$(awk '{
        opts=""; i=1; if ($1 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        printf "URIs: %s\nSuites: %s\nComponents:", $i, $(i+1);
        for (j=i+2; j<=NF; j++) printf " %s", $j }' <<<"$rest")" >>"$tmp"
    done
  done
  $SUDO install -m 644 "$tmp" "$out"
  rm -f "$tmp"
  $SUDO apt-get update -qq
}

ensure_deb_src
versions=""
for s in "${SOURCES[@]}"; do
  v=$(apt-cache showsrc --only-source "$s" | sed -n 's/^Version: //p' | sort -Vu | tr '\n' ' ')
  [ -n "$v" ] || { log "no source package $s"; exit 1; }
  versions+="$s=$v"
done
emver=$(emcc --version | head -1)
key=$( (echo "$versions"; echo "$emver"; cat "$0") | sha256sum | cut -c1-16)
PREFIX="$CACHE/$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

# One builder at a time per cache: a second caller waits, then finds the finished build.
mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log "building ${versions}into $PREFIX"
start=$(date +%s)
rm -rf "$PREFIX"
WORK="$PREFIX/.work"
mkdir -p "$WORK/src" "$PREFIX"
# A mirror may serve the newest version's binaries but not its source; then take the next one.
fetch_source() {
  local v
  for v in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -Vru); do
    (cd "$WORK/src" && apt-get source -qq --only-source "$1=$v" >/dev/null 2>>"$WORK/source.log") && return
    rm -rf "$WORK/src/$1"[-_]*
  done
  cat "$WORK/source.log" >&2
  log "no version of $1 could be fetched"
  exit 1
}
for s in "${SOURCES[@]}"; do fetch_source "$s"; done
srcdir() { find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW)
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
build() {
  local name=$1 dir=$2
  shift 2
  log "  $name"
  local b="$WORK/build-$name"
  emcmake cmake -S "$dir" -B "$b" "${common[@]}" "$@" >"$WORK/$name.log" 2>&1 &&
    cmake --build "$b" -j"$JOBS" >>"$WORK/$name.log" 2>&1 &&
    cmake --install "$b" >>"$WORK/$name.log" 2>&1 ||
    { tail -40 "$WORK/$name.log" >&2; log "$name failed (log: $WORK/$name.log)"; exit 1; }
}

# zlib's CMake file wants Windows resources the Debian source leaves out; its own configure does not.
log "  zlib"
(cd "$(srcdir zlib)" && emconfigure ./configure --static --prefix="$PREFIX" &&
  emmake make -j"$JOBS" install) >"$WORK/zlib.log" 2>&1 ||
  { tail -40 "$WORK/zlib.log" >&2; log "zlib failed (log: $WORK/zlib.log)"; exit 1; }
build tinyxml2 "$(srcdir tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# The sounds' decoder, the one the desktop links: libvorbisfile on libogg.
# Its type-size checks cannot read a size out of a wasm object: the sizes are given.
ogg_sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  ogg_sizes+=("-DHAVE_${t%%:*}_SIZE=1" "-D${t%%:*}_SIZE=${t#*:}")
done
build ogg "$(srcdir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${ogg_sizes[@]}"
build vorbis "$(srcdir libvorbis)"
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# The game's JSON library and the image coders are header-only: the same headers the desktop build uses.
mkdir -p "$PREFIX/include"
cp -r /usr/include/nlohmann /usr/include/stb "$PREFIX/include/"

rm -rf "$WORK"
touch "$PREFIX/.complete"
log "built in $(( $(date +%s) - start )) s"
echo "$PREFIX"
