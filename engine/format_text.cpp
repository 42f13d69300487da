// SPDX-License-Identifier: MIT
// Format texts with '%' conversions.
#include "engine/format_text.h"

#include <cstring>

namespace engine {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The zero test matters because strchr also finds the terminator of `set`, so a zero byte would
// otherwise count as a member.
bool In(const char* set, const char* p, const char* end) { return p < end && *p != 0 && std::strchr(set, *p); }
}  // namespace

const char* NextConversion(const char* t, const char* end, int* length) {
  for (; t < end; ++t) {
    t = static_cast<const char*>(std::memchr(t, '%', static_cast<std::size_t>(end - t)));
    if (t == nullptr) return nullptr;
    // Together with the loop's own step this passes both signs, so in "%%%d" the conversion found
    // starts at the third '%'.
    if (t + 1 < end && t[1] == '%') {
      ++t;
      continue;
    }
    const char* p = t + 1;
    while (In("-+ #0'", p, end)) ++p;
    while (p < end && (IsDigit(*p) || *p == '*')) ++p;
    if (p < end && *p == '.') {
      ++p;
      while (p < end && (IsDigit(*p) || *p == '*')) ++p;
    }
    while (In("hlLqjzt", p, end)) ++p;
    // Whatever character stands here is taken, known to printf or not; IsKnownConversion judges it
    // afterwards.
    if (p < end) ++p;
    *length = static_cast<int>(p - t);
    return t;
  }
  return nullptr;
}

const char* NextConversion(const char* t, int* length) { return NextConversion(t, t + std::strlen(t), length); }

bool IsKnownConversion(const char* conversion, int length) {
  // A lone '%' has length 1 and fails; a cut-off "%-5" fails because its last byte, '5', is not in
  // the set.
  return length >= 2 && In("diouxXeEfFgGaAcspn", conversion + length - 1, conversion + length);
}

void FillText(TextWriter& w, const char* format, const char* const* args, int count) {
  if (format == nullptr) return;
  const char* end = format + std::strlen(format);
  int used = 0;
  int length = 0;
  const char* t = format;
  for (;;) {
    const char* conv = NextConversion(t, end, &length);
    const char* stop = conv != nullptr ? conv : end;
    // The text up to the conversion, each "%%" as one '%': a run up to and with a '%', then
    // the '%' after it left out.
    while (t < stop) {
      // For "50%% of" the first pass puts "50%" and skips the second '%', and the next puts " of".
      const char* percent = static_cast<const char*>(std::memchr(t, '%', static_cast<std::size_t>(stop - t)));
      const char* run = percent != nullptr ? percent + 1 : stop;
      w.Put(t, static_cast<std::size_t>(run - t));
      t = run;
      if (percent != nullptr && t < stop && *t == '%') ++t;
    }
    if (conv == nullptr) return;
    if (conv + length == end && !IsKnownConversion(conv, length)) {
      // No length is needed, since the conversion runs up to the terminator of `format`.
      w.Put(conv);  // a '%' that the end cut off before its conversion character
      return;
    }
    if (used < count && args[used] != nullptr) w.Put(args[used]);
    // Counted even when nothing was written, so a null argument does not shift the later ones;
    // "%*d" also uses just one.
    ++used;
    t = conv + length;
  }
}

}  // namespace engine
