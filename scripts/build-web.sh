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
# emscripten builds its system libraries once into its cache folder; where that
# folder cannot be written (an ordinary user), the tree keeps a cache of its own.
if [ -z "${EM_CACHE:-}" ] && [ ! -w "$(em-config CACHE)" ]; then export EM_CACHE=$tree/em-cache; fi
emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tree"
# Only the page's own files are written; nothing else in OUTDIR is touched.
cp -R "$tree/page/." "$out/"
echo "The page: $out/index.html"
