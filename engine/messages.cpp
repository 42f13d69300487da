// SPDX-License-Identifier: MIT
// Message texts and the bounded output: placeholder checks, formatting by appending.
#include "engine/messages.h"

#include <charconv>
#include <cstring>

#include "engine/limits.h"

namespace engine {
namespace {

// Slot N holds the text of error N; slots 0, 1, 24 and 34..39 have none.
const char* const kDefaults[kMessageSlots] = {
    "",
    "",
    "%sERROR 2: Equation line is empty.\r\n",
    "%sERROR 3: Equation line contains more than 255 characters.\r\n",
    "%sERROR 4: First character '%c' is wrong.\r\n",
    "%sERROR 5: CHARACTER %d: Missing characters after '('.\r\n",
    "%sERROR 6: CHARACTER %d: Illegal character '%c' after '('.\r\n",
    "%sERROR 7: CHARACTER %d: More ')' than '('.\r\n",
    "%sERROR 8: CHARACTER %d: Illegal character '%c' after ')'.\r\n",
    "%sERROR 9: CHARACTER %d: Missing characters after operator '%c'.\r\n",
    "%sERROR 10: CHARACTER %d: The operator '%c' follows an illegal chracter '%c'.\r\n",
    "%sERROR 11: CHARACTER %d: Wrong numerical constant.\r\n",
    "%sERROR 12: CHARACTER %d: Number follows illegal character '%c'.\r\n",
    "%sERROR 13: CHARACTER %d: More '(' than ')' before '='.\r\n",
    "%sERROR 14: CHARACTER %d: Missing third character for functionname.\r\n",
    "%sERROR 15: CHARACTER %d: Character '%c', no third for functionname.\r\n",
    "%sERROR 16: CHARACTER %d: Unknown function '%.3s'\r\n",
    "%sERROR 17: CHARACTER %d: Missing '(' after functionnname.\r\n",
    "%sERROR 18: CHARACTER %d: '(' is required after functionname - not allowed: '%c'.\r\n",
    "%sERROR 19: CHARACTER %d: Illegal character '%c' after variablename.\r\n",
    "%sERROR 20: More '(' than ')' after '='.\r\n",
    "%sERROR 21: Equation contains no 'x'.\r\n",
    "%sERROR 22: Equation contains no '='.\r\n",
    "%sERROR 23: Multiple '=' in equation found.\r\n",
    "",
    "%sERROR 25: Equaltion is too long (more than 255 pieces).\r\n",
    "%sERROR 26: Too much brace levels (more than 30).\r\n",
    "%sERROR 27: Numerical overflow (greater 10^18).\r\n",
    "%sERROR 28: Division by '0' is not possible.\r\n",
    "%sERROR 29: Calculation of 'log(0)' is not possible.\r\n",
    "%sERROR 30: Calculation of 'lgt(0)' is not possible.\r\n",
    "%sERROR 31: Calculation of 'atn(sqr(-1))' is not possible.\r\n",
    "%sERROR 32: Calculation of 'aht(-1)' is not possible.\r\n",
    "%sERROR 33: Too much output lines (more than 255).\r\n",
    "", "", "", "", "", "",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Finds the next placeholder at or after t, passing over "%%".
// Returns its '%' (nullptr when there is none) and sets *length to the bytes
// from the '%' through the conversion character. A '%' at the end of the text
// has no conversion character; its placeholder then ends at the terminator.
const char* NextConversion(const char* t, int* length) {
  for (; *t; ++t) {
    if (*t != '%') continue;
    if (t[1] == '%') {
      ++t;
      continue;
    }
    const char* p = t + 1;
    while (*p && std::strchr("-+ #0'", *p)) ++p;
    while (IsDigit(*p) || *p == '*') ++p;
    if (*p == '.') {
      ++p;
      while (IsDigit(*p) || *p == '*') ++p;
    }
    while (*p && std::strchr("hlLqjzt", *p)) ++p;
    if (*p) ++p;
    *length = static_cast<int>(p - t);
    return t;
  }
  return nullptr;
}

// Adds n bytes in front of the output, moving it right; what no longer fits
// at its end is cut.
void PrependOutput(OutputText& out, const char* text, std::size_t n) {
  if (out.text == nullptr || out.capacity == 0 || n == 0) return;
  const std::size_t room = out.capacity - 1;
  if (n > room) {
    n = room;
    out.full = true;
  }
  std::size_t keep = out.length;
  if (keep > room - n) {
    keep = room - n;
    out.full = true;
  }
  std::memmove(out.text + n, out.text, keep);
  std::memcpy(out.text, text, n);
  out.length = n + keep;
  out.text[out.length] = 0;
}

// Formats one validated conversion with its argument. An argument of another
// kind than the conversion wants, or a missing one, prints nothing.
void AppendConversion(OutputText& out, char conversion, int precision, const MessageArg* arg) {
  if (arg == nullptr) return;
  if (conversion == 'd' && arg->kind == MessageArg::kNumber) {
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, arg->number);
    AppendOutput(out, digits, static_cast<std::size_t>(written.ptr - digits));
  } else if (conversion == 'c' && arg->kind == MessageArg::kChar && arg->c != 0) {
    AppendOutput(out, &arg->c, 1);
  } else if (conversion == 's' && arg->kind == MessageArg::kLetters && arg->letters) {
    std::size_t n = 0;
    while (arg->letters[n] && (precision < 0 || n < static_cast<std::size_t>(precision))) ++n;
    AppendOutput(out, arg->letters, n);
  }
}

// Appends the literal text of [t, end), each "%%" as one '%'.
void AppendLiteral(OutputText& out, const char* t, const char* end, bool front) {
  char buf[kMessageRoom];
  std::size_t n = 0;
  while (t < end && n < sizeof buf) {
    buf[n++] = *t;
    t += (t[0] == '%' && t + 1 < end && t[1] == '%') ? 2 : 1;
  }
  if (front) PrependOutput(out, buf, n);
  else AppendOutput(out, buf, n);
}

}  // namespace

const char* DefaultMessage(int slot) {
  if (slot < 0 || slot >= kMessageSlots) return "";
  return kDefaults[slot];
}

bool PlaceholdersMatch(int slot, const char* text) {
  if (text == nullptr) return false;
  const char* want = DefaultMessage(slot);
  int wantLength = 0;
  int haveLength = 0;
  for (;;) {
    want = NextConversion(want, &wantLength);
    text = NextConversion(text, &haveLength);
    if (want == nullptr || text == nullptr) return want == text;
    if (wantLength != haveLength || std::strncmp(want, text, static_cast<std::size_t>(wantLength)))
      return false;
    want += wantLength;
    text += haveLength;
  }
}

void AppendOutput(OutputText& out, const char* text, std::size_t n) {
  if (out.text == nullptr || out.capacity == 0) {
    out.full = out.full || n > 0;
    return;
  }
  const std::size_t room = out.capacity - 1 - out.length;
  if (n > room) {
    n = room;
    out.full = true;
  }
  std::memcpy(out.text + out.length, text, n);
  out.length += n;
  out.text[out.length] = 0;
}

void AppendOutput(OutputText& out, const char* text) { AppendOutput(out, text, std::strlen(text)); }

void AppendMessage(WorkingState& st, int number, const MessageArg* args, int count) {
  if (number < 0 || number >= kMessageSlots) return;
  const char* text = st.messages ? st.messages[number] : DefaultMessage(number);
  // The table only ever holds checked texts; checking again keeps a table
  // filled by other means from driving the formatting.
  if (!PlaceholdersMatch(number, text)) text = DefaultMessage(number);

  int length = 0;
  const char* conv = NextConversion(text, &length);
  if (conv == nullptr) {
    AppendLiteral(st.out, text, text + std::strlen(text), false);
    return;
  }
  // The leading "%s" stands for the output so far: what precedes it goes in
  // front of the output, everything after it behind.
  AppendLiteral(st.out, text, conv, true);
  const char* t = conv + length;
  int next = 0;
  while ((conv = NextConversion(t, &length)) != nullptr) {
    AppendLiteral(st.out, t, conv, false);
    int precision = -1;
    if (const char* dot = static_cast<const char*>(std::memchr(conv, '.', static_cast<std::size_t>(length)))) {
      precision = 0;
      for (const char* d = dot + 1; IsDigit(*d); ++d) precision = precision * 10 + (*d - '0');
    }
    AppendConversion(st.out, conv[length - 1], precision, next < count ? &args[next] : nullptr);
    ++next;
    t = conv + length;
  }
  AppendLiteral(st.out, t, t + std::strlen(t), false);
}

int Fail(WorkingState& st, Error e, std::initializer_list<MessageArg> args) {
  // The message is the last line: no value of x ends the output, and a
  // message that follows printed lines is the reason of its own line.
  st.finalValue = false;
  if (st.recording && st.lineCount > 0) {
    StepReason& r = st.reasons[st.lineCount];
    r = StepReason{};
    r.kind = StepKind::kError;
    r.number = static_cast<unsigned char>(Number(e));
    st.reasonCount = st.lineCount + 1;
  }
  AppendMessage(st, Number(e), args.begin(), static_cast<int>(args.size()));
  return Number(e);
}

}  // namespace engine
