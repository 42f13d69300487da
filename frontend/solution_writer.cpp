// SPDX-License-Identifier: MIT
// What the command line prints for one equation.
#include "frontend/solution_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace frontend {

void AppendLines(std::string& out, const char* text) {
  const char* p = text;
  while (const char* cr = std::strstr(p, "\r\n")) {
    out.append(p, static_cast<std::size_t>(cr - p));
    out += '\n';
    p = cr + 2;
  }
  out.append(p);
}

// The engine's lines without their CR LF.
std::vector<std::string> SplitLines(const char* output) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = output; *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++p;
    } else {
      line += *p;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string ResidualText(const engine::Residual& r, bool haveValue) {
  if (!haveValue) return "Residual: none (the last line is not x = one number)";
  char buf[64];
  switch (r.status) {
    case engine::ResidualStatus::kEvaluated:
      std::snprintf(buf, sizeof buf, "Residual: %.6g", std::hypot(r.value.re, r.value.im));
      return buf;
    case engine::ResidualStatus::kSymbolic:
      return "Residual: none (a side does not evaluate to a number)";
    case engine::ResidualStatus::kUndefined:
      return std::string("Residual: none (the equation is not defined at this value: ") +
             UndefinedText(r.undefined, CheckWords{}) + ")";
    case engine::ResidualStatus::kNotChecked:
      break;
  }
  return "Residual: none (not an equation)";
}

// The residual line of a numerical solution, which always has a value.
std::string NumericalResidualText(const engine::Residual& r) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "Residual of the numerical solution: %.6g", std::hypot(r.value.re, r.value.im));
  return buf;
}

nlohmann::json ResidualValue(const engine::Residual& r) {
  return r.status == engine::ResidualStatus::kEvaluated ? nlohmann::json(std::hypot(r.value.re, r.value.im))
                                                        : nlohmann::json(nullptr);
}

const char* CheckName(engine::CheckVerdict verdict) {
  switch (verdict) {
    case engine::CheckVerdict::kHolds: return "holds";
    case engine::CheckVerdict::kFails: return "fails";
    case engine::CheckVerdict::kUndefined: return "undefined";
    case engine::CheckVerdict::kNothingToCheck: break;
  }
  return nullptr;
}

const char* UndefinedName(engine::Undefined why) {
  switch (why) {
    case engine::Undefined::kDivisionByZero: return "division by zero";
    case engine::Undefined::kLogOfZero: return "logarithm of zero";
    case engine::Undefined::kAtnPole: return "pole of atn";
    case engine::Undefined::kAhtPole: return "pole of aht";
    case engine::Undefined::kZeroPower: return "zero to a non-positive power";
    case engine::Undefined::kOverflow: return "overflow";
    case engine::Undefined::kNone: break;
  }
  return "";
}


}  // namespace frontend
