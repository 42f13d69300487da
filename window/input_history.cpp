// SPDX-License-Identifier: MIT
// The equations solved since the window opened, walked with Up and Down in the equation field.
#include "window/input_history.h"

namespace window {

void CInputHistory::Add(const QString& entry) {
  if (!entry.isEmpty() && (m_Entries.empty() || m_Entries.back() != entry)) m_Entries.push_back(entry);
  m_Shown = m_Entries.size();
  m_Typed.clear();
}

std::optional<QString> CInputHistory::Older(const QString& current) {
  if (m_Shown == 0) return std::nullopt;
  if (m_Shown == m_Entries.size()) m_Typed = current;
  --m_Shown;
  return m_Entries[m_Shown];
}

std::optional<QString> CInputHistory::Newer() {
  if (m_Shown >= m_Entries.size()) return std::nullopt;
  ++m_Shown;
  return m_Shown == m_Entries.size() ? m_Typed : m_Entries[m_Shown];
}

}  // namespace window
