// SPDX-License-Identifier: MIT
// The engine object: its message table and the entry steps of a solve.
#include "engine/engine.h"

#include <cstring>

namespace engine {

CEquationEngine::CEquationEngine() : m_acMessage{}, m_State{} {}

void CEquationEngine::SetMessage(int slot, const char* text) {
  if (slot < 1 || slot >= kMessageSlots || text == nullptr) return;
  std::strncpy(m_acMessage[slot], text, kMessageRoom - 1);
  m_acMessage[slot][kMessageRoom - 1] = 0;
}

const char* CEquationEngine::Message(int slot) const {
  if (slot < 0 || slot >= kMessageSlots) return "";
  return m_acMessage[slot];
}

int CEquationEngine::Solve(const char* text, char* output, std::size_t capacity) {
  (void)text;
  (void)output;
  (void)capacity;
  return 0;  // the entry steps are built with the syntax check and tokeniser
}

}  // namespace engine
