// SPDX-License-Identifier: MIT
// Doubles to text and back without the process locale.
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// A standard library with the floating-point conversions of <charconv>
// (libstdc++) uses them; one without them (the WebAssembly build's libc++)
// has only the C locale, where strtod and snprintf read and write the same
// digits with a point.
#if defined(__cpp_lib_to_chars)

NumberRead ReadDouble(const char* first, const char* last, double& value) {
  const std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::general);
  return {r.ptr, r.ec};
}

char* WriteScientific(char* first, char* last, double v, int precision) {
  const std::to_chars_result r = std::to_chars(first, last, v, std::chars_format::scientific, precision);
  return r.ec == std::errc() ? r.ptr : first;
}

#else

NumberRead ReadDouble(const char* first, const char* last, double& value) {
  // strtod wants a terminated text; a number of an equation is far shorter.
  char copy[512];
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n >= sizeof copy) return {first, std::errc::invalid_argument};
  std::memcpy(copy, first, n);
  copy[n] = 0;
  char* stop = nullptr;
  const double v = std::strtod(copy, &stop);
  if (stop == copy) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - copy);
  // Beyond every bound, or so small that nothing is left of a number that is not 0.
  bool nonZero = false;
  for (const char* p = copy; p < stop && *p != 'e' && *p != 'E'; ++p) nonZero = nonZero || (*p >= '1' && *p <= '9');
  if (std::isinf(v) || (v == 0.0 && nonZero)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

char* WriteScientific(char* first, char* last, double v, int precision) {
  const std::size_t room = static_cast<std::size_t>(last - first);
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*e", precision, v);
  if (n < 0 || static_cast<std::size_t>(n) > room || static_cast<std::size_t>(n) >= sizeof text) return first;
  std::memcpy(first, text, static_cast<std::size_t>(n));
  return first + n;
}

#endif

}  // namespace engine
