// SPDX-License-Identifier: MIT
// Reading a number of an equation text: its extent by the engine's own syntax, its value exactly.
#include "engine/number_syntax.h"

#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/number_text.h"

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

int ReadNumber(const char* text, int start, double* value) {
  int i = start;
  int digits = 0;
  while (IsDigit(text[i])) ++i, ++digits;
  if (text[i] == '.') {
    ++i;
    while (IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return -1;
  const int mantissaEnd = i;

  // An exponent mark belongs to the number even when no digit follows it, so
  // that "2e" in front of ")" is the number 2; such an exponent adds nothing.
  int end = i;
  bool exponentDigits = false;
  bool negativeExponent = false;
  if (text[i] == 'e' || text[i] == 'E') {
    ++i;
    if (text[i] == '+' || text[i] == '-') negativeExponent = text[i++] == '-';
    while (IsDigit(text[i])) ++i, exponentDigits = true;
    end = i;
  }

  // Up to 15 digits without an exponent: the digits make a whole number below
  // 2^53 and the point a power of ten up to 10^15, both exact doubles, so the
  // one rounding of their quotient is the correctly rounded value of the text,
  // the value the conversion below would give.
  if (text[mantissaEnd] != 'e' && text[mantissaEnd] != 'E' && digits <= 15) {
    std::int64_t whole = 0;
    int decimals = 0;
    bool point = false;
    for (int k = start; k < mantissaEnd; ++k) {
      if (text[k] == '.') {
        point = true;
        continue;
      }
      whole = whole * 10 + (text[k] - '0');
      if (point) ++decimals;
    }
    *value = static_cast<double>(whole) / kPowersOfTen[decimals];
    return end - 1;
  }

  // The conversion sees only the text of the mantissa and of an exponent that
  // has digits, so it cannot disagree with the extent found above; it does not
  // depend on the locale either.
  const char* first = text + start;
  const char* last = text + (exponentDigits ? end : mantissaEnd);
  double v = 0.0;
  const NumberRead r = ReadDouble(first, last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // A mantissa of at most a few hundred digits is itself far inside the
    // range of a double, so only the exponent can push the value out of it:
    // a negative one towards 0, a positive one beyond every bound.
    v = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (r.ec != std::errc() || r.ptr != last) {
    return -1;  // cannot happen for the text checked above
  }
  *value = v;
  return end - 1;
}

}  // namespace engine
