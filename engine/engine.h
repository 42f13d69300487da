// SPDX-License-Identifier: MIT
// The equation engine: solves one equation in x and appends the way to its value.
#pragma once

#include <cstddef>

#include "engine/complex.h"
#include "engine/limits.h"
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

  // After a solve that returned 0: true when its equation ended as x = one number,
  // which is then given as the value store holds it, at full double precision
  // (the printed line shows six significant digits). False for any other end.
  bool FinalValue(Complex& x) const;

 private:
  char m_acMessage[kMessageSlots][kMessageRoom];
  WorkingState m_State;
};

}  // namespace engine
