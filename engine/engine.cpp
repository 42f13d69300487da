// SPDX-License-Identifier: MIT
// The engine object: its message table and the entry steps of a solve.
#include "engine/engine.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/printer.h"
#include "engine/rules.h"
#include "engine/solve.h"
#include "engine/syntax.h"
#include "engine/tokeniser.h"
#include "engine/values.h"

namespace engine {

CEquationEngine::CEquationEngine() : m_acMessage{}, m_State{} {
  for (int slot = 0; slot < kMessageSlots; ++slot)
    std::strncpy(m_acMessage[slot], DefaultMessage(slot), kMessageRoom - 1);
  m_State.messages = m_acMessage;
}

// A text is cut at the slot's room first; a text whose placeholders are not
// those of the slot's default (which includes every "%n") leaves the default
// in the slot, so formatting can only ever read the arguments it is given.
void CEquationEngine::SetMessage(int slot, const char* text) {
  if (slot < 1 || slot >= kMessageSlots || text == nullptr) return;
  char cut[kMessageRoom];
  std::strncpy(cut, text, kMessageRoom - 1);
  cut[kMessageRoom - 1] = 0;
  const char* chosen = PlaceholdersMatch(slot, cut) ? cut : DefaultMessage(slot);
  const std::size_t length = strnlen(chosen, kMessageRoom - 1);
  std::memcpy(m_acMessage[slot], chosen, length);
  m_acMessage[slot][length] = 0;
}

const char* CEquationEngine::Message(int slot) const {
  if (slot < 0 || slot >= kMessageSlots) return "";
  return m_acMessage[slot];
}

bool CEquationEngine::FinalValue(Complex& x) const {
  if (!m_State.finalValue || m_State.out.full) return false;
  x = {m_State.finalRe, m_State.finalIm};
  return true;
}

const StepReason& CEquationEngine::Reason(int line) const {
  static constexpr StepReason kNoReason{};
  if (line < 0 || line >= ReasonCount()) return kNoReason;
  return m_State.reasons[line];
}

int CEquationEngine::Solve(const char* text, char* output, std::size_t capacity) {
  WorkingState& st = m_State;

  // The output is the caller's: measured only within its capacity, and
  // terminated at its last byte when no terminator was found there.
  st.out = OutputText{output, output ? capacity : 0, 0, false};
  if (st.out.capacity > 0) {
    while (st.out.length < st.out.capacity && output[st.out.length]) ++st.out.length;
    if (st.out.length == st.out.capacity) output[--st.out.length] = 0;
  }

  WriteConstantSlots(st.main);
  WriteConstantSlots(st.trial);
  st.lineCount = 0;
  ++st.solveNumber;
  st.ruleTries.count = 0;
  st.overflow = false;
  st.finalValue = false;
  st.reasonCount = 0;
  st.pending = StepReason{};
  st.branches = BranchLog{};

  NumbersRead numbers;
  const int syntax = CheckSyntax(st, text ? text : "", &numbers);
  if (syntax != 0) return syntax;
  if (!Tokenise(st, numbers)) return Fail(st, Error::kOverflow);

  return SolveProcedure(st);
}

}  // namespace engine
