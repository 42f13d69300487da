// SPDX-License-Identifier: MIT
// The equations solved in this session, walked with Up and Down in the equation field.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace frontend {

// Up goes to ever older entries and stops at the oldest; Down comes back and,
// past the newest, returns the text that was being typed when Up was first pressed.
// Text is the front end's string type (a byte string, or the toolkit's).
template <typename Text>
class CInputHistory {
 public:
  // A solved equation; an empty one, or one equal to the newest entry, is not
  // kept again. The walk starts over from the text being typed.
  void Add(const Text& entry) {
    if (entry != Text() && (m_Entries.empty() || m_Entries.back() != entry)) m_Entries.push_back(entry);
    m_Shown = m_Entries.size();
    m_Typed = Text();
  }

  // The entry older than the one shown, or nothing at the oldest (or with no entries);
  // `current` is the field's text, kept as the typed text when the walk begins.
  std::optional<Text> Older(const Text& current) {
    if (m_Shown == 0) return std::nullopt;
    if (m_Shown == m_Entries.size()) m_Typed = current;
    --m_Shown;
    return m_Entries[m_Shown];
  }

  // The entry newer than the one shown, the typed text past the newest, or nothing
  // when the typed text is shown already.
  std::optional<Text> Newer() {
    if (m_Shown >= m_Entries.size()) return std::nullopt;
    ++m_Shown;
    return m_Shown == m_Entries.size() ? m_Typed : m_Entries[m_Shown];
  }

  std::size_t Size() const { return m_Entries.size(); }

 private:
  std::vector<Text> m_Entries;
  std::size_t m_Shown = 0;  // index of the entry shown; m_Entries.size() is the typed text
  Text m_Typed;
};

}  // namespace frontend
