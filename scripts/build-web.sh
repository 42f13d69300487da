#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page with emscripten: scripts/build-web.sh [OUTDIR] (default build/web).
# OUTDIR gets index.html and what it loads; the emscripten build tree is OUTDIR-tree beside it,
# apart from the normal build trees.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out-tree
# emcc runs its JavaScript optimiser with the machine's node, which does not
# search Debian's JavaScript folder on its own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# emscripten builds its system libraries once into its cache folder. Debian ships
# that folder complete and frozen, so every user reads it as it is; only an
# unfrozen cache that this user cannot write is replaced by one of the tree's own.
if [ -z "${EM_CACHE:-}" ] && [ "$(em-config FROZEN_CACHE)" != True ] && [ ! -w "$(em-config CACHE)" ]; then
  export EM_CACHE=$tree/em-cache
fi
emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tree"
# Only the page's own files are written; nothing else in OUTDIR is touched.
cp -R "$tree/page/." "$out/"
echo "The page: $out/index.html"
