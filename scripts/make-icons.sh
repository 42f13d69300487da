#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program icon data/icons/calvora.svg into the PNG sizes of the hicolor
# theme listed in data/icons/sizes.txt (data/icons/calvora-SIZE.png). Run it after
# changing the SVG or the sizes; needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icons=$root/data/icons
for size in $(cat "$icons/sizes.txt"); do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$icons/calvora-$size.png" "$icons/calvora.svg"
done
