#!/usr/bin/env bash
# The build keeps the layering: a file of one folder's library that includes a folder above it
# does not compile, however the include is spelled, while one below it does.
#   upward-include-test.sh COMPILER VIEW_FOLDER INCLUDE_DIRS
# VIEW_FOLDER is where the library's build compiles the folder's files from; INCLUDE_DIRS the
# library's include path, joined with ':'.
set -euo pipefail
compiler=$1 folder=$2
IFS=: read -ra dirs <<<"$3"
flags=()
for d in "${dirs[@]}"; do flags+=("-I$d"); done
probe=$(mktemp "$folder/.layering-probe-XXXXXX")
trap 'rm -f "$probe"' EXIT

compiles() {
    printf '#include %s\n' "$1" >"$probe"
    "$compiler" -std=c++20 -fsyntax-only -x c++ "${flags[@]}" "$probe" 2>/dev/null
}

compiles '"app/GameGlobal.h"' || { echo "an include downwards does not compile: the probe is broken"; exit 1; }
bad=0
for include in '"run/GameScene.h"' '<run/GameScene.h>' '"../run/GameScene.h"' '"../world/MyTiledMap.h"'; do
    if compiles "$include"; then
        echo "an include against the layering compiles: $include"
        bad=1
    fi
done
exit $bad
