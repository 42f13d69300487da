// SPDX-License-Identifier: MIT
// What the window asks of the desktop: message boxes, file dialogs, opening documents.
#pragma once

#include <string>

class QWidget;

namespace window {

// Every text crosses this interface as the program's own bytes; the Qt
// implementation decodes and encodes them. A test implementation records the
// calls and returns scripted answers, so every command runs headless.
class CPlatform {
 public:
  virtual ~CPlatform() = default;

  // A message box with one OK button, owned by `owner`.
  virtual void MessageBox(QWidget* owner, const std::string& text, const std::string& caption) = 0;

  // The file-open and file-save dialogs. `filter` is in the notation
  // "Description (*.ext)|*.ext||"; `defaultExtension` is appended to a chosen
  // name that has none. False when the user cancels; `path` is then unchanged.
  virtual bool OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                              const std::string& filter, std::string& path) = 0;
  virtual bool SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                              const std::string& filter, std::string& path) = 0;

  // Opens a document with the program the desktop associates with it. The
  // result tells whether the desktop accepted the request; callers may ignore it.
  virtual bool OpenDocument(const std::string& path) = 0;
};

// The desktop through Qt.
class CQtPlatform : public CPlatform {
 public:
  void MessageBox(QWidget* owner, const std::string& text, const std::string& caption) override;
  bool OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                      const std::string& filter, std::string& path) override;
  bool SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                      const std::string& filter, std::string& path) override;
  bool OpenDocument(const std::string& path) override;
};

// Turns "Calvora file (*.vql)|*.vql||" into the Qt notation
// "Calvora file (*.vql) (*.vql)"; a pair's pattern list may hold several
// patterns separated by ';'. A filter without any bar is taken as it stands.
std::string QtFilterText(const std::string& filter);

}  // namespace window
