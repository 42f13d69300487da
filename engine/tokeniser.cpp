// SPDX-License-Identifier: MIT
// Tokenising a checked equation text: function codes and number slots, in place.
#include "engine/tokeniser.h"

#include "engine/number_syntax.h"
#include "engine/values.h"

namespace engine {
namespace {

// The code of a function name; the syntax check has let only known names pass.
Piece CodeOfName(const Piece* name) {
  const Piece code = FunctionCode(reinterpret_cast<const char*>(name));
  return code != 0 ? code : name[0];
}

}  // namespace

bool Tokenise(WorkingState& st) {
  Piece* s = st.Pieces();
  // The write index never passes the read index, so the tail not yet read
  // still holds text (bytes below 0x80) and StoreValue sees only the slots
  // already written as live.
  int w = 0;
  for (int r = 0; s[r] != 0; ++r, ++w) {
    s[w] = s[r];
    if (IsLetter(s[r]) && IsLetter(s[r + 1]) && IsLetter(s[r + 2])) {
      s[w] = CodeOfName(s + r);
      r += 2;
    } else if ((s[r] >= '0' && s[r] <= '9') || s[r] == '.') {
      double value = 0.0;
      const int last = ReadNumber(reinterpret_cast<const char*>(s), r, &value);
      if (last < 0 || !StoreValue(s, w, st.main, value, 0.0)) {
        s[w + 1] = 0;
        return false;
      }
      r = last;
    }
  }
  s[w] = 0;
  return true;
}

}  // namespace engine
