// SPDX-License-Identifier: MIT
// Message texts and the bounded output: placeholder checks, formatting by appending.
#include "engine/messages.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/format_text.h"
#include "engine/limits.h"
#include "engine/text_writer.h"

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

// The text of one argument as a validated conversion prints it; an argument
// of another kind than the conversion wants, or a missing one, prints nothing.
void ArgumentText(const char* conversion, int length, const MessageArg* arg, char (&text)[16]) {
  text[0] = 0;
  if (arg == nullptr) return;
  const char kind = conversion[length - 1];
  if (kind == 'd' && arg->kind == MessageArg::kNumber) {
    *std::to_chars(text, text + sizeof text - 1, arg->number).ptr = 0;
  } else if (kind == 'c' && arg->kind == MessageArg::kChar) {
    text[0] = arg->c;
    text[1] = 0;
  } else if (kind == 's' && arg->kind == MessageArg::kLetters && arg->letters) {
    std::size_t precision = sizeof text - 1;
    if (const char* dot = static_cast<const char*>(std::memchr(conversion, '.', static_cast<std::size_t>(length)))) {
      precision = 0;
      for (const char* d = dot + 1; *d >= '0' && *d <= '9' && precision < sizeof text; ++d)
        precision = precision * 10 + static_cast<std::size_t>(*d - '0');
      if (precision > sizeof text - 1) precision = sizeof text - 1;
    }
    std::size_t n = 0;
    while (n < precision && arg->letters[n]) {
      text[n] = arg->letters[n];
      ++n;
    }
    text[n] = 0;
  }
}

// Writes [t, end) of a message text with its arguments into a buffer and
// hands it to the output, in front of it or behind it.
void AppendFilled(OutputText& out, const char* t, const char* end, const MessageArg* args, int count, bool front) {
  constexpr int kMaxArguments = 8;
  char texts[kMaxArguments][16];
  const char* pointers[kMaxArguments] = {};
  int n = 0;
  int length = 0;
  for (const char* conv = t; n < kMaxArguments && (conv = NextConversion(conv, end, &length)) != nullptr;
       conv += length, ++n) {
    ArgumentText(conv, length, n < count ? &args[n] : nullptr, texts[n]);
    pointers[n] = texts[n];
  }
  char format[kMessageRoom];
  const std::size_t flen = std::min(static_cast<std::size_t>(end - t), sizeof format - 1);
  std::memcpy(format, t, flen);
  format[flen] = 0;
  char buf[2 * kMessageRoom];
  TextWriter w{buf, sizeof buf};
  FillText(w, format, pointers, n);
  const std::size_t written = w.Finish();
  if (front) PrependOutput(out, buf, written);
  else AppendOutput(out, buf, written);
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

  // The leading "%s" stands for the output so far: what precedes it goes in
  // front of the output, everything after it behind.
  const char* end = text + std::strlen(text);
  int length = 0;
  const char* conv = NextConversion(text, end, &length);
  if (conv == nullptr) {
    AppendFilled(st.out, text, end, nullptr, 0, false);
    return;
  }
  AppendFilled(st.out, text, conv, nullptr, 0, true);
  AppendFilled(st.out, conv + length, end, args, count, false);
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
