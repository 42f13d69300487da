// SPDX-License-Identifier: MIT
// Printing a piece string as an equation line, with the engine's number formats.
#include "engine/printer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/messages.h"
#include "engine/number_text.h"

namespace engine {
namespace {

// The six significant digits of a magnitude between 10^-6 and 10^6, as "%.5e"
// rounds them, and the exponent of the first, found with one multiplication
// by an exact power of ten: the product lies within 6e-11 of the exact one, so
// where it is farther than 1e-9 from a decade or from a rounding tie, it
// rounds as the exact value does. False near those, and outside the range;
// the general conversion then decides.
bool QuickDigits(double a, char digits[6], int& exponent) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  // kPowers[k + 1] / 1e6, the inexact bounds of the guess below, divided once.
  static constexpr double kBounds[] = {
      kPowers[1] / 1e6, kPowers[2] / 1e6, kPowers[3] / 1e6, kPowers[4] / 1e6,  kPowers[5] / 1e6,  kPowers[6] / 1e6,
      kPowers[7] / 1e6, kPowers[8] / 1e6, kPowers[9] / 1e6, kPowers[10] / 1e6, kPowers[11] / 1e6, kPowers[12] / 1e6,
  };
  if (!(a > 1e-6 && a < 1e6)) return false;
  int e = -6;  // a guess from inexact bounds; the product checks it
  while (e < 5 && a >= kBounds[e + 6]) ++e;
  const double scaled = a * kPowers[5 - e];
  constexpr double kMargin = 1e-9;
  if (!(scaled > 100000.0 + kMargin && scaled < 1000000.0 - kMargin)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < kMargin) return false;
  int n = static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
  if (n == 1000000) {
    n = 100000;
    ++e;
  }
  // Two digits at a time, from the right.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  unsigned rest = static_cast<unsigned>(n);
  for (int k = 4; k >= 0; k -= 2, rest /= 100) {
    const unsigned pair = rest % 100;
    digits[k] = kPairs[2 * pair];
    digits[k + 1] = kPairs[2 * pair + 1];
  }
  exponent = e;
  return true;
}

}  // namespace

// One pass over the text of "%.5e" (one digit, a point, five digits and the
// exponent), written by WriteScientific, which never reads the process locale:
// the point is a point under every LC_NUMERIC. The text is rebuilt as the
// engine writes numbers: between 10^-6 and 10^6 (the bounds tested on the
// value itself, not on its rounded digits) the six digits stand in positional
// notation, else as a mantissa and an exponent without '+' and leading zeros;
// in both, trailing zeros of the fraction go, and the point with them when
// nothing follows it. Where QuickDigits can tell the six digits and the
// exponent, the text of "%.5e" is not written at all.
int FormatReal(double v, char* text) {
  // A whole number below 10^6 has at most six digits, all of them shown, and
  // no fraction: its text is its decimal digits, written without rounding.
  if (v == std::trunc(v) && ((v >= 1.0 && v < 1e6) || (v <= -1.0 && v > -1e6))) {
    const std::to_chars_result r = std::to_chars(text, text + 8, static_cast<int>(v));
    *r.ptr = 0;
    return static_cast<int>(r.ptr - text);
  }
  char digits[6];
  int exponent = 0;
  const bool negative = std::signbit(v);
  if (!QuickDigits(std::fabs(v), digits, exponent)) {
    char e[32];
    const int length = static_cast<int>(WriteScientific(e, e + sizeof e, v, 5) - e);
    // A value that is not a number has no digits to rebuild; its text stays.
    if (!std::isfinite(v)) {
      std::memcpy(text, e, static_cast<std::size_t>(length));
      text[length] = 0;
      return length;
    }
    // D.DDDDDe[+-]XX after the sign
    const char* d = e + (e[0] == '-' ? 1 : 0);
    const char read[6] = {d[0], d[2], d[3], d[4], d[5], d[6]};
    std::memcpy(digits, read, sizeof digits);
    const char* x = d + 8;  // the exponent's sign
    for (const char* c = x + 1; c < e + length; ++c) exponent = exponent * 10 + (*c - '0');
    if (*x == '-') exponent = -exponent;
  }

  int n = 0;
  if (negative) text[n++] = '-';
  int last = 5;  // the last digit that is not a trailing zero
  while (last > 0 && digits[last] == '0') --last;
  if ((v > -1e6 && v < -1e-6) || (v > 1e-6 && v < 1e6)) {
    // Here the exponent lies between -6 and 6.
    if (exponent < 0) {
      text[n++] = '0';
      text[n++] = '.';
      for (int k = 1; k < -exponent; ++k) text[n++] = '0';
      for (int k = 0; k <= last; ++k) text[n++] = digits[k];
    } else {
      for (int k = 0; k <= exponent; ++k) text[n++] = k < 6 ? digits[k] : '0';
      if (last > exponent) {
        text[n++] = '.';
        for (int k = exponent + 1; k <= last; ++k) text[n++] = digits[k];
      }
    }
  } else {
    text[n++] = digits[0];
    if (last > 0) {
      text[n++] = '.';
      for (int k = 1; k <= last; ++k) text[n++] = digits[k];
    }
    text[n++] = 'e';
    if (exponent < 0) text[n++] = '-';
    const std::to_chars_result r = std::to_chars(text + n, text + n + 8, exponent < 0 ? -exponent : exponent);
    n = static_cast<int>(r.ptr - text);
  }
  text[n] = 0;
  return n;
}

namespace {

// The three-letter name of every function code, found by code.
struct FunctionNames {
  const char* name[256] = {};
  constexpr FunctionNames() {
    for (const char* c = kFunctionCodes; *c; ++c) name[static_cast<Piece>(*c)] = FunctionName(static_cast<Piece>(*c));
  }
};
constexpr FunctionNames kFunctionNames{};

// A line is collected in a buffer of this size and handed to the output in
// pieces that fit it; the output keeps the same bytes whether a text comes in
// one piece or many. The count lives in a local of its writer, which no call
// can reach, so that it stays in a register.
constexpr int kLineBuffer = 512;

struct LineWriter {
  OutputText& out;
  char* buf;  // kLineBuffer bytes, needing no clearing
  int n = 0;

  void Flush() {
    AppendOutput(out, buf, static_cast<std::size_t>(n));
    n = 0;
  }
  void Put(const char* text, int length) {
    if (n + length > kLineBuffer) Flush();
    std::memcpy(buf + n, text, static_cast<std::size_t>(length));
    n += length;
  }
  void Put(char c) {
    if (n == kLineBuffer) Flush();
    buf[n++] = c;
  }
  // A number's text, copied as its whole array, which costs no call; only
  // its length counts.
  void Put(const NumberText& number) {
    if (n + static_cast<int>(sizeof number.text) > kLineBuffer) Flush();
    std::memcpy(buf + n, number.text, sizeof number.text);
    n += number.length;
  }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

[[gnu::noinline]] void Reformat(NumberText& cached, double v) {
  char text[kNumberTextRoom];
  const int length = FormatReal(v, text);
  cached.length = static_cast<unsigned char>(length);
  std::memcpy(cached.text, text, static_cast<std::size_t>(length));
  cached.value = v;
  cached.valid = true;
}

// The text of one part of a slot's value, formatted again only when the
// part's bits differ from those formatted last for that slot and part.
inline const NumberText& PartText(NumberText& cached, double v) {
  if (!cached.valid || !SameBits(cached.value, v)) Reformat(cached, v);
  return cached;
}

// The pieces of s as text, each slot's parts taken from `cache` (one pair per
// slot) when there is one.
void PutPieces(LineWriter& line, const Piece* s, const Piece* l, const ValueTables& t, NumberText (*cache)[2]) {
  LineWriter w = line;  // a copy of its own, written back at the end
  NumberText scratchRe{};
  NumberText scratchIm{};
  for (int i = 0; s[i] != 0; ++i) {
    const Piece p = s[i];
    if (IsNumberSlot(p)) {
      const double vr = t.re[p - kFirstSlot];
      const double vi = t.im[p - kFirstSlot];
      if (vr == 0.0 && vi == 0.0) {
        w.Put('0');
        continue;
      }
      // The kinds of the neighbours decide the brackets; the zero bytes
      // around the level array give kind 0 at both ends.
      const int before = Kind(l[i - 1]);
      const int after = Kind(l[i + 1]);
      bool brackets = false;
      if (vr == 0.0) brackets = before >= kind::kProduct || after == kind::kPower;
      else if (vi == 0.0) brackets = vr < 0.0 && before < kind::kPower && after == kind::kPower;
      else brackets = before >= kind::kSum || after >= kind::kProduct;
      if (brackets) w.Put('(');
      // Only the parts that are printed are formatted.
      if (vr != 0.0) {
        const NumberText& re = PartText(cache != nullptr ? cache[p - kFirstSlot][0] : scratchRe, vr);
        w.Put(re);
      }
      if (vi > 0.0 && vr != 0.0) w.Put('+');
      if (vi != 0.0) {
        const NumberText& im = PartText(cache != nullptr ? cache[p - kFirstSlot][1] : scratchIm, vi);
        w.Put(im);
        w.Put("*sqr(-1)", 8);
      }
      if (brackets) w.Put(')');
    } else if (const char* name = kFunctionNames.name[p]) {
      w.Put(name, 3);
    } else {
      w.Put(static_cast<char>(p));
    }
  }
  line.n = w.n;
}

}  // namespace

void AppendPieces(OutputText& out, const Piece* s, const Piece* l, const ValueTables& t) {
  char buf[kLineBuffer];
  LineWriter w{out, buf};
  PutPieces(w, s, l, t, nullptr);
  w.Flush();
}

bool PrintEquation(WorkingState& st, const Piece* s, const Piece* l, const ValueTables& t) {
  // The cache is kept for the main tables only; the trial tables are never printed.
  char buf[kLineBuffer];
  LineWriter w{st.out, buf};
  PutPieces(w, s, l, t, &t == &st.main ? st.numberText : nullptr);
  w.Put("\r\n", 2);
  w.Flush();
  // The counter stops at the limit, so every line from the 255th on is refused.
  if (st.lineCount < kMaxLines) ++st.lineCount;
  return st.lineCount < kMaxLines;
}

}  // namespace engine
