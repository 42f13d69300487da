// SPDX-License-Identifier: MIT
// A desktop for tests: records every request and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "window/platform.h"

namespace window {

class CTestPlatform : public CPlatform {
 public:
  struct Call {
    std::string kind;  // "MessageBox", "OpenFileDialog", "SaveFileDialog", "ConfirmReplace", "OpenDocument"
    std::string text;  // message text, default extension or document path
    std::string extra; // caption or filter
  };

  // The answers of the file dialogs, taken in order; an empty script or an
  // empty answer means the user cancelled.
  std::deque<std::string> fileAnswers;
  // When the save dialog's answer names an existing file, the dialog asks
  // whether to replace it ("ConfirmReplace" with the path); these are the
  // user's answers, in order. An empty script means yes; no is a cancel.
  std::deque<bool> replaceAnswers;
  // What OpenDocument reports.
  bool documentOpens = true;

  std::vector<Call> calls;

  void MessageBox(QWidget* owner, const std::string& text, const std::string& caption) override;
  bool OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                      const std::string& filter, std::string& path) override;
  bool SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                      const std::string& filter, std::string& path) override;
  bool OpenDocument(const std::string& path) override;

 private:
  bool Answer(std::string& path);
};

}  // namespace window
