#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds one build tree: scripts/build.sh [--target TARGET]... BUILD_DIR [CMAKE_ARGS...]
# With --target only those targets (and what they need) are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=()
while [ "${1:-}" = --target ]; do
  target+=(--target "$2")
  shift 2
done
dir=$1; shift
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" "${target[@]}"
