// SPDX-License-Identifier: MIT
// Tokenising a checked equation text: function codes and number slots, in place.
#include "engine/tokeniser.h"

#include "engine/values.h"

namespace engine {
namespace {

// The code of a function name; the syntax check has let only known names pass.
Piece CodeOfName(const Piece* name) {
  const Piece code = FunctionCode(reinterpret_cast<const char*>(name));
  return code != 0 ? code : name[0];
}

}  // namespace

bool Tokenise(WorkingState& st, const NumbersRead& read) {
  Piece* s = st.Pieces();
  // The write index never passes the read index, so the text not yet read
  // stays as it was.
  int w = 0;
  // Each number takes a slot it finds or the next free one, so the slots
  // written so far are contiguous and this is the first free one; the value
  // store has no holes to close.
  int firstFree = kFirstVariableSlot;
  int next = 0;  // the next number the syntax check has read
  for (int r = 0; s[r] != 0; ++r, ++w) {
    s[w] = s[r];
    if (IsLetter(s[r]) && IsLetter(s[r + 1]) && IsLetter(s[r + 2])) {
      s[w] = CodeOfName(s + r);
      r += 2;
    } else if ((s[r] >= '0' && s[r] <= '9') || s[r] == '.') {
      // The check read every number of the text it passed, in this order.
      if (next >= read.count || read.first[next] != r) {
        s[w + 1] = 0;
        return false;
      }
      const double value = read.value[next];
      const int last = read.last[next];
      ++next;
      if (!StoreValueBelow(s, w, st.main, value, 0.0, firstFree)) {
        s[w + 1] = 0;
        return false;
      }
      if (s[w] == firstFree) ++firstFree;
      r = last;
    }
  }
  s[w] = 0;
  return true;
}

}  // namespace engine
