// SPDX-License-Identifier: MIT
// The equations solved since the window opened, walked with Up and Down in the equation field.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace window {

// Up goes to ever older entries and stops at the oldest; Down comes back and,
// past the newest, returns the text that was being typed when Up was first pressed.
class CInputHistory {
 public:
  // A solved equation; an empty one, or one equal to the newest entry, is not
  // kept again. The walk starts over from the text being typed.
  void Add(const QString& entry);
  // The entry older than the one shown, or nothing at the oldest (or with no entries);
  // `current` is the field's text, kept as the typed text when the walk begins.
  std::optional<QString> Older(const QString& current);
  // The entry newer than the one shown, the typed text past the newest, or nothing
  // when the typed text is shown already.
  std::optional<QString> Newer();
  std::size_t Size() const { return m_Entries.size(); }

 private:
  std::vector<QString> m_Entries;
  std::size_t m_Shown = 0;  // index of the entry shown; m_Entries.size() is the typed text
  QString m_Typed;
};

}  // namespace window
