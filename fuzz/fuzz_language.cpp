// SPDX-License-Identifier: MIT
// Any bytes as a language file, applied to the catalogue with the engine's
// texts installed through SetMessage, then a set of solves that end in every
// message the engine can print. The installed texts are used as formats by the
// engine and the window; the output of each must be what the platform's own
// formatting makes of the text with the arguments its users pass, which only
// holds when no accepted text asks for other arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "frontend/solution_text.h"
#include "fuzz/scratch_file.h"
#include "storage/catalogue.h"

namespace {

using fuzzing::Fail;

// The engine's table, and everything else the catalogue hands out.
class Target : public storage::CCatalogueTarget {
 public:
  explicit Target(engine::CEquationEngine& eng) : m_Engine(eng) {}
  void SetMenuCommandText(int, const std::string& text) override { Check(text); }
  void SetPopupCaption(int, int, const std::string& text) override { Check(text); }
  void SetControlCaption(int, const std::string& text) override { Check(text); }
  void SetTooltip(int, const std::string& text) override { Check(text); }
  void SetDialogString(storage::DialogString which, const std::string& text) override {
    Check(text);
    dialog[static_cast<int>(which)] = text;
  }
  void SetEngineMessage(int slot, const std::string& text) override {
    Check(text);
    m_Engine.SetMessage(slot, text.c_str());
    // What the catalogue accepts the engine must accept too: otherwise a
    // translation would silently show the English text.
    if (text != m_Engine.Message(slot)) Fail("the engine refused a text the catalogue accepted");
    ++engineTexts;
  }
  std::string dialog[static_cast<int>(storage::DialogString::Count)];
  int engineTexts = 0;

 private:
  static void Check(const std::string& text) {
    if (text.empty()) Fail("an empty text must give the default");
    if (text.find('\0') != std::string::npos) Fail("a text cannot hold a zero byte");
  }
  engine::CEquationEngine& m_Engine;
};

// Equations that end in a message with arguments, and those arguments.
struct WithArgs {
  const char* equation;
  int slot;
  int position;
  char c1, c2;
  const char* letters;
};
const WithArgs kWithArgs[] = {
    {"*x=1", 4, 0, '*', 0, nullptr},       {"(", 5, 1, 0, 0, nullptr},
    {"x=(*", 6, 3, '*', 0, nullptr},       {"x=2)", 7, 3, 0, 0, nullptr},
    {"(x)x=1", 8, 3, 'x', 0, nullptr},     {"x=+", 9, 3, '+', 0, nullptr},
    {"x=*2", 10, 2, '=', '*', nullptr},    {"x=.+", 11, 2, 0, 0, nullptr},
    {"x=2a", 12, 3, 'a', 0, nullptr},      {"(x=2)", 13, 2, 0, 0, nullptr},
    {"x=si", 14, 4, 0, 0, nullptr},        {"xy=1", 15, 2, '=', 0, nullptr},
    {"x=foo(1)", 16, 2, 0, 0, "foo"},      {"x=sin", 17, 5, 0, 0, nullptr},
    {"x=sin2", 18, 5, '2', 0, nullptr},    {"x(=1", 19, 1, '(', 0, nullptr},
};

// The message as the platform formats it with the arguments the engine passes.
std::string Formatted(const char* text, const WithArgs& a) {
  char buf[4096];
  switch (a.slot) {
    case 4: std::snprintf(buf, sizeof buf, text, "", a.c1); break;
    case 5: case 7: case 11: case 13: case 14: case 17:
      std::snprintf(buf, sizeof buf, text, "", a.position); break;
    case 10: std::snprintf(buf, sizeof buf, text, "", a.position, a.c1, a.c2); break;
    case 16: std::snprintf(buf, sizeof buf, text, "", a.position, a.letters); break;
    default: std::snprintf(buf, sizeof buf, text, "", a.position, a.c1); break;
  }
  return buf;
}

// Equations whose message takes no argument but the output so far.
std::string LongEquation() { return std::string(256, 'x'); }
std::string DeepEquation() { return std::string(31, '(') + "x" + std::string(31, ')') + "=1"; }
const std::string kNoArgs[] = {
    "", LongEquation(), "x=(2", "y=1", "x", "x=1=2", DeepEquation(),
    "x=1/0", "x=log(0)", "x=lgt(0)", "x=atn(sqr(-1))", "x=aht(-1)", "x=10^10^10",
    "x=sin(y)+2", "x^2=4",
};

std::string Solve(engine::CEquationEngine& eng, const char* equation, int* code) {
  static char out[engine::kOutputRoom + 1];
  out[0] = 0;
  out[engine::kOutputRoom] = 0x5A;
  *code = eng.Solve(equation, out, engine::kOutputRoom);
  if (out[engine::kOutputRoom] != 0x5A) Fail("the output passed its capacity");
  return out;
}

// A small buffer too: the output is cut, terminated, and stays inside it.
void SolveSmall(engine::CEquationEngine& eng, const char* equation, std::size_t capacity,
                const std::string& full) {
  char out[64];
  std::memset(out, 0x5A, sizeof out);
  out[0] = 0;
  eng.Solve(equation, out, capacity);
  if (out[capacity] != 0x5A) Fail("a small output passed its capacity");
  if (std::strlen(out) >= capacity) Fail("a small output must stay terminated");
  // With nothing printed before the message, the cut output is a prefix.
  if (full.compare(0, std::strlen(out), out) != 0) Fail("a cut message must be the full one's start");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::CEquationEngine english;
  static bool checked = false;
  if (!checked) {
    // The table above must describe the engine's own messages.
    for (const WithArgs& a : kWithArgs) {
      int code = 0;
      const std::string got = Solve(english, a.equation, &code);
      if (code != a.slot || got != Formatted(english.Message(a.slot), a)) Fail("the argument table is wrong");
    }
    checked = true;
  }

  const std::string path = fuzzing::WriteScratch("language.ini", data, size);
  engine::CEquationEngine eng;
  Target target(eng);
  storage::LanguageState state;
  storage::ApplyLanguageFile(target, path, state);
  if (target.engineTexts != 31) Fail("every engine slot must be set");

  for (const WithArgs& a : kWithArgs) {
    int code = 0;
    const std::string got = Solve(eng, a.equation, &code);
    if (code != a.slot) Fail("a language changed a result code");
    if (got != Formatted(eng.Message(a.slot), a)) Fail("a message with arguments came out wrong");
    SolveSmall(eng, a.equation, 1 + size % 40, got);
  }

  for (const std::string& equation : kNoArgs) {
    int code = 0, englishCode = 0;
    const std::string got = Solve(eng, equation.c_str(), &code);
    std::string before = Solve(english, equation.c_str(), &englishCode);
    if (code != englishCode) Fail("a language changed a result code");
    if (code == 0) {
      if (got != before) Fail("a solve without error must not depend on the language");
      continue;
    }
    // The English message is the last line; what precedes it is the output
    // that the message's leading "%s" receives.
    const std::string last = english.Message(code) + 2;
    if (before.size() < last.size() || before.compare(before.size() - last.size(), last.size(), last) != 0)
      Fail("the English output must end with its message");
    before.resize(before.size() - last.size());
    static char buf[engine::kOutputRoom + 4096];
    std::snprintf(buf, sizeof buf, eng.Message(code), before.c_str());
    if (got != buf) Fail("a message without arguments came out wrong");
  }

  // The window's formats: the solution block, and the two file messages.
  const std::string& solution = target.dialog[static_cast<int>(storage::DialogString::Solution)];
  std::string block(solution.size() + 64, '\0'), want(solution.size() + 64, '\0');
  frontend::FormatSolutionBlock(solution.c_str(), "x=2", "x = 2\r\n", block.data(), block.size());
  std::snprintf(want.data(), want.size(), solution.c_str(), "x=2", "x = 2\r\n");
  if (std::strcmp(block.c_str(), want.c_str()) != 0) Fail("the solution block came out wrong");
  for (storage::DialogString which : {storage::DialogString::ReadError, storage::DialogString::WriteError}) {
    const std::string& format = target.dialog[static_cast<int>(which)];
    std::string message(format.size() + path.size() + 1, '\0');
    std::snprintf(message.data(), message.size(), format.c_str(), path.c_str());
    if (std::strstr(message.c_str(), path.c_str()) == nullptr) Fail("a file message must name the file");
  }
  return 0;
}
