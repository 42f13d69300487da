// SPDX-License-Identifier: MIT
// Checks a value of x against an equation: both sides evaluated with the engine's arithmetic.
#include "engine/verify.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/evaluate.h"
#include "engine/number_text.h"
#include "engine/passes.h"
#include "engine/syntax.h"
#include "engine/tokeniser.h"
#include "engine/values.h"

namespace engine {
namespace {

// Reads one number as the printer writes it: an optional minus, digits with
// an optional point, an optional exponent e with an optional minus. Returns
// the position behind it, or nullptr when none stands at t.
const char* ReadPrintedNumber(const char* t, double& value) {
  char digits[64];
  int n = 0;
  auto take = [&](char c) {
    if (n + 1 >= static_cast<int>(sizeof digits)) return false;
    digits[n++] = c;
    return true;
  };
  const char* p = t;
  if (*p == '-' && !take(*p++)) return nullptr;
  int mantissa = 0;
  while ((*p >= '0' && *p <= '9') || *p == '.') {
    if (*p != '.') ++mantissa;
    if (!take(*p++)) return nullptr;
  }
  if (mantissa == 0) return nullptr;
  if (*p == 'e') {
    if (!take(*p++)) return nullptr;
    if (*p == '-' && !take(*p++)) return nullptr;
    int exponent = 0;
    while (*p >= '0' && *p <= '9') {
      ++exponent;
      if (!take(*p++)) return nullptr;
    }
    if (exponent == 0) return nullptr;
  }
  digits[n] = 0;
  // ReadDouble reads a point as the point under every locale, unlike strtod.
  if (ReadDouble(digits, digits + n, value).ec != std::errc()) return nullptr;
  return p;
}

bool IsLineEnd(const char* p) { return *p == 0 || (p[0] == '\r' && p[1] == '\n' && p[2] == 0); }

const char* AfterImaginaryUnit(const char* p) {
  static constexpr char kUnit[] = "*sqr(-1)";
  for (const char* u = kUnit; *u; ++u, ++p)
    if (*p != *u) return nullptr;
  return p;
}

}  // namespace

bool FinalValue(const char* output, Complex& x) {
  if (output == nullptr) return false;
  std::size_t n = std::strlen(output);
  if (n >= 2 && output[n - 2] == '\r' && output[n - 1] == '\n') n -= 2;
  std::size_t start = n;
  while (start > 0 && output[start - 1] != '\n') --start;
  const char* p = output + start;
  if (p[0] != 'x' || p[1] != '=') return false;
  p += 2;

  double first = 0.0;
  p = ReadPrintedNumber(p, first);
  if (p == nullptr) return false;
  if (IsLineEnd(p)) {
    x = {first, 0.0};
    return true;
  }
  if (const char* q = AfterImaginaryUnit(p); q != nullptr && IsLineEnd(q)) {
    x = {0.0, first};
    return true;
  }
  if (*p == '+') ++p;
  else if (*p != '-') return false;
  double second = 0.0;
  p = ReadPrintedNumber(p, second);
  if (p == nullptr) return false;
  p = AfterImaginaryUnit(p);
  if (p == nullptr || !IsLineEnd(p)) return false;
  x = {first, second};
  return true;
}

Residual EvaluateResidual(WorkingState& st, const char* equation, Complex x) {
  Residual result{ResidualStatus::kNotChecked, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, 0.0};
  // Messages go nowhere: the check reports through its status alone.
  st.out = OutputText{};
  st.messages = nullptr;
  st.overflow = false;
  st.recording = false;
  st.lineCount = 0;
  WriteConstantSlots(st.main);
  if (CheckSyntax(st, equation) != 0 || !Tokenise(st)) return result;

  Piece* s = st.Pieces();
  Piece* l = st.Levels();
  const int first = FindChar(s, 'x');
  if (first >= 0) {
    if (!StoreValue(s, first, st.main, x.re, x.im)) {
      result.status = ResidualStatus::kUndefined;
      return result;
    }
    for (int i = first + 1; s[i] != 0; ++i)
      if (s[i] == 'x') s[i] = s[first];
  }

  // Every change of the evaluation shortens the string or removes a sign, so
  // the bound is never reached by a sound step; it only rules out a hang.
  for (int pass = 0; pass < 4 * kPieceRoom; ++pass) {
    for (int i = 0; s[i] != 0; ++i) {
      if (!IsNumberSlot(s[i])) continue;
      const double m = std::hypot(st.main.re[s[i] - kFirstSlot], st.main.im[s[i] - kFirstSlot]);
      if (m > result.size) result.size = m;
    }
    if (!ComputeLevels(s, l)) return result;
    if (TidyStep(st, s, l)) continue;
    const int code = EvaluateStep(st, s, l, st.main);
    if (code == kEvalChanged) continue;
    if (code != kEvalNoChange) {
      result.status = ResidualStatus::kUndefined;
      return result;
    }
    result.status = ResidualStatus::kSymbolic;
    if (!IsNumberSlot(s[0]) || s[1] != '=' || !IsNumberSlot(s[2]) || s[3] != 0) return result;
    const int left = s[0] - kFirstSlot;
    const int right = s[2] - kFirstSlot;
    // A plain difference: the flushing addition would turn every residual
    // below the engine's tolerance into an exact zero and hide its size.
    result.value = {st.main.re[left] - st.main.re[right], st.main.im[left] - st.main.im[right]};
    result.left = {st.main.re[left], st.main.im[left]};
    result.right = {st.main.re[right], st.main.im[right]};
    result.status = ResidualStatus::kEvaluated;
    return result;
  }
  result.status = ResidualStatus::kSymbolic;
  return result;
}

// Both sides are computed with the engine's own arithmetic, which is good to
// about seven significant digits relative to the numbers it combines:
// NearlyEqual accepts a relative difference below 1e-7, the complex operations
// flush a cancellation at that bound of their operands, and the numeric step
// accepts a value of x once it reproduces itself to that precision. So the
// size that counts is that of the numbers the sides are made of, the largest
// met while folding them (x, the equation's numbers, every intermediate
// result), not of the folded sides alone: x^5-x-1=0 has a right side of 0 and
// a left side that is all rounding, yet 1.1673 solves it. An x that is off by
// the engine's precision moves each side by its slope times that error, which
// a steep side (a high power, an exponential) makes a few hundred times
// larger; the bound, 1e-4 of that size, leaves a thousand times the engine's
// precision. The values a solve can end on without solving the equation miss
// by about the size of the sides themselves (x=cos(x) ends with numbers of
// about 3 and sides 6.15 apart). Being relative, the bound gives an equation
// scaled by any factor the same answer; sides that are both exactly zero agree.
bool SidesAgree(double size, double difference) {
  constexpr double kRelativeTolerance = 1e-4;
  return difference <= kRelativeTolerance * size;
}

SolutionCheck CheckSolution(WorkingState& st, const char* equation, Complex x) {
  const Residual r = EvaluateResidual(st, equation, x);
  if (r.status != ResidualStatus::kEvaluated) return {CheckVerdict::kNothingToCheck, {0.0, 0.0}};
  const bool holds = SidesAgree(r.size, std::hypot(r.value.re, r.value.im));
  return {holds ? CheckVerdict::kHolds : CheckVerdict::kFails, r.value};
}

}  // namespace engine
