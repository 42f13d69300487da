// SPDX-License-Identifier: MIT
// What the command line does once an equation is solved, on any bytes: the
// final value read back from the engine's last line, the residual check of
// that value against the equation, and the solution block. The input is an
// equation field; a zero byte in it starts a solution format (a translated
// block heading) that is used instead of the built-in one. Every step must
// stay inside its buffers, leave the engine's lines as they were, and keep
// its stated contract.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "frontend/solution_text.h"
#include "engine/verify.h"
#include "fuzz/scratch_file.h"

namespace {

using fuzzing::Fail;

engine::CEquationEngine& Engine() {
  static engine::CEquationEngine eng;
  return eng;
}

bool Terminated(const char* buffer, std::size_t capacity) { return std::memchr(buffer, 0, capacity) != nullptr; }

// The final value as the command line prints it: one finite number pair, and
// only from a last line that begins with "x=".
void CheckFinalValue(const char* output, bool found, const engine::Complex& x) {
  if (!found) return;
  if (!std::isfinite(x.re) || !std::isfinite(x.im)) Fail("a final value read from a line must be finite");
  std::size_t n = std::strlen(output);
  if (n >= 2 && output[n - 2] == '\r' && output[n - 1] == '\n') n -= 2;
  std::size_t start = n;
  while (start > 0 && output[start - 1] != '\n') --start;
  if (std::strncmp(output + start, "x=", 2) != 0) Fail("a final value must come from a last line x=...");
}

// A status of the four, and for a value the engine could have printed (the
// command line's case) a residual that is a number.
void CheckResidual(const engine::Residual& r, bool printableValue) {
  switch (r.status) {
    case engine::ResidualStatus::kEvaluated:
      if (printableValue && (std::isnan(r.value.re) || std::isnan(r.value.im)))
        Fail("an evaluated residual must be a number");
      return;
    case engine::ResidualStatus::kNotChecked:
    case engine::ResidualStatus::kSymbolic:
    case engine::ResidualStatus::kUndefined:
      return;
  }
  Fail("the residual check returned an unknown status");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static char field[1024];
  static char format[600];
  const std::uint8_t* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t fieldSize = zero != nullptr ? static_cast<std::size_t>(zero - data) : size;
  const std::size_t f = fieldSize < sizeof field - 1 ? fieldSize : sizeof field - 1;
  std::memcpy(field, data, f);
  field[f] = 0;
  const char* blockFormat = nullptr;
  if (zero != nullptr) {
    const std::size_t rest = size - fieldSize - 1;
    const std::size_t k = rest < sizeof format - 1 ? rest : sizeof format - 1;
    std::memcpy(format, zero + 1, k);
    format[k] = 0;
    blockFormat = format;
  }

  static frontend::SolutionBuffers b;
  static engine::WorkingState check;
  static char before[engine::kOutputRoom];
  const int code = frontend::SolveField(Engine(), field, b);
  if (code != 0 && (code < 2 || code > 33 || code == 24)) Fail("SolveField returned no result code of the engine");
  if (!Terminated(b.equation, sizeof b.equation) || !Terminated(b.output, sizeof b.output))
    Fail("the equation and the engine's lines must end inside their buffers");
  std::memcpy(before, b.output, sizeof before);

  // The final value and its check against the equation, as --verify does.
  engine::Complex x{0.0, 0.0};
  const bool found = engine::FinalValue(b.output, x);
  CheckFinalValue(b.output, found, x);
  if (found) CheckResidual(engine::EvaluateResidual(check, b.equation, x), true);

  // The same readers on text the engine never wrote: the field's bytes as a
  // last line, and the field as an equation with a value taken from its bytes.
  engine::Complex y{0.0, 0.0};
  CheckFinalValue(field, engine::FinalValue(field, y), y);
  double re = 0.0;
  double im = 0.0;
  if (f >= 2 * sizeof(double)) {
    std::memcpy(&re, field + f - 2 * sizeof(double), sizeof re);
    std::memcpy(&im, field + f - sizeof(double), sizeof im);
  }
  CheckResidual(engine::EvaluateResidual(check, b.equation, {re, im}), false);
  if (std::memcmp(before, b.output, sizeof before) != 0) Fail("the checks must leave the engine's lines alone");

  // The solution block.
  const std::size_t length = frontend::FormatBlock(blockFormat, b.equation, b);
  if (!Terminated(b.formatted, sizeof b.formatted) || !Terminated(b.block, sizeof b.block))
    Fail("the formatted lines and the block must end inside their buffers");
  if (length != std::strlen(b.block)) Fail("FormatBlock must return the block's length");
  if (std::memcmp(before, b.output, sizeof before) != 0) Fail("FormatBlock must leave the engine's lines alone");
  if (blockFormat == nullptr) {
    // The built-in heading, then the formatted lines as far as they fit.
    static char head[frontend::kEquationRoom + 32];
    const std::size_t h = static_cast<std::size_t>(
        __builtin_snprintf(head, sizeof head, "Solution of '%s'\r\n", b.equation));
    if (std::strncmp(b.block, head, h < length ? h : length) != 0) Fail("the block must open with its heading");
    // A value that fails its check, or has none, adds a line after them, and
    // so does a numerical solution, each on a line of its own.
    const std::size_t lines = std::strlen(b.formatted);
    const std::size_t rest = length > h ? length - h : 0;
    if (std::strncmp(b.block + h, b.formatted, rest < lines ? rest : lines) != 0)
      Fail("the block must go on with the formatted lines");
    if (rest > lines) {
      if (b.check.verdict != engine::CheckVerdict::kFails && b.check.verdict != engine::CheckVerdict::kUndefined &&
          !b.numerical)
        Fail("only a failed check or a numerical solution may follow the lines");
      const char* after = b.block + h + lines;
      if (lines > 0 && b.formatted[lines - 1] != '\n') {
        if (std::strncmp(after, "\r\n", 2) != 0) Fail("the check line must start a line of its own");
        after += 2;
      }
      if (std::strncmp(after, "Check: ", 7) != 0 && std::strncmp(after, "Numerical solution: ", 20) != 0)
        Fail("after the lines only the check line or the numerical solution may follow");
    }
  }

  // The block appended straight into an output, the command line's way, is the block with
  // each CR LF as LF: for the engine's lines, and for the field's bytes taken as lines (any
  // bytes, a CR or line feed where the 16-byte rounds of the spacing meet included).
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      std::memcpy(b.output, field, f + 1);
      frontend::FormatBlock(blockFormat, b.equation, b);
    }
    std::string direct = "kept|";
    std::string longWay = "kept|";
    frontend::AppendBlock(direct, frontend::MakeBlockTemplate(blockFormat), blockFormat, b.equation, b);
    frontend::AppendLines(longWay, b.block);
    if (direct != longWay) Fail("AppendBlock must append what FormatBlock and AppendLines append");
  }
  std::memcpy(b.output, before, sizeof before);

  // Neither spacing nor marking: the lines are copied as they are.
  static char copy[engine::kOutputRoom];
  const std::size_t copied = frontend::FormatSolutionText(b.output, copy, sizeof copy, false, false);
  if (copied != std::strlen(b.output) || std::strcmp(copy, b.output) != 0)
    Fail("a plain copy of the lines must equal them");
  return 0;
}
