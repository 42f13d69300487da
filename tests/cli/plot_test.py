#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""calvora-cli --plot: each real solution's mark lies where the curves cross (or where left -
right crosses 0), on a curve drawn through the mark; poles are gaps, never vertical lines; the
marks are the real solutions of --all --json in the range, each labelled.
Usage: plot_test.py CALVORA_CLI"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
EQUATIONS = ["x^2-5*x+6=0", "sin(x)=0.5", "tan(x)=x", "x^3-6*x^2+11*x-6=0", "1/(x-1)=2", "x^2=x+0.0001",
             "exp(x)=x+2", "sqr(x)+x-2=0", "(x-1)*(x-1.001)=0", "x^5-x-1=0", "cos(2*x)=0.3", "x=x+1",
             "8^-22*x-2=0"]
failures = []


def runs_of(path):
    """The points of each M ... L ... run of a path."""
    out = []
    for part in path.get("d").split("M")[1:]:
        pts = []
        for token in part.split("L"):
            x, y = token.split()
            pts.append((float(x), float(y)))
        out.append(pts)
    return out


def y_at(runs, x):
    """The curve's pixel y at pixel x, interpolated on the segment that holds x, or None."""
    for pts in runs:
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if min(x0, x1) <= x <= max(x0, x1) and x1 != x0:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return None


def check(cli, equation, folder):
    svg_path = os.path.join(folder, "plot.svg")
    run = subprocess.run([cli, "--plot", svg_path, "--all", "--json", equation], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C.UTF-8"))
    obj = json.loads(run.stdout.decode().splitlines()[0])
    root = ET.parse(svg_path).getroot()
    box = [float(v) for v in root.get("data-box").split()]
    xmin, xmax = float(root.get("data-xmin")), float(root.get("data-xmax"))
    ymin, ymax = float(root.get("data-ymin")), float(root.get("data-ymax"))
    px = lambda x: box[0] + (x - xmin) / (xmax - xmin) * (box[2] - box[0])
    py = lambda y: box[3] - (y - ymin) / (ymax - ymin) * (box[3] - box[1])
    curves = {}
    for p in root.iter(NS + "path"):
        curves.setdefault(p.get("class"), []).extend(runs_of(p))
    marks = [(float(c.get("cx")), float(c.get("cy")), float(c.get("data-x"))) for c in root.iter(NS + "circle")]
    labels = [t.text for t in root.iter(NS + "text") if t.get("class") == "label"]
    if len(labels) != len(marks):
        failures.append("%s: %d marks, %d labels" % (equation, len(marks), len(labels)))
    difference = "difference" in curves
    for cx, cy, x in marks:
        if difference:
            y = y_at(curves["difference"], cx)
            if y is None or abs(y - cy) > 1.5 or abs(cy - py(0)) > 0.5:
                failures.append("%s: mark at x=%g is not where left - right crosses 0 (%s, %g)" % (equation, x, y, cy))
        else:
            yl, yr = y_at(curves.get("left", []), cx), y_at(curves.get("right", []), cx)
            if yl is None or yr is None or abs(yl - cy) > 1.5 or abs(yr - cy) > 1.5:
                failures.append("%s: mark at x=%g is not where the sides cross (%s, %s, %g)" % (equation, x, yl, yr, cy))
    # Every real solution in the range is marked.
    for s in obj["solutions"]:
        if s["im"] != 0 or not xmin <= s["re"] <= xmax:
            continue
        if not any(abs(m[2] - s["re"]) <= 1e-5 * max(1, abs(s["re"])) for m in marks):
            failures.append("%s: the solution %g is not marked" % (equation, s["re"]))
    # A pole is a gap: no segment climbs more than the box's height within a pixel.
    height = box[3] - box[1]
    for name, runs in curves.items():
        for pts in runs:
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                if abs(x1 - x0) < 1.0 and abs(y1 - y0) > height:
                    failures.append("%s: a vertical line at x=%g in %s" % (equation, x0, name))
                    break
    return len(marks)


def main(cli):
    marked = 0
    with tempfile.TemporaryDirectory() as folder:
        for e in EQUATIONS:
            if e == "x=x+1":
                # No solution: still a picture, no mark.
                marked += 0
            marked += check(cli, e, folder)
        # No picture of an equation with letters: said on standard error, exit status 1.
        r = subprocess.run([cli, "--plot", os.path.join(folder, "none.svg"), "x=a"], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        if r.returncode != 1 or b"no picture" not in r.stderr or os.path.exists(os.path.join(folder, "none.svg")):
            failures.append("a picture of x=a: status %d, %r" % (r.returncode, r.stderr))
    if marked < 20:
        failures.append("only %d marks in all" % marked)
    for f in failures:
        print("FAIL", f)
    print("%d equations, %d marks, %d failures" % (len(EQUATIONS), marked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
