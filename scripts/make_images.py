#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Draws the window's pictures (side picture, strip, About logo) as SVG and renders them to PNG.
#
# Run from anywhere: python3 scripts/make_images.py
# Needs rsvg-convert (Debian: librsvg2-bin) only when the PNG files are to be renewed;
# the PNG files are kept in the repository, so building never needs this script.
import math
import pathlib
import shutil
import subprocess

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "images"

NAVY = "#0b2a4a"
BLUE = "#1f5f99"
SKY = "#5fa8e0"
PALE = "#d6e9f8"
GOLD = "#f2b632"


def curve_points(x0, y0, width, height, steps, f):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append(f"{x0 + t * width:.1f},{y0 - f(t) * height:.1f}")
    return " ".join(pts)


def side_picture():
    # 100 x 368: a deep blue column with a plotted curve, the unknown x and a few symbols.
    w, h = 100, 368
    wave = curve_points(6, 250, 88, 40, 60, lambda t: math.sin(t * 2.2 * math.pi) * math.exp(-1.2 * t))
    symbols = [("+", 18, 60, 20), ("=", 70, 96, 22), ("^", 26, 140, 18), ("(", 76, 170, 20),
               (")", 88, 170, 20), ("/", 20, 320, 20), ("*", 74, 344, 18)]
    sym = "\n".join(
        f'<text x="{x}" y="{y}" font-size="{s}" fill="{PALE}" fill-opacity="0.35" '
        f'font-family="DejaVu Sans" text-anchor="middle">{c}</text>'
        for c, x, y, s in symbols)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs>
  <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{NAVY}"/>
    <stop offset="0.6" stop-color="{BLUE}"/>
    <stop offset="1" stop-color="{SKY}"/>
  </linearGradient>
</defs>
<rect width="{w}" height="{h}" fill="url(#bg)"/>
<rect x="{w - 3}" width="3" height="{h}" fill="{GOLD}" fill-opacity="0.8"/>
{sym}
<line x1="6" y1="250" x2="94" y2="250" stroke="{PALE}" stroke-opacity="0.5" stroke-width="1"/>
<polyline points="{wave}" fill="none" stroke="{GOLD}" stroke-width="2.2" stroke-linejoin="round"/>
<text x="50" y="226" font-size="46" font-style="italic" font-family="DejaVu Serif" fill="#ffffff"
      text-anchor="middle">x</text>
<text x="50" y="36" font-size="15" font-weight="bold" font-family="DejaVu Sans" fill="#ffffff"
      text-anchor="middle" letter-spacing="1">Calvora</text>
</svg>
'''


def strip_picture():
    # 100 x 20: the foot of the side picture. The window stretches it down the rest of
    # the column, so it has the side picture's last colour from top to bottom.
    w, h = 100, 20
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<rect width="{w}" height="{h}" fill="{SKY}"/>
<rect x="{w - 3}" width="3" height="{h}" fill="{GOLD}" fill-opacity="0.8"/>
</svg>
'''


def logo():
    # 160 x 106: axes, a curve meeting the line y = c, and the product name.
    w, h = 160, 106
    curve = curve_points(20, 70, 120, 50, 80, lambda t: (t - 0.15) ** 2 * 1.3)
    # Where the curve meets the dashed line 34 pixels above its foot: 50 * 1.3 * (t - 0.15)^2 = 34.
    meet = 20 + 120 * (0.15 + math.sqrt(34 / 65))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<rect width="{w}" height="{h}" fill="#ffffff"/>
<line x1="14" y1="72" x2="146" y2="72" stroke="{NAVY}" stroke-width="1.5"/>
<line x1="26" y1="78" x2="26" y2="8" stroke="{NAVY}" stroke-width="1.5"/>
<line x1="20" y1="36" x2="146" y2="36" stroke="{SKY}" stroke-width="1.2" stroke-dasharray="4 3"/>
<polyline points="{curve}" fill="none" stroke="{BLUE}" stroke-width="3" stroke-linejoin="round"/>
<circle cx="{meet:.1f}" cy="36" r="4.5" fill="{GOLD}" stroke="{NAVY}" stroke-width="1"/>
<text x="80" y="98" font-size="20" font-weight="bold" font-family="DejaVu Sans" fill="{NAVY}"
      text-anchor="middle" letter-spacing="2">CALVORA</text>
</svg>
'''


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    pictures = {"side.svg": side_picture(), "strip.svg": strip_picture(), "logo.svg": logo()}
    for name, text in pictures.items():
        (OUT / name).write_text(text, encoding="utf-8")
    render = shutil.which("rsvg-convert")
    if render is None:
        print("rsvg-convert not found: SVG files written, PNG files left as they are")
        return
    for name in pictures:
        svg = OUT / name
        subprocess.run([render, "-o", str(svg.with_suffix(".png")), str(svg)], check=True)
    print("wrote", ", ".join(sorted(p.name for p in OUT.iterdir())))


if __name__ == "__main__":
    main()
