// SPDX-License-Identifier: MIT
// A desktop for tests: records every request and answers from a script.
#include "tests/support/test_platform.h"

#include "storage/locations.h"

namespace window {

void CTestPlatform::MessageBox(QWidget*, const std::string& text, const std::string& caption) {
  calls.push_back({"MessageBox", text, caption});
}

// Writes path only when it returns true, so a cancelled dialog leaves the caller's value alone. An
// empty answer is used up by the cancel it causes.
bool CTestPlatform::Answer(std::string& path) {
  if (fileAnswers.empty()) return false;
  std::string answer = fileAnswers.front();
  fileAnswers.pop_front();
  if (answer.empty()) return false;
  path = answer;
  return true;
}

bool CTestPlatform::OpenFileDialog(QWidget*, const std::string& defaultExtension,
                                   const std::string& filter, std::string& path) {
  // Recorded before the answer is taken, so a cancelled dialog is in the list as well.
  calls.push_back({"OpenFileDialog", defaultExtension, filter});
  return Answer(path);
}

bool CTestPlatform::SaveFileDialog(QWidget*, const std::string& defaultExtension,
                                   const std::string& filter, std::string& path) {
  calls.push_back({"SaveFileDialog", defaultExtension, filter});
  // Held apart from path until the replace question is settled, so that a refusal leaves path
  // unchanged.
  std::string chosen;
  if (!Answer(chosen)) return false;
  if (storage::FileExists(chosen)) {
    calls.push_back({"ConfirmReplace", chosen, ""});
    // The emptiness test comes first because front() and pop_front() are undefined on an empty
    // deque.
    const bool replace = replaceAnswers.empty() || replaceAnswers.front();
    if (!replaceAnswers.empty()) replaceAnswers.pop_front();
    // Refusing ends the dialog; no further file answer is taken.
    if (!replace) return false;
  }
  path = chosen;
  return true;
}

bool CTestPlatform::OpenDocument(const std::string& path) {
  calls.push_back({"OpenDocument", path, ""});
  return documentOpens;
}

}  // namespace window
