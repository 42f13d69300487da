// SPDX-License-Identifier: MIT
// Doubles to text and back without the process locale: the point is always a point.
#pragma once

#include <system_error>

namespace engine {

struct NumberRead {
  const char* ptr;  // behind the last character read
  std::errc ec;     // std::errc() when read; result_out_of_range beyond a double's range
};

// Reads a number of the general form (digits, a point, an exponent) from
// [first, last), as std::from_chars does.
NumberRead ReadDouble(const char* first, const char* last, double& value);

// Writes v as "%.*e" would under the C locale, `precision` digits after the
// point, into [first, last) and returns the end of the text (not terminated),
// as std::to_chars with the scientific format does.
char* WriteScientific(char* first, char* last, double v, int precision);

}  // namespace engine
