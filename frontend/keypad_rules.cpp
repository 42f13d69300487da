// SPDX-License-Identifier: MIT
// The edits the keypad's keys make to the equation field.
#include "frontend/keypad_rules.h"

#include <algorithm>

namespace frontend {

// Turns a press on the keypad into a new text and caret for the equation field. FindKey looks a
// key up by its identifier, and PressKey acts on that key's action, handing insertions to
// InsertIntoText and a C without a selection to DeleteBeforeCaret. Nothing is kept between calls:
// the field comes in as a value and the edited one goes out through the result.
const KeypadKey* FindKey(int id) {
  for (const KeypadKey& k : kKeypad)
    if (k.id == id) return &k;
  return nullptr;
}

namespace {

// The field as the keys see it: its first 1,023 characters.
std::u16string ReadPart(const std::u16string& text) { return text.substr(0, kFieldReadChars); }

// Null gives an empty string, which InsertIntoText then refuses. Going through unsigned char keeps
// a byte above 127 from being sign-extended.
std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; p != nullptr && *p != 0; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

bool InsertIntoText(const FieldText& field, const std::u16string& text, FieldText& result) {
  const std::size_t m = text.size();
  if (m == 0) return false;
  const std::u16string f = ReadPart(field.text);
  const std::size_t n = f.size();
  // Selected characters count too, as they stay: "sin()" fits behind 250 characters, not 251.
  if (n + m > static_cast<std::size_t>(kFieldLimit)) return false;
  const int s = field.selStart;
  std::u16string left = f, right;
  if (s >= 0 && s <= kFieldLimit - 1 && static_cast<std::size_t>(s) <= n) {
    left = f.substr(0, static_cast<std::size_t>(s));
    right = f.substr(static_cast<std::size_t>(s));
  }
  result.text = left + text + right;
  int caret = static_cast<int>(left.size() + m);
  // "sin()" put into an empty field leaves the caret at 4, between the brackets.
  if (text.back() == u')') --caret;
  result.selStart = result.selEnd = caret;
  return true;
}

bool EqualAllowed(const std::u16string& field) { return ReadPart(field).find(u'=') == std::u16string::npos; }

FieldText DeleteBeforeCaret(const FieldText& field) {
  const std::u16string f = ReadPart(field.text);
  const int s = field.selStart;
  std::u16string left = f, right;
  if (s >= 1 && s <= kFieldLimit && static_cast<std::size_t>(s) <= f.size()) {
    left = f.substr(0, static_cast<std::size_t>(s));
    right = f.substr(static_cast<std::size_t>(s));
  }
  if (!left.empty()) left.pop_back();
  FieldText result;
  result.text = left + right;
  // The caret goes back to the index it had, not one place to the left.
  const int len = static_cast<int>(result.text.size());
  // "abc" with the caret at 2 becomes "ac" with the caret still at 2, now at the end.
  result.selStart = std::min(field.selStart, len);
  result.selEnd = std::min(field.selEnd, len);
  return result;
}

// The result must be a separate object from the field: C and AC still read the field after writing
// it.
bool PressKey(const KeypadKey& key, const FieldText& field, FieldText& result) {
  switch (key.action) {
    case KeyAction::Insert: return InsertIntoText(field, Ascii(key.inserts), result);
    case KeyAction::InsertEqual: return EqualAllowed(field.text) && InsertIntoText(field, Ascii(key.inserts), result);
    case KeyAction::Delete: {
      const int len = static_cast<int>(field.text.size());
      const int a = std::clamp(field.selStart, 0, len);
      // With a as the lower bound, a reversed selection counts as none.
      const int b = std::clamp(field.selEnd, a, len);
      if (a != b) {
        // The selection goes, the caret where it began.
        result.text = field.text.substr(0, static_cast<std::size_t>(a)) + field.text.substr(static_cast<std::size_t>(b));
        result.selStart = result.selEnd = a;
        return true;
      }
      result = DeleteBeforeCaret(field);
      return result.text != field.text || result.selStart != field.selStart || result.selEnd != field.selEnd;
    }
    case KeyAction::ClearAll:
      result = FieldText{};
      return !field.text.empty();
  }
  return false;
}

}  // namespace frontend
