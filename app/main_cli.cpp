// SPDX-License-Identifier: MIT
// calvora-cli: solves equations given on the command line with the engine.
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/solution_text.h"
#include "storage/engine_texts.h"
#include "storage/locations.h"

namespace {

const char kUsage[] =
    "usage: calvora-cli [--language NAME] EQUATION...\n"
    "\n"
    "Solves each EQUATION in the unknown x and prints the engine's output as it\n"
    "stands: one line per rewritten equation, or a numbered error message. Blanks\n"
    "and bytes outside 33..127 are removed first, as the window does, so error\n"
    "positions count the characters that remain. Quote each equation for the shell.\n"
    "\n"
    "  --language NAME  print the messages in language NAME of the language list\n"
    "                   (an unknown name keeps the built-in English texts)\n"
    "  -h, --help       show this text and exit\n"
    "\n"
    "Exit status: 0 when every equation was solved, 1 when any ended with an error\n"
    "message, 2 for a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* language = nullptr;
  int equations = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--language") == 0) {
      if (++i == argc) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      language = argv[i];
    } else {
      ++equations;
    }
  }
  if (equations == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  static char output[engine::kOutputRoom];
  static engine::CEquationEngine eng;
  if (language != nullptr) {
    storage::CEngineTexts texts([](int slot, const std::string& text) { eng.SetMessage(slot, text.c_str()); });
    storage::LanguageState state;
    storage::SelectLanguage(texts, storage::ProgramFolder(argv[0]), language, state);
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--language") == 0) {
      ++i;
      continue;
    }
    engine::RemoveBlanks(argv[i]);
    output[0] = 0;
    if (eng.Solve(argv[i], output, sizeof output) != 0) status = 1;
    std::fputs(output, stdout);
  }
  return status;
}
