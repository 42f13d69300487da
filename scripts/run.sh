#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Calvora and runs it. With equations as arguments, solves them with
# calvora-cli; without, starts the window when a display is there. Only the program
# that runs is built (the test command builds everything else).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
out=${CALVORA_BUILD_ROOT:-$root/build}/release
if [ $# -gt 0 ]; then targets=(--target calvora-cli); else targets=(--target calvora-cli --target calvora); fi
"$root/scripts/build.sh" "${targets[@]}" "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -gt 0 ]; then
  exec "$out/bin/calvora-cli" "$@"
elif [ -x "$out/bin/calvora" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$out/bin/calvora"
else
  exec "$out/bin/calvora-cli" --help
fi
