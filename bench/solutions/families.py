#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Equations whose every solution is known, against `calvora-cli --all --json`.

Each family is built from chosen solutions (polynomials from their roots up to
degree 6, real and complex; rational equations; square roots with an extraneous
root; sin, cos, tan and exp with their families of period; equations without a
solution). The list the program prints for each equation is compared with the
known set:

  found every   each known solution (or periodic family) is in the list
  missed some   at least one is not
  non-solution  the list holds a value that the 50-digit judge of
                bench/verdict/truth.py does not confirm as a root (for a
                family: its first member, and one period on either side)

and whether the steps' own value, when its check holds, is among the listed
ones. Usage: families.py CALVORA_CLI [--seed N] [--per-family N] [--json] [--show] [--require-complete]
"""
import argparse
import json
import os
import random
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "verdict"))
import truth  # noqa: E402
from mpmath import mp, mpc, mpf  # noqa: E402

mp.dps = 50
PI = mp.pi


def number(q):
    """A rational with a finite decimal expansion as the equation writes it."""
    q = Fraction(q)
    text = ("%.12f" % float(q)).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def polynomial(roots, lead=1):
    """The coefficients (lowest first) of lead * prod(x - r) for Gaussian rationals r."""
    coeffs = [(Fraction(lead), Fraction(0))]
    for re, im in roots:
        nxt = [(Fraction(0), Fraction(0)) for _ in range(len(coeffs) + 1)]
        for k, (a, b) in enumerate(coeffs):
            # times x
            nxt[k + 1] = (nxt[k + 1][0] + a, nxt[k + 1][1] + b)
            # times -r
            nxt[k] = (nxt[k][0] - (a * re - b * im), nxt[k][1] - (a * im + b * re))
        coeffs = nxt
    assert all(b == 0 for _, b in coeffs), "conjugate pairs give real coefficients"
    return [a for a, _ in coeffs]


def polynomial_text(coeffs):
    terms = []
    for k in range(len(coeffs) - 1, -1, -1):
        c = coeffs[k]
        if c == 0:
            continue
        sign = "-" if c < 0 else "+"
        a = abs(c)
        body = number(a)
        if k >= 1:
            power = "x" if k == 1 else "x^%d" % k
            body = power if a == 1 else body + "*" + power
        terms.append((sign, body))
    text = "".join(("" if i == 0 and s == "+" else s) + b for i, (s, b) in enumerate(terms))
    return text + "=0"


def halves(rng, lo=-5, hi=5):
    return Fraction(rng.randint(2 * lo, 2 * hi), 2)


def make_families(rng, per):
    fam = {k: [] for k in ("polynomial, real roots", "polynomial, complex roots", "rational", "square root",
                           "sin, cos, tan", "exp", "no solution")}
    for _ in range(per):
        degree = rng.randint(2, 6)
        roots = [(halves(rng), Fraction(0)) for _ in range(degree)]
        fam["polynomial, real roots"].append((polynomial_text(polynomial(roots, rng.choice([1, 2]))),
                                              [complex(float(a), 0.0) for a, _ in roots], []))
    for _ in range(per):
        pairs = rng.randint(1, 3)
        roots = []
        for _ in range(pairs):
            a, b = halves(rng, -3, 3), Fraction(rng.randint(1, 6), 2)
            roots += [(a, b), (a, -b)]
        for _ in range(rng.randint(0, 6 - 2 * pairs)):
            roots.append((halves(rng), Fraction(0)))
        fam["polynomial, complex roots"].append((polynomial_text(polynomial(roots)),
                                                 [complex(float(a), float(b)) for a, b in roots], []))
    for _ in range(per):
        a, b, c = rng.randint(-5, 5), rng.randint(-5, 5), rng.randint(-4, 4)
        while b == a:
            b = rng.randint(-5, 5)
        if c in (0, 1):
            c = 2
        if rng.random() < 0.5:
            # (x-a)/(x-b) = c gives x = (a - c*b) / (1 - c)
            text = "(x-%s)/(x-%s)=%s" % (a, b, c)
            text = text.replace("--", "+")
            fam["rational"].append((text, [complex((a - c * b) / (1 - c), 0)], []))
        else:
            d = rng.randint(-5, 5)
            while d in (a, b):
                d = rng.randint(-5, 5)
            text = ("(x-%s)*(x-%s)/(x-%s)=0" % (a, b, d)).replace("--", "+")
            fam["rational"].append((text, sorted({complex(a, 0), complex(b, 0)}, key=lambda z: z.real), []))
    for _ in range(per):
        # sqr(x+a) = x+b: squaring gives x+a = (x+b)^2, whose roots only
        # partly satisfy the equation on the principal branch.
        a, b = rng.randint(-4, 6), rng.randint(-4, 4)
        text = ("sqr(x+%s)=x+%s" % (a, b)).replace("+-", "-")
        eq = truth.Equation(text)
        disc = mp.mpf(1 - 2 * b) ** 2 - 4 * (b * b - a)
        cands = [(-(2 * b - 1) + s * mp.sqrt(mpc(disc))) / 2 for s in (1, -1)]
        known = []
        for r in cands:
            if truth.judge(eq, mpc(r)) == truth.ROOT and all(abs(complex(r) - k) > 1e-9 for k in known):
                known.append(complex(r))
        fam["square root"].append((text, known, []))
    for _ in range(per):
        kind = rng.choice(["sin", "cos", "tan"])
        a = rng.choice([1, 2, 3, Fraction(1, 2)])
        b = rng.randint(-2, 2)
        c = Fraction(rng.randint(-9, 9), 10)
        arg = ("%s*x" % number(a) if a != 1 else "x") + (("+%d" % b if b > 0 else "%d" % b) if b else "")
        text = "%s(%s)=%s" % (kind, arg, number(c))
        af, cf = mpf(a.numerator) / a.denominator if isinstance(a, Fraction) else mpf(a), mpf(c.numerator) / c.denominator
        if kind == "sin":
            bases = [(mp.asin(cf) - b) / af, (PI - mp.asin(cf) - b) / af]
            period = 2 * PI / af
        elif kind == "cos":
            bases = [(mp.acos(cf) - b) / af, (-mp.acos(cf) - b) / af]
            period = 2 * PI / af
        else:
            bases = [(mp.atan(cf) - b) / af]
            period = PI / af
        families = []
        for base in bases:
            if not any(abs(((base - f[0]) / period) - mp.nint((base - f[0]) / period)) < 1e-9 for f in families):
                families.append((base, period))
        fam["sin, cos, tan"].append((text, [], [(complex(bb), complex(p)) for bb, p in families]))
    for _ in range(per):
        a = rng.choice([1, 2, -1, Fraction(1, 2)])
        c = Fraction(rng.choice([1, 2, 3, 5, -2, -1]), rng.choice([1, 2]))
        arg = "x" if a == 1 else ("-x" if a == -1 else "%s*x" % number(a))
        text = "exp(%s)=%s" % (arg, number(c))
        af = mpf(a.numerator) / a.denominator if isinstance(a, Fraction) else mpf(a)
        cf = mpf(c.numerator) / c.denominator
        base = mp.log(mpc(cf)) / af
        fam["exp"].append((text, [], [(complex(base), complex(2j * PI / af))]))
    for text in ["x=x+1", "exp(x)=0", "sqr(x)=-2", "sqr(x)+1=0", "x^2-x^2=1", "1/x=0", "2*x-2*x=5",
                 "sqr(x)=-1-x^2*0", "exp(2*x)=0", "x/x=2"][:max(per, 1)]:
        fam["no solution"].append((text, [], []))
    return fam


def covered(root, listed):
    for v, p in listed:
        if abs(v - root) <= 1e-6 * max(1.0, abs(root)):
            return True
        if p is not None and p != 0:
            q = (root - v) / p
            if abs(q - round(q.real)) * abs(p) <= 1e-6 * max(1.0, abs(root)):
                return True
    return False


def family_covered(base, period, listed):
    for v, p in listed:
        if p is None:
            continue
        if abs(abs(p) - abs(period)) > 1e-6 * abs(period):
            continue
        q = (base - v) / p
        if abs(q - round(q.real)) * abs(p) <= 1e-6 * max(1.0, abs(base)):
            return True
    return False


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seed", type=int, default=20270102)
    ap.add_argument("--per-family", type=int, default=40)
    ap.add_argument("--json", action="store_true", help="the counts as one JSON object")
    ap.add_argument("--show", action="store_true", help="print every equation that misses or lists a non-solution")
    ap.add_argument("--require-complete", action="store_true",
                    help="exit 1 unless every list is complete, holds no non-solution and holds the steps' value")
    args = ap.parse_args(argv)
    rng = random.Random(args.seed)
    fams = make_families(rng, args.per_family)
    order = [(name, item) for name, items in fams.items() for item in items]
    text = "".join(item[0] + "\n" for _, item in order)
    run = subprocess.run([args.cli, "--all", "--json"], input=text.encode(), stdout=subprocess.PIPE,
                         env=dict(os.environ, LC_ALL="C.UTF-8"))
    objects = [json.loads(line) for line in run.stdout.decode().splitlines() if line.strip()]
    if len(objects) != len(order):
        sys.stderr.write("families.py: %d equations, %d answers\n" % (len(order), len(objects)))
        return 2
    counts = {}
    problems = []
    for (name, (eq_text, roots, families)), o in zip(order, objects):
        c = counts.setdefault(name, {"equations": 0, "found every": 0, "missed some": 0, "non-solution": 0,
                                     "steps verified": 0, "steps listed": 0})
        c["equations"] += 1
        eq = truth.Equation(o["equation"])
        listed = []
        bad = []
        for s in o["solutions"]:
            v = complex(s["re"], s["im"])
            p = complex(s["period"]["re"], s["period"]["im"]) if "period" in s else None
            listed.append((v, p))
            members = [v] if p is None else [v, v + p, v - p]
            for m in members:
                if truth.judge(eq, mpc(m.real, m.imag)) != truth.ROOT:
                    bad.append(m)
        missed = [r for r in roots if not covered(r, listed)]
        missed += [complex(b) for b, p in families if not family_covered(b, p, listed)]
        if bad:
            c["non-solution"] += 1
        if missed:
            c["missed some"] += 1
        else:
            c["found every"] += 1
        if o.get("check") == "holds" and o.get("x") is not None:
            c["steps verified"] += 1
            x = complex(o["x"]["re"], o["x"]["im"])
            if covered(x, listed):
                c["steps listed"] += 1
        if bad or missed:
            problems.append((eq_text, missed, bad))
    if args.json:
        print(json.dumps(counts, sort_keys=True))
    else:
        print("%-28s %9s %12s %12s %13s %15s" % ("family", "equations", "found every", "missed some",
                                                  "non-solution", "steps listed"))
        for name, c in counts.items():
            print("%-28s %9d %12d %12d %13d %9d of %d" % (name, c["equations"], c["found every"], c["missed some"],
                                                         c["non-solution"], c["steps listed"], c["steps verified"]))
    if args.show or args.require_complete:
        for eq_text, missed, bad in problems:
            print("%s\tmissed %s\tnon-solutions %s" % (eq_text, missed, bad))
    if args.require_complete:
        unlisted = sum(c["steps verified"] - c["steps listed"] for c in counts.values())
        if problems or unlisted:
            print("FAIL: %d equations with a missed solution or a non-solution, %d steps' values unlisted"
                  % (len(problems), unlisted))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
