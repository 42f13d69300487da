// SPDX-License-Identifier: MIT
// The equation engine: solves one equation in x and appends the way to its value.
#pragma once

#include <cstddef>

#include "engine/complex.h"
#include "engine/limits.h"
#include "engine/reasons.h"
#include "engine/state.h"

namespace engine {

class CEquationEngine {
 public:
  CEquationEngine();

  // Solves one equation. `text` is the equation with its blanks removed;
  // `output` is the caller's zero-terminated buffer of `capacity` bytes, which
  // the engine only appends to. Returns 0 when the solve ran to its end, else
  // the number of the error whose message was appended last (2..23, 25..33).
  // Never writes past the buffer, allocates nothing and throws nothing.
  int Solve(const char* text, char* output, std::size_t capacity = kOutputRoom);

  // Installs the message text of slot 1..39; any other slot is ignored.
  void SetMessage(int slot, const char* text);

  // The text held in a slot (empty for slots outside 0..39).
  const char* Message(int slot) const;

  // The value of x after the last Solve, at the precision of the value store,
  // when its last line reads x = one number and the output kept that line
  // whole; false otherwise (an error, letters, a cut output).
  bool FinalValue(Complex& x) const;

  // With recording on, every solve files the reason of each line it prints
  // after the first, and of the message that ends it. Off by default; the
  // output is the same either way.
  void SetRecording(bool on) { m_State.recording = on; }

  // Lines of the last solve that have a record (0 when recording was off),
  // and the record of line `line` (0 is the first); an empty record for any
  // other line.
  int ReasonCount() const { return m_State.recording ? m_State.reasonCount : 0; }
  const StepReason& Reason(int line) const;

  // The inverses later solves take where an operation has more than one
  // (nullptr: the first one everywhere, as without a plan). The plan must
  // outlive those solves. The output of a solve without a plan never depends
  // on this.
  void SetBranchPlan(const BranchPlan* plan) { m_State.plan = plan; }

  // The inversions with more than one inverse that the last solve met.
  const BranchLog& Branches() const { return m_State.branches; }

 private:
  char m_acMessage[kMessageSlots][kMessageRoom];
  WorkingState m_State;
};

}  // namespace engine
