#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's picture of the window: starts the built window under a virtual X
# display, types an equation, presses Enter and saves the window as docs/screenshot.png.
# Usage: scripts/screenshot.sh [BUILD_DIR] [EQUATION]   (default build/release, x^2-5*x+6=0)
# Needs xvfb, xdotool and imagemagick (Debian packages of the same names).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
equation=${2:-x^2-5*x+6=0}
out=$root/docs/screenshot.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime CALVORA_SHARED_DIR=$work
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cat >"$work/shoot.sh" <<SHOOT
set -euo pipefail
"$build/bin/calvora" & pid=\$!
for _ in \$(seq 50); do
  id=\$(xdotool search --pid "\$pid" --onlyvisible --name Calvora 2>/dev/null | head -n 1) && [ -n "\$id" ] && break
  sleep 0.2
done
xdotool windowsize "\$id" 820 600
sleep 1
xdotool type --delay 30 '$equation'
xdotool key Return
sleep 1
import -window "\$id" "$out"
kill "\$pid"
SHOOT
mkdir -p "$root/docs"
xvfb-run --auto-servernum --server-args='-screen 0 1280x900x24' bash "$work/shoot.sh"
echo "wrote $out"
