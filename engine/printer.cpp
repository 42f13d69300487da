// SPDX-License-Identifier: MIT
// Printing a piece string as an equation line, with the engine's number formats.
#include "engine/printer.h"

#include <charconv>
#include <cstring>

#include "engine/messages.h"

namespace engine {
namespace {

void Insert(char* text, int at, const char* what) {
  const std::size_t n = std::strlen(what);
  std::memmove(text + at + n, text + at, std::strlen(text + at) + 1);
  std::memcpy(text + at, what, n);
}

void Remove(char* text, int at, int n) {
  std::memmove(text + at, text + at + n, std::strlen(text + at + n) + 1);
}

int IndexOf(const char* text, char c) {
  const char* p = std::strchr(text, c);
  return p ? static_cast<int>(p - text) : -1;
}

// The exponent behind the 'e': an optional minus and decimal digits.
int ReadExponent(const char* t) {
  const bool negative = *t == '-';
  if (negative) ++t;
  int n = 0;
  for (; *t >= '0' && *t <= '9'; ++t) n = n * 10 + (*t - '0');
  return negative ? -n : n;
}

}  // namespace

// The steps work on the text of "%.5e" (one digit, a point, five digits and
// the exponent), written by std::to_chars, which never reads the process
// locale: the point is a point under every LC_NUMERIC. The exponent is
// shortened, and for a positional number six zeros are padded on both sides of
// the digits so that the point can move up to six places either way without
// leaving the text.
void FormatReal(double v, char* text) {
  const std::to_chars_result written =
      std::to_chars(text, text + kNumberTextRoom - 1, v, std::chars_format::scientific, 5);
  *written.ptr = 0;
  int e = IndexOf(text, 'E');
  if (e >= 0) text[e] = 'e';
  e = IndexOf(text, 'e');
  if (e >= 0) {
    int from = e + 1;
    if (text[from] == '-') ++from;
    int to = from;
    while ((text[to] == '+' || text[to] == '0') && text[to + 1] != 0) ++to;
    Remove(text, from, to - from);
  }

  if ((v > -1e6 && v < -1e-6) || (v > 1e-6 && v < 1e6)) {
    Insert(text, text[0] == '-' ? 1 : 0, "000000");
    e = IndexOf(text, 'e');
    Insert(text, e, "000000");
    e = IndexOf(text, 'e');
    const int n = ReadExponent(text + e + 1);
    text[e] = 0;
    const int point = IndexOf(text, '.');
    Remove(text, point, 1);
    Insert(text, point + n, ".");
  }

  const int start = text[0] == '-' ? 1 : 0;
  while (text[start] == '0' && text[start + 1] != 0 && text[start + 1] != '.') Remove(text, start, 1);

  int f = IndexOf(text, 'e');
  if (f < 0) f = static_cast<int>(std::strlen(text));
  int zeros = f;
  while (zeros > 0 && text[zeros - 1] == '0') --zeros;
  // Only zeros behind the point are trailing zeros of a fraction.
  const int point = IndexOf(text, '.');
  if (point >= 0 && point < f) {
    Remove(text, zeros, f - zeros);
    f = zeros;
    if (f > 0 && text[f - 1] == '.') Remove(text, f - 1, 1);
  }
}

bool PrintEquation(WorkingState& st, const Piece* s, const Piece* l, const ValueTables& t) {
  char* re = reinterpret_cast<char*>(st.scratch);
  char* im = reinterpret_cast<char*>(st.scratch) + kNumberTextRoom;
  for (int i = 0; s[i] != 0; ++i) {
    const Piece p = s[i];
    if (IsNumberSlot(p)) {
      const double vr = t.re[p - kFirstSlot];
      const double vi = t.im[p - kFirstSlot];
      // The kinds of the neighbours decide the brackets; the zero bytes
      // around the level array give kind 0 at both ends.
      const int before = Kind(l[i - 1]);
      const int after = Kind(l[i + 1]);
      FormatReal(vr, re);
      FormatReal(vi, im);
      bool brackets = false;
      if (vr == 0.0 && vi == 0.0) {
        AppendOutput(st.out, "0");
        continue;
      }
      if (vr == 0.0) brackets = before >= kind::kProduct || after == kind::kPower;
      else if (vi == 0.0) brackets = vr < 0.0 && before < kind::kPower && after == kind::kPower;
      else brackets = before >= kind::kSum || after >= kind::kProduct;
      if (brackets) AppendOutput(st.out, "(");
      if (vr != 0.0) AppendOutput(st.out, re);
      if (vi > 0.0 && vr != 0.0) AppendOutput(st.out, "+");
      if (vi != 0.0) {
        AppendOutput(st.out, im);
        AppendOutput(st.out, "*sqr(-1)");
      }
      if (brackets) AppendOutput(st.out, ")");
    } else if (IsFunctionCode(p)) {
      AppendOutput(st.out, FunctionName(p), 3);
    } else {
      const char c = static_cast<char>(p);
      AppendOutput(st.out, &c, 1);
    }
  }
  AppendOutput(st.out, "\r\n");
  // The counter stops at the limit, so every line from the 255th on is refused.
  if (st.lineCount < kMaxLines) ++st.lineCount;
  return st.lineCount < kMaxLines;
}

}  // namespace engine
