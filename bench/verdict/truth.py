#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""An independent high-precision judge of the solver's answers.

Notes
-----
Reads the JSON lines that `calvora-cli --json` prints (one object per
equation) and decides, at 50 significant digits with mpmath, what is true
about the final value "x" and about every entry of "solutions":

  root       a true root lies within 1e-6 * |x| of x (for x = 0: f(0) is
             zero to 40 digits of the size of the equation's terms)
  not a root f is defined at x and no such root was confirmed
  undefined  f cannot be evaluated at x (division by an exact 0, log of an
             exact 0, 0 to a power with non-positive real part, a pole of
             atn or aht)

where f = left - right. Nothing is taken from the engine: the equation
text is read anew, by the rules below.

Finding and confirming a root near x: mpmath's findroot from x by the
secant method (second point 1e-10 * x above, then below), Muller's method,
the Anderson-Bjorck method where the real f changes sign within the
distance, a damped Newton method of this file (the step halved until |f|
falls; it reaches a root that lies on a branch cut) and the modified Newton
method (multiple roots). A point reached within the distance is a root when
  - f there is zero to 30 digits of the largest term and what is left is
    rounding (64 more bits change it; x-x=-x^x has terms of size |x| where
    f = x^x is tiny, yet never 0), or
  - the Newton step from it is below 1e-20 of its size and differences of
    1e-3 of the step on either side agree to 2.5e-4: f bends little over
    the step, so a root lies within about it (Kantorovich). So a root that
    50 digits cannot write apart from x (x+100=4.66^x at -100 + 1e-67), and
    one on a cut, reached from the side where f is continuous up to it; a 0
    far out (exp(x) towards -inf) bends as much as it falls, or
  - that step is that small, f has fallen to 1e-20 of both the terms where
    the iteration began and the largest number in the equation, and the
    damped Newton steps from it shrink (a multiple root, where findroot
    only creeps on, or a branch point, ahs(w) at w = i).
f is left minus right, each side summed on its own in its order.
It is checked with every argument of Log and sqr whose imaginary part is
below 1e-35 of its real part taken as on the cut (the positive real axis,
where both take the upper side's values): an iteration that tends to the
cut from below, where f tends to 0 without being 0 on the cut (sqr(x)=-1
near x = 1), finds no root that way.

The summary:
  1. check (holds / fails / undefined) against truth (root / not a root /
     undefined), counts; objects with x but no check are counted apart, and
     so are equations with a named constant ("symbolic"), equations that do
     not read ("unreadable"), values whose evaluation leaves the range this
     judge handles ("out of range") and objects that ran out of time.
  2. every numerical solution judged; each that is not a true root is
     listed.
  3. the objects that end without an accepted value (code != 0 with x in the
     equation, code 0 with a last line other than "x=number", or a check
     that fails or is undefined): whether a numerical solution was given,
     and when not, whether findroot from the start points x, 0, 1, -1, 2,
     -2, 0.5, 10, -10, 100, i, -i, 1+i, 1-i, -1+i, -1-i reaches a true root
     ("missed", listed). From each start point findroot's secant method
     runs 30 steps at 15 digits; a point where f has come within 1e-3 of
     its terms is polished (secant, damped Newton, modified Newton) and
     confirmed at 50 digits as above. Only if no start point gives a root
     that way are the other points reached polished too (secant and
     modified Newton). A missed case is listed with the root found.

Limits: the search is a search. "not-found" means no start point led to a
root, not that there is none; a root behind an astronomically steep rise
(asn(363^4+x)^x=619.587 near x = -363^4, f about exp(1.9e11)) is out of the
methods' reach, so such an x counts as not a root. Values whose evaluation
needs arguments above 2^4096 for exp or the trigonometric and hyperbolic
functions are "out of range". Each equation has a time cap (SIGALRM; what
is left when it rings counts as "timed out"), which under load can ring for
an equation that finishes in time on an idle machine.

Usage:
  calvora-cli --json < equations.txt | bench/verdict/truth.py
  ... | truth.py --json-summary          the summary as one JSON object
  ... | truth.py --list accepted-nonroot one equation a line, with x
  options: --time-cap SECONDS (per equation, default 3; 0 for none),
           --jobs N (processes; default one per processor, used from 64
           objects on)
Classes for --list: the nine cells as CHECK-TRUTH (holds-root, holds-nonroot,
holds-undefined, fails-root, ..., undefined-undefined); accepted-nonroot and
accepted-undefined (holds-...); refused-root (fails-root and
undefined-root); unchecked (x with no check); symbolic; unreadable; error
(the judge itself failed: counted and reported, never hidden); out-of-range;
timed-out; numerical-root; bad-numerical; given-numerical; missed;
not-found. The JSON summary lists the fault classes (accepted-nonroot,
accepted-undefined, refused-root, bad-numerical, missed, timed-out, error)
under "lists", each entry {"equation", "x"}.
Exit status: 0, or 2 for input that is not such JSON lines (or a bad option).

The language, as the solver reads it:
  - numbers: digits with an optional point (".5" and "5." too), then an
    optional e or E, sign and digits, the digits possibly none ("2e" is 2,
    and "2e-x" does not read: the "e-" belongs to the number). The decimal
    text is taken exactly.
  - x is the unknown; any other single lowercase letter is a named constant;
    three lowercase letters in a row must be one of sin cos tan sqr exp log
    lgt asn acs atn hsn hcs htn ahs ahc aht and be followed by '('.
  - sum < product < power < function call < operand; a^b^c = (a^b)^c.
  - a run of signs negates, by the parity of its minuses: at the start,
    after '(', '=', '+' or '-' the following product term; after * or / the
    following power chain; after ^ only the following operand (so
    2^-x^2 = (2^(-x))^2). No implied multiplication.
  - Log z = ln|z| + i arg z with arg in [0, 2 pi); sqr z has a non-negative
    imaginary part; a^b = exp(b Log a), 0^b = 0 for Re b > 0 and undefined
    otherwise; lgt = Log / ln 10; acs z = -i Log(z + sqr(z^2 - 1)),
    ahc z = Log(z - sqr(z^2 - 1)), ahs z = Log(z + sqr(z^2 + 1)),
    asn z = -i Log(sqr(1 - z^2) + i z), atn z = -i/2 Log((1 + iz)/(1 - iz)),
    aht z = Log((1 + z)/(1 - z))/2; the rest are the ordinary functions. On
    the real line, where these give real values, the judge uses mpmath's
    real functions with the same branches (asn z = 2 pi + asin z and
    atn z = pi + atan z for z < 0, ahc z = -acosh z for z >= 1).
"""

import argparse
import json
import os
import re
import signal
import sys

from mpmath import mp, mpc, mpf

DIGITS = 50
SEARCH_DIGITS = 15
FUNCTION_NAMES = frozenset("sin cos tan sqr exp log lgt asn acs atn hsn hcs htn ahs ahc aht".split())
# Arguments of exp and the trigonometric and hyperbolic functions above 2^4096
# are out of range: their reduction alone would need thousands of digits.
MAGNITUDE_CAP = 4096
START_POINTS = [0, 1, -1, 2, -2, 0.5, 10, -10, 100, 1j, -1j, 1 + 1j, 1 - 1j, -1 + 1j, -1 - 1j]

ROOT, NONROOT, UNDEFINED = "root", "nonroot", "undefined"
OUT_OF_RANGE, TIMED_OUT = "out-of-range", "timed-out"
CHECKS = ("holds", "fails", "undefined")
TRUTHS = (ROOT, NONROOT, UNDEFINED)


class Undefined(Exception):
    """The equation has no value at this x."""


class OutOfRange(Exception):
    """The value is beyond what this judge evaluates."""


class Unreadable(Exception):
    """The equation text does not read in the solver's language."""


class TimedOut(BaseException):
    """The time for one equation has run out (a BaseException, so that no
    `except Exception` on the way swallows it)."""


# ---------------------------------------------------------------- reading

NUMBER = re.compile(r"(\d+\.?\d*|\.\d+)(?:[eE]([+-]?)(\d*))?")
LETTERS = re.compile(r"[a-z]+")


def tokens_of(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c.isdigit() or c == ".":
            m = NUMBER.match(text, i)
            if m is None:
                raise Unreadable("a point without digits")
            mantissa = m.group(1) if m.group(1)[0] != "." else "0" + m.group(1)  # mpmath does not read ".0"
            digits = mantissa + ("e" + m.group(2) + m.group(3) if m.group(3) else "")
            out.append(("num", digits))
            i = m.end()
        elif "a" <= c <= "z":
            run = LETTERS.match(text, i).group(0)
            j = i + len(run)
            if len(run) == 1:
                out.append(("x",) if run == "x" else ("const", run))
            elif len(run) == 3 and run in FUNCTION_NAMES and j < n and text[j] == "(":
                out.append(("fn", run))
            else:
                raise Unreadable("letters %r" % run)
            i = j
        elif c in "+-*/^=()":
            out.append((c,))
            i += 1
        else:
            raise Unreadable("character %r" % c)
    return out


class Parser:
    def __init__(self, tokens):
        self.t = tokens
        self.i = 0

    def peek(self):
        return self.t[self.i][0] if self.i < len(self.t) else None

    def take(self):
        tok = self.t[self.i]
        self.i += 1
        return tok

    def signs(self):
        negative = False
        while self.peek() in ("+", "-"):
            negative ^= self.take()[0] == "-"
        return negative

    def sum(self):
        # A list of (sign, term); a term's own sign run negates its product.
        terms = [("+", self.signed_term())]
        while self.peek() in ("+", "-"):
            op = self.take()[0]
            terms.append((op, self.signed_term()))
        return ("sum", terms)

    def signed_term(self):
        negative = self.signs()
        node = self.product()
        return ("neg", node) if negative else node

    def product(self):
        node = self.power()
        while self.peek() in ("*", "/"):
            op = self.take()[0]
            negative = self.signs()
            right = self.power()
            node = (op, node, ("neg", right) if negative else right)
        return node

    def power(self):
        node = self.operand()
        while self.peek() == "^":
            self.take()
            negative = self.signs()
            right = self.operand()
            node = ("^", node, ("neg", right) if negative else right)
        return node

    def operand(self):
        kind = self.peek()
        if kind is None:
            raise Unreadable("the text ends where an operand belongs")
        tok = self.take()
        if kind in ("num", "x", "const"):
            return tok
        if kind == "fn":
            self.expect("(")
            inner = self.sum()
            self.expect(")")
            return ("fn", tok[1], inner)
        if kind == "(":
            inner = self.sum()
            self.expect(")")
            return inner
        raise Unreadable("%r where an operand belongs" % kind)

    def expect(self, kind):
        if self.peek() != kind:
            raise Unreadable("%r expected" % kind)
        self.take()


def letter_x_in(text):
    """Whether the unknown x stands in the text (not as part of a name)."""
    return any(m.group(0) == "x" for m in LETTERS.finditer(text))


class Equation:
    """An equation read from its text; f(x) = left - right."""

    def __init__(self, text):
        text = "".join(ch for ch in text if 33 <= ord(ch) <= 127)
        self.text = text
        tokens = tokens_of(text)
        self.constants = sorted({t[1] for t in tokens if t[0] == "const"})
        # The size of the largest number written in the equation, at least 1.
        self.number_size = max([mpf(1)] + [abs(mpf(t[1])) for t in tokens if t[0] == "num"])
        self.has_x = any(t[0] == "x" for t in tokens)
        p = Parser(tokens)
        left = p.sum()
        p.expect("=")
        right = p.sum()
        if p.peek() is not None:
            raise Unreadable("%r after the right side" % p.peek())
        # The top-level terms of each side: their sizes are the scale
        # against which a residual is small.
        self.sides = [[(s == "+", compile_mp(n)) for s, n in side[1]] for side in (left, right)]

    def fT(self, x):
        """f(x) and the largest size among the terms. Each side is summed
        on its own, in its order, then right is taken from left: summing all
        the terms at once would let x-x on one side swallow a small value on
        the other (-x^x=x-x)."""
        size = mpf(0)
        values = []
        for side in self.sides:
            total = None
            for plus, g in side:
                v = g(x)
                a = abs(v)
                if a > size:
                    size = a
                if total is None:
                    total = v if plus else -v
                else:
                    total = total + v if plus else total - v
            values.append(total)
        return values[0] - values[1], size

    def f(self, x):
        return self.fT(x)[0]


# ---------------------------------------------------------------- the functions

I = mpc(0, 1)


def canon(z):
    if type(z) is mpc and z.imag == 0:
        return z.real
    return z


# Both cuts of this language, Log's and sqr's, lie on the positive real axis,
# and the values on it are those of the upper side (arg 0, the root with
# imaginary part 0). An iteration can come as near as it likes to the cut
# from below, where f may tend to 0 without being 0 on the cut itself. So a
# root is confirmed with every argument of Log and sqr whose imaginary part is
# below this fraction of its real part taken as on the cut: the candidate
# then counts only when f is also small where the cut's own values hold.
SNAP = mpf("1e-35")
snapping = False


def on_cut(z):
    """z, or its real part when `snapping` and z is that close to the real axis."""
    z = canon(z)
    if snapping and type(z) is mpc and abs(z.imag) <= SNAP * abs(z.real):
        return z.real
    return z


class CutValues:
    """Evaluations within take arguments of Log and sqr next to the real axis as on it."""

    def __enter__(self):
        global snapping
        self.before, snapping = snapping, True

    def __exit__(self, *exc):
        global snapping
        snapping = self.before
        return False


def guard(z):
    if z != 0 and mp.mag(z) > MAGNITUDE_CAP:
        raise OutOfRange("argument of size 2^%d" % mp.mag(z))
    return z


# mpmath's complex logarithm (also inside its complex powers) works at a
# precision that grows with how far below 1 the squares of the parts are, and
# with how far apart in size the parts are: for 1e-300000000 it asks for
# gigabytes. The two helpers keep the numbers that reach it near 1 in size.

def tame(z):
    """z with its smaller part raised to prec + 64 bits below the larger,
    when it is further below: the same number at the working precision, on
    the same side of either axis."""
    re_, im_ = z.real, z.imag
    if re_ == 0 or im_ == 0:
        return z
    mr, mi = mp.mag(re_), mp.mag(im_)
    limit = mp.prec + 64
    if mr - mi > limit:
        return mpc(re_, mp.ldexp(mp.sign(im_), mr - limit))
    if mi - mr > limit:
        return mpc(mp.ldexp(mp.sign(re_), mi - limit), im_)
    return z


def scaled(z):
    """(u, e) with z = u * 2^e exactly and |u| near 1."""
    e = int(mp.mag(z))
    return mpc(mp.ldexp(z.real, -e), mp.ldexp(z.imag, -e)), e


def log_(z):
    z = on_cut(z)
    if type(z) is mpf:
        if z > 0:
            return mp.log(z)
        if z == 0:
            raise Undefined("log(0)")
        return mpc(mp.log(-z), mp.pi)
    unit, e = scaled(tame(z))
    w = mp.log(unit)
    if e:
        w += e * mp.ln2
    if w.imag < 0:
        w += 2 * mp.pi * I
    return w


def sqr_(z):
    z = on_cut(z)
    if type(z) is mpf:
        return mp.sqrt(z) if z >= 0 else mpc(0, mp.sqrt(-z))
    s = mp.sqrt(z)
    return -s if s.imag < 0 else s


def exp_(z):
    return mp.exp(guard(z))


def pow_(a, b):
    a = canon(a)
    b = canon(b)
    if a == 0:
        if (b if type(b) is mpf else b.real) > 0:
            return mpf(0)
        raise Undefined("0^b with Re(b) <= 0")
    if type(b) is mpf and mp.isint(b) and abs(b) <= 1000000:
        n = int(b)
        if type(a) is mpf:
            return a ** n
        unit, e = scaled(tame(a))
        p = unit ** n
        return mpc(mp.ldexp(p.real, e * n), mp.ldexp(p.imag, e * n))
    return exp_(b * log_(a))


def divide(n, d):
    if d == 0:
        raise Undefined("division by 0")
    return n / d


def tan_(z):
    try:
        return mp.tan(guard(z))
    except ZeroDivisionError:
        raise Undefined("pole of tan")


def htn_(z):
    try:
        return mp.tanh(guard(z))
    except ZeroDivisionError:
        raise Undefined("pole of htn")


def lgt_(z):
    return log_(z) / mp.ln10


def asn_(z):
    z = canon(z)
    if type(z) is mpf and -1 <= z <= 1:
        r = mp.asin(z)
        return r if z >= 0 else r + 2 * mp.pi
    return -I * log_(sqr_(1 - z * z) + I * z)


def acs_(z):
    z = canon(z)
    if type(z) is mpf and -1 <= z <= 1:
        return mp.acos(z)
    return -I * log_(z + sqr_(z * z - 1))


def atn_(z):
    z = canon(z)
    if type(z) is mpf:
        r = mp.atan(z)
        return r if z >= 0 else r + mp.pi
    return (-I / 2) * log_(divide(1 + I * z, 1 - I * z))


def ahs_(z):
    z = canon(z)
    if type(z) is mpf:
        return mp.asinh(z)
    return log_(z + sqr_(z * z + 1))


def ahc_(z):
    z = canon(z)
    if type(z) is mpf and z >= 1:
        return -mp.acosh(z)
    return log_(z - sqr_(z * z - 1))


def aht_(z):
    z = canon(z)
    if type(z) is mpf and -1 < z < 1:
        return mp.atanh(z)
    return log_(divide(1 + z, 1 - z)) / 2


MP_FUNCTIONS = {
    "sin": lambda z: mp.sin(guard(z)),
    "cos": lambda z: mp.cos(guard(z)),
    "tan": tan_,
    "sqr": sqr_,
    "exp": exp_,
    "log": log_,
    "lgt": lgt_,
    "asn": asn_,
    "acs": acs_,
    "atn": atn_,
    "hsn": lambda z: mp.sinh(guard(z)),
    "hcs": lambda z: mp.cosh(guard(z)),
    "htn": htn_,
    "ahs": ahs_,
    "ahc": ahc_,
    "aht": aht_,
}


def compile_mp(node):
    """A closure x -> value of the node, at mpmath's working precision."""
    kind = node[0]
    if kind == "num":
        c = mpf(node[1])
        return lambda x: c
    if kind == "x":
        return lambda x: x
    if kind == "const":
        # Only symbolic equations have these, and they are not evaluated.
        name = node[1]

        def constant(x):
            raise Unreadable("named constant %s" % name)

        return constant
    if kind == "neg":
        a = compile_mp(node[1])
        return lambda x: -a(x)
    if kind == "sum":
        parts = [(s == "+", compile_mp(n)) for s, n in node[1]]
        first = parts[0][1]
        rest = parts[1:]
        if not rest:
            return first

        def total(x):
            v = first(x)
            for plus, g in rest:
                v = v + g(x) if plus else v - g(x)
            return v

        return total
    if kind == "fn":
        g = MP_FUNCTIONS[node[1]]
        a = compile_mp(node[2])
        return lambda x: g(a(x))
    a = compile_mp(node[1])
    b = compile_mp(node[2])
    if kind == "*":
        return lambda x: a(x) * b(x)
    if kind == "/":
        return lambda x: divide(a(x), b(x))
    return lambda x: pow_(a(x), b(x))


# ---------------------------------------------------------------- judging

# MemoryError too: mpmath asks for it when two parts differ in size by
# astronomically many bits.
EVALUATION_ERRORS = (Undefined, OutOfRange, ZeroDivisionError, OverflowError, ValueError, ArithmeticError, MemoryError)


def value_of(pair):
    re_, im_ = mpf(pair["re"]), mpf(pair["im"])
    return re_ if im_ == 0 else mpc(re_, im_)


def tiny(v, scale, factor):
    return v == 0 or abs(v) <= factor * scale


def is_rounding(eq, x, fx):
    """Whether f(x) = fx is rounding: 0, or changed by evaluating with 64
    more bits. A value that stays is the true one, though small."""
    if fx == 0:
        return True
    try:
        with mp.extraprec(64):
            fine = eq.f(x)
    except EVALUATION_ERRORS:
        return False
    return abs(fine - fx) >= mpf("1e-3") * abs(fx)


def confirmed(eq, xs, scale):
    """Whether xs is, at the working precision, a root of f; `scale` is the
    size of the terms where the iteration that reached xs started."""
    with CutValues():
        return confirmed_here(eq, xs, scale)


def confirmed_here(eq, xs, scale):
    try:
        fs, ts = eq.fT(xs)
    except EVALUATION_ERRORS:
        return False
    if not mp.isfinite(abs(fs)):
        return False
    # A simple root: f is zero to 30 digits of its terms, and what is left
    # is rounding (a size of the terms can mislead: x-x=-x^x has terms of
    # size |x| while f = x^x, far smaller yet never 0).
    if tiny(fs, ts, mpf("1e-30")) and is_rounding(eq, xs, fs):
        return True
    if xs == 0:
        return False
    # Otherwise the Newton step: below 1e-20 of |xs|, with f' from
    # differences 1e-3 of the step long on either side, worked out with 64
    # bits more so that such short differences can be written.
    with mp.extraprec(64):
        try:
            fs = eq.f(xs)
        except EVALUATION_ERRORS:
            return False
        if fs == 0:
            return True
        # The differences' length follows the step they give, until the two
        # agree within a factor 2 (at least 2^16 units of the last place:
        # the shortest difference that still says something).
        shortest = abs(xs) * mp.ldexp(1, 16 - mp.prec)
        h = max(abs(xs) * mp.ldexp(1, -(mp.prec // 2)), shortest)
        for _ in range(8):
            try:
                forward = (eq.f(xs + h) - fs) / h
                backward = (fs - eq.f(xs - h)) / h
            except EVALUATION_ERRORS:
                return False
            d = (forward + backward) / 2
            if d == 0:
                return False
            wanted = max(abs(fs / d) * mpf("1e-3"), shortest)
            if wanted <= 2 * h and h <= 2 * wanted:
                break
            h = wanted
        else:
            return False
        if abs(fs / d) > mpf("1e-20") * abs(xs):
            return False
        # The two differences agree: f bends little over the step (its
        # f f''/f'^2 is below 1/4), so a simple root lies within about the
        # step (Kantorovich). This is the case of a root that 50 digits
        # cannot write apart from xs (x+100=4.66^x at -100 + 1e-67), of one
        # next to a branch point, and of one on a cut, reached from the
        # side where f is continuous up to it. A 0 far out (exp(x) towards
        # -inf, x^x along a ray) bends as much as it falls: f f''/f'^2 = 1.
        if abs(forward - backward) <= mpf("2.5e-4") * abs(d):
            return True
        # A multiple root, where f is as small as its terms (x^2 near 0) and
        # findroot only creeps on: f has fallen far below the terms where
        # the iteration began, and is small beside the equation's numbers
        # too (a steep f, sinh of a huge argument, falls by many orders of
        # magnitude within a step and stays huge).
        if abs(fs) > mpf("1e-20") * min(max(scale, ts), eq.number_size):
            return False
        # And the damped Newton steps from xs shrink, as they do towards a
        # root of small multiplicity (by (m-1)/m a step) or at a branch
        # point (ahs(w) at w = i, f like a square root: the full step
        # overshoots, half of it lands), where towards a 0 far out they
        # stay the same.
        # (An iteration that stops, finding no step that lowers |f|, shows
        # nothing: x + step may not even differ from x.)
        steps = []
        try:
            for xn, size in DampedNewton(mp, eq.f, [xs], step=abs(fs / d)):
                steps.append(size)
                if eq.f(xn) == 0:
                    return True
                if len(steps) == 6:
                    break
        except EVALUATION_ERRORS:
            return False
        # The largest of the last three steps below 3/4 of the largest of
        # the three before: at a branch point the steps go in threes (short,
        # over the point and back, half), shrinking by orders of magnitude
        # from three to three.
        return len(steps) == 6 and max(steps[3:]) <= mpf("0.75") * max(steps[:3])


def newton_step(eq, x, fx, distance):
    """-f/f' at x, f' from a forward difference 1e-3 of `distance` (the
    distance to the root, about) long, or None."""
    h = max(distance * mpf("1e-3"), abs(x) * mp.ldexp(1, 16 - mp.prec))
    if h == 0:
        return None
    try:
        d = (eq.f(x + h) - fx) / h
    except EVALUATION_ERRORS:
        return None
    return None if d == 0 else -fx / d


class DampedNewton:
    """A findroot solver: Newton's method whose step is halved until |f|
    falls. It reaches the roots that lie on a branch cut, approached from
    the side where f is continuous up to the cut, where a full step, the
    secant method or Muller's method keeps landing across the cut."""

    maxsteps = 100

    def __init__(self, ctx, f, x0, **kwargs):
        self.ctx = ctx
        self.f = f
        self.x0 = x0[0]
        # The size of a step known to suit x0, if any: the first difference
        # is then fitted to it.
        self.last = kwargs.get("step")

    def __iter__(self):
        ctx, f, x = self.ctx, self.f, self.x0
        fx = f(x)
        last = self.last
        while fx != 0:
            # One-sided differences with a step far below the distance to
            # the root (about the last step), so that each stays on its side
            # of a cut near x: forward first, then backward.
            h = (abs(x) if x != 0 else 1) * ctx.ldexp(1, -(ctx.prec // 2))
            if last is not None:
                h = min(h, last * ctx.ldexp(1, -20))
            better = None
            for side in (h, -h):
                d = (f(x + side) - fx) / side
                if d != 0:
                    better = self.descend(x, fx, -fx / d)
                    if better is not None:
                        break
            if better is None:
                return
            xn, fn = better
            last = abs(xn - x)
            yield xn, last
            x, fx = xn, fn

    def descend(self, x, fx, step):
        """x + step, the step halved until |f| falls there (None if it will not)."""
        for _ in range(40):
            xn = x + step
            try:
                fn = self.f(xn)
            except EVALUATION_ERRORS:
                fn = None
            if fn is not None and abs(fn) < abs(fx):
                return xn, fn
            step /= 2
        return None


def attempts(eq, x, radius):
    """Points that findroot reaches from x, by several of its solvers."""
    step = x * mpf("1e-10")
    tol = mpf(10) ** (-2 * DIGITS)
    yield lambda: mp.findroot(eq.f, [x, x + step], solver="secant", tol=tol, maxsteps=80, verify=False)
    yield lambda: mp.findroot(eq.f, [x, x - step], solver="secant", tol=tol, maxsteps=80, verify=False)
    yield lambda: mp.findroot(eq.f, [x, x + step, x - step], solver="muller", tol=tol, maxsteps=60, verify=False)
    if type(x) is mpf:
        lo, hi = x - radius, x + radius
        try:
            flo, fhi = canon(eq.f(lo)), canon(eq.f(hi))
        except EVALUATION_ERRORS:
            flo = fhi = None
        if type(flo) is mpf and type(fhi) is mpf and flo * fhi < 0:
            yield lambda: mp.findroot(eq.f, (lo, hi), solver="anderson", tol=tol, maxsteps=200, verify=False)
    # Its end within 1e-40 of the root, not at the working precision's
    # limit: a root on a cut must not be left for the far side by rounding.
    yield lambda: mp.findroot(eq.f, x, solver=DampedNewton, tol=mpf("1e-40"), maxsteps=200, verify=False)
    yield lambda: mp.findroot(eq.f, x, solver="mnewton", tol=tol, maxsteps=40, verify=False)


def judge(eq, x):
    """root / nonroot / undefined / out-of-range for the value x (exact)."""
    try:
        f0, t0 = eq.fT(x)
    except Undefined:
        return UNDEFINED
    except EVALUATION_ERRORS:
        return OUT_OF_RANGE
    if not mp.isfinite(abs(f0)):
        return OUT_OF_RANGE
    if x == 0:
        return ROOT if tiny(f0, t0, mpf("1e-40")) else NONROOT
    if tiny(f0, t0, mpf("1e-40")) and is_rounding(eq, x, f0):
        return ROOT
    radius = mpf("1e-6") * abs(x)
    tries = attempts(eq, x, radius)
    while True:
        attempt = next(tries, None)
        if attempt is None:
            return NONROOT
        try:
            xs = attempt()
        except EVALUATION_ERRORS:
            continue
        if abs(xs - x) <= radius and confirmed(eq, xs, t0):
            return ROOT


def polish(eq, x, near=True):
    """A root of f confirmed at the working precision near x, or None. With
    `near` unset (f is not small at x), the damped Newton method, which is
    for a root on a cut next to x and creeps where f is far from 0, is left
    out."""
    try:
        f0, t0 = eq.fT(x)
    except EVALUATION_ERRORS:
        return None
    if f0 == 0:
        return x
    tol = mpf(10) ** (-2 * DIGITS)
    step = x * mpf("1e-10") if x != 0 else mpf("1e-30")
    solvers = [("secant", [x, x + step], 200, tol), ("mnewton", x, 40, tol)]
    if near:
        solvers.insert(1, (DampedNewton, x, 200, mpf("1e-40")))
    for solver, points, steps, tolerance in solvers:
        try:
            xs = mp.findroot(eq.f, points, solver=solver, tol=tolerance, maxsteps=steps, verify=False)
        except EVALUATION_ERRORS:
            continue
        if confirmed(eq, xs, t0):
            return xs
        if abs(xs) < mpf("1e-30") and confirmed(eq, mpf(0), t0):
            return mpf(0)
    return None


def search(eq, x):
    """Where findroot from the start points reaches a true root: the root, or None.

    From each start point: findroot's secant method at 15 digits (its second
    point a quarter further, 30 steps). A point where f has come near zero
    is polished at 50 digits and confirmed. Only when no start point gives a
    root that way are the other points reached polished as well: the secant
    method anew with 200 steps, then the modified Newton method, go on past
    the flat stretches and multiple roots where the first run stalled. Most
    equations with a root end in the first round, which is cheap."""
    starts = ([x] if x is not None else []) + [mp.mpmathify(s) for s in START_POINTS]
    stalled = []
    for s in starts:
        try:
            with mp.workdps(SEARCH_DIGITS):
                landed = mp.findroot(eq.f, s, solver="secant", maxsteps=30, verify=False)
                fl, tl = eq.fT(landed)
        except EVALUATION_ERRORS:
            continue
        if tiny(fl, tl, mpf("1e-3")):
            root = polish(eq, landed)
            if root is not None:
                return root
        else:
            stalled.append(landed)
    for landed in stalled:
        root = polish(eq, landed, near=False)
        if root is not None:
            return root
    return None


# ---------------------------------------------------------------- one object

FINAL_NUMBER = r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?"
FINAL_LINE = re.compile(
    r"x=\(?(?:{n}|{n}\*sqr\(-1\)|{n}[+-]{u}\*sqr\(-1\))\)?".format(
        n=FINAL_NUMBER, u=r"(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?"
    )
)


class Malformed(Exception):
    pass


def number_pair(v, where):
    if not isinstance(v, dict):
        raise Malformed("%s is not an object" % where)
    for part in ("re", "im"):
        if isinstance(v.get(part), bool) or not isinstance(v.get(part), (int, float)):
            raise Malformed("%s.%s is not a number" % (where, part))
    return {"re": float(v["re"]), "im": float(v["im"])}


def read_object(line):
    try:
        o = json.loads(line)
    except ValueError as e:
        raise Malformed("not JSON: %s" % e)
    if not isinstance(o, dict):
        raise Malformed("not a JSON object")
    if not isinstance(o.get("equation"), str):
        raise Malformed('"equation" is not a text')
    if isinstance(o.get("code"), bool) or not isinstance(o.get("code"), int):
        raise Malformed('"code" is not an integer')
    lines = o.get("lines")
    if not isinstance(lines, list) or not all(isinstance(s, str) for s in lines):
        raise Malformed('"lines" is not a list of texts')
    x = o.get("x")
    x = None if x is None else number_pair(x, '"x"')
    if "check" in o:
        check = o["check"]
    elif "verified" in o:  # builds from before the three-way check
        check = {True: "holds", False: "fails", None: None}.get(o["verified"], "?")
    else:
        check = None
    if check is not None and check not in CHECKS:
        raise Malformed('"check" is %r' % (check,))
    solutions = o.get("solutions") or []
    if not isinstance(solutions, list):
        raise Malformed('"solutions" is not a list')
    sols = []
    for k, s in enumerate(solutions):
        pair = number_pair(s, '"solutions"[%d]' % k)
        found = s.get("found")
        if found not in ("steps", "branch", "numerical"):
            raise Malformed('"solutions"[%d].found is %r' % (k, found))
        pair["found"] = found
        sols.append(pair)
    return {"equation": o["equation"], "code": o["code"], "lines": lines, "x": x, "check": check, "solutions": sols}


def unaccepted(o, has_x):
    if o["code"] != 0:
        return has_x
    last = o["lines"][-1].strip() if o["lines"] else ""
    if not FINAL_LINE.fullmatch(last):
        return True
    return o["check"] in ("fails", "undefined")


class Alarm:
    """The per-equation time cap (SIGALRM, so single-threaded per process)."""

    def __init__(self, seconds):
        self.seconds = seconds

    def __enter__(self):
        if self.seconds > 0:
            signal.signal(signal.SIGALRM, self.ring)
            signal.setitimer(signal.ITIMER_REAL, self.seconds)
        return self

    def __exit__(self, *exc):
        if self.seconds > 0:
            signal.setitimer(signal.ITIMER_REAL, 0)
        return False

    @staticmethod
    def ring(signum, frame):
        raise TimedOut()


def examine(o, cap):
    """The judge's findings for one object, as plain data."""
    mp.dps = DIGITS
    r = {
        "equation": o["equation"],
        "code": o["code"],
        "x": o["x"],
        "check": o["check"],
        "kind": "plain",
        "truth": None,
        "solutions": [dict(s, truth=None) for s in o["solutions"]],
        "unaccepted": None,
    }
    has_x = letter_x_in(o["equation"])
    try:
        eq = Equation(o["equation"])
    except (Unreadable, RecursionError):
        eq = None
        r["kind"] = "unreadable"
    if eq is not None and eq.constants:
        r["kind"] = "symbolic"
    if eq is not None:
        has_x = eq.has_x
    if unaccepted(o, has_x):
        r["unaccepted"] = "pending"
    if r["kind"] != "plain":
        if r["unaccepted"]:
            r["unaccepted"] = r["kind"]
        return r
    try:
        with Alarm(cap):
            if o["x"] is not None:
                r["truth"] = judge(eq, value_of(o["x"]))
            for s in r["solutions"]:
                s["truth"] = judge(eq, value_of(s))
            if r["unaccepted"]:
                if any(s["found"] == "numerical" for s in o["solutions"]):
                    r["unaccepted"] = "given-numerical"
                else:
                    root = search(eq, value_of(o["x"]) if o["x"] is not None else None)
                    if root is None:
                        r["unaccepted"] = "not-found"
                    else:
                        r["unaccepted"] = "missed"
                        root = mp.mpmathify(root)
                        r["root"] = {"re": float(mp.re(root)), "im": float(mp.im(root))}
    except TimedOut:
        if o["x"] is not None and r["truth"] is None:
            r["truth"] = TIMED_OUT
        for s in r["solutions"]:
            if s["truth"] is None:
                s["truth"] = TIMED_OUT
        if r["unaccepted"] == "pending":
            r["unaccepted"] = TIMED_OUT
    except RecursionError:
        r["kind"] = "unreadable"
    return r


def examine_safely(o, cap):
    """examine(), or for an equation on which the judge itself fails, a
    finding of kind "error" that the summary counts and lists."""
    try:
        return examine(o, cap)
    except Exception as e:  # a fault of the judge: counted, not hidden
        return {
            "equation": o["equation"],
            "code": o["code"],
            "x": o["x"],
            "check": o["check"],
            "kind": "error",
            "error": "%s: %s" % (type(e).__name__, e),
            "truth": None,
            "solutions": [dict(s, truth=None) for s in o["solutions"]],
            "unaccepted": "error" if unaccepted(o, letter_x_in(o["equation"])) else None,
        }


def limit_memory():
    """At most 4 GiB of address space per process: a runaway number then
    raises MemoryError, which is caught, instead of waking the OOM killer."""
    try:
        import resource

        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        cap = 4 << 30
        if soft == resource.RLIM_INFINITY or soft > cap:
            resource.setrlimit(resource.RLIMIT_AS, (cap, hard))
    except (ImportError, ValueError, OSError):
        pass


def examine_in_worker(args):
    limit_memory()
    return examine_safely(*args)


# ---------------------------------------------------------------- the summary

def text_of(v):
    if v is None:
        return "null"
    re_, im_ = v["re"], v["im"]
    if im_ == 0:
        return repr(re_)
    return "%r%s%ri" % (re_, "+" if im_ >= 0 else "-", abs(im_))


def classes_of(r):
    """Every --list class this finding belongs to, with the value shown."""
    out = []
    if r["kind"] != "plain":
        out.append((r["kind"], r["x"]))
    t = r["truth"]
    if t is not None and r["kind"] == "plain":
        if t in (OUT_OF_RANGE, TIMED_OUT):
            out.append((t, r["x"]))
        elif r["check"] is None:
            out.append(("unchecked", r["x"]))
        else:
            out.append(("%s-%s" % (r["check"], t), r["x"]))
            if r["check"] == "holds" and t != ROOT:
                out.append(("accepted-" + t, r["x"]))
            if r["check"] != "holds" and t == ROOT:
                out.append(("refused-root", r["x"]))
    for s in r["solutions"]:
        if s["found"] == "numerical" and s["truth"] is not None:
            if s["truth"] == ROOT:
                out.append(("numerical-root", s))
            elif s["truth"] == TIMED_OUT:
                out.append((TIMED_OUT, s))
            else:
                out.append(("bad-numerical", s))
        elif s["found"] == "branch" and s["truth"] not in (None, ROOT, TIMED_OUT):
            out.append(("bad-listed", s))
    u = r["unaccepted"]
    if u in ("given-numerical", "not-found"):
        out.append((u, r["x"]))
    elif u == "missed":
        out.append(("missed", r["root"]))
    elif u == TIMED_OUT:
        out.append((TIMED_OUT, r["x"]))
    return out


LIST_CLASSES = (
    ["%s-%s" % (c, t) for c in CHECKS for t in TRUTHS]
    + ["accepted-nonroot", "accepted-undefined", "refused-root", "unchecked", "symbolic", "unreadable", "error"]
    + [OUT_OF_RANGE, TIMED_OUT, "numerical-root", "bad-numerical", "bad-listed", "given-numerical", "missed", "not-found"]
)
# The classes that name a fault, listed in the JSON summary too.
FAULT_CLASSES = ("accepted-nonroot", "accepted-undefined", "refused-root", "bad-numerical", "bad-listed", "missed", TIMED_OUT, "error")


def summarize(findings):
    matrix = {c: {t: 0 for t in TRUTHS} for c in CHECKS}
    unchecked = {t: 0 for t in TRUTHS}
    kinds = {"symbolic": 0, "unreadable": 0, "error": 0}
    x_unjudged = {OUT_OF_RANGE: 0, TIMED_OUT: 0}
    sol = {f: {t: 0 for t in TRUTHS + (OUT_OF_RANGE, TIMED_OUT)} for f in ("steps", "branch", "numerical")}
    una = {k: 0 for k in ("given-numerical", "missed", "not-found", "symbolic", "unreadable", "error", TIMED_OUT)}
    lists = {k: [] for k in FAULT_CLASSES}
    for r in findings:
        if r["kind"] != "plain":
            kinds[r["kind"]] += 1
        t = r["truth"]
        if r["kind"] == "plain" and t is not None:
            if t in x_unjudged:
                x_unjudged[t] += 1
            elif r["check"] is None:
                unchecked[t] += 1
            else:
                matrix[r["check"]][t] += 1
        for s in r["solutions"]:
            if s["truth"] is not None:
                sol[s["found"]][s["truth"]] += 1
        if r["unaccepted"]:
            una[r["unaccepted"]] += 1
        for name, v in classes_of(r):
            if name in lists:
                lists[name].append({"equation": r["equation"], "x": None if v is None else {"re": v["re"], "im": v["im"]}})
    return {
        "objects": len(findings),
        "matrix": matrix,
        "x_without_check": sum(unchecked.values()),
        "x_without_check_truth": unchecked,
        "symbolic": kinds["symbolic"],
        "unreadable": kinds["unreadable"],
        "errors": kinds["error"],
        "x_out_of_range": x_unjudged[OUT_OF_RANGE],
        "x_timed_out": x_unjudged[TIMED_OUT],
        "solutions": sol,
        "unaccepted": dict(una, total=sum(una.values())),
        "lists": lists,
    }


def print_summary(s, out):
    w = out.write
    w("objects: %d (symbolic %d, unreadable %d, judge errors %d)\n"
      % (s["objects"], s["symbolic"], s["unreadable"], s["errors"]))
    w("\n1. check against truth (the value x)\n")
    w("%-12s %8s %8s %10s\n" % ("", "root", "nonroot", "undefined"))
    for c in CHECKS:
        m = s["matrix"][c]
        w("%-12s %8d %8d %10d\n" % (c, m[ROOT], m[NONROOT], m[UNDEFINED]))
    u = s["x_without_check_truth"]
    w("x without check: %d (root %d, nonroot %d, undefined %d)\n" % (s["x_without_check"], u[ROOT], u[NONROOT], u[UNDEFINED]))
    w("x out of range: %d, timed out: %d\n" % (s["x_out_of_range"], s["x_timed_out"]))
    w("\n2. solutions\n")
    for f in ("numerical", "steps", "branch"):
        c = s["solutions"].get(f)
        if c is None or (f == "branch" and sum(c.values()) == 0):
            continue
        w("%-10s total %d: root %d, nonroot %d, undefined %d, out of range %d, timed out %d\n"
          % (f, sum(c.values()), c[ROOT], c[NONROOT], c[UNDEFINED], c[OUT_OF_RANGE], c[TIMED_OUT]))
    for e in s["lists"]["bad-numerical"] + s["lists"]["bad-listed"]:
        w("  not a root: %s  x=%s\n" % (e["equation"], text_of(e["x"])))
    a = s["unaccepted"]
    w("\n3. without an accepted value: %d\n" % a["total"])
    w("numerical solution given %d, missed %d, no root found %d, symbolic %d, unreadable %d, judge errors %d,"
      " timed out %d\n" % (a["given-numerical"], a["missed"], a["not-found"], a["symbolic"], a["unreadable"],
                            a["error"], a[TIMED_OUT]))
    for e in s["lists"]["missed"]:
        w("  missed: %s  root %s\n" % (e["equation"], text_of(e["x"])))
    for name in ("accepted-nonroot", "accepted-undefined", "refused-root"):
        if s["lists"][name]:
            w("\n%s:\n" % name)
            for e in s["lists"][name]:
                w("  %s  x=%s\n" % (e["equation"], text_of(e["x"])))


def main(argv):
    ap = argparse.ArgumentParser(description="Judge calvora-cli --json output at 50 digits.")
    ap.add_argument("--list", metavar="CLASS", choices=LIST_CLASSES, help="print the equations of CLASS")
    ap.add_argument("--json-summary", action="store_true", help="print the summary as one JSON object")
    ap.add_argument("--time-cap", type=float, default=3.0, metavar="SECONDS", help="per equation (0: none)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                    help="judge in N processes (default: one per processor)")
    args = ap.parse_args(argv)

    objects = []
    for number, line in enumerate(sys.stdin, 1):
        if not line.strip():
            continue
        try:
            objects.append(read_object(line))
        except Malformed as e:
            sys.stderr.write("truth.py: line %d: %s\n" % (number, e))
            return 2

    sys.setrecursionlimit(10000)
    if args.jobs > 1 and len(objects) >= 64:
        from concurrent.futures import ProcessPoolExecutor

        # A worker that dies breaks the pool with an error, where
        # multiprocessing.Pool would wait for it for ever.
        with ProcessPoolExecutor(args.jobs) as pool:
            findings = list(pool.map(examine_in_worker, [(o, args.time_cap) for o in objects], chunksize=8))
    else:
        limit_memory()
        findings = [examine_safely(o, args.time_cap) for o in objects]
    for r in findings:
        if r["kind"] == "error":
            sys.stderr.write("truth.py: the judge failed on %s: %s\n" % (r["equation"], r["error"]))

    if args.list:
        for r in findings:
            for name, v in classes_of(r):
                if name == args.list:
                    sys.stdout.write("%s\tx=%s\n" % (r["equation"], text_of(v)))
        return 0
    summary = summarize(findings)
    if args.json_summary:
        sys.stdout.write(json.dumps(summary, sort_keys=True) + "\n")
    else:
        print_summary(summary, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
