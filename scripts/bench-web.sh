#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks of the built web page in headless Chromium (figures, not a test):
#   scripts/bench-web.sh PAGE_DIR [ENGINE_BENCH]
# the pane's cost per solve up to 2,000 blocks, and the WebAssembly engine on the corpus
# against the native engine_bench in the same run when its path is given. The browser
# driver is the one scripts/test-web.sh installs into PAGE_DIR-test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(cd "$1" && pwd)
deps=$("$root/scripts/web-deps.sh" "$page")
NODE_PATH=$deps/node_modules node "$root/bench/web_bench.js" "$page" "$root/bench/data/equations.txt" ${2:+"$2"}
