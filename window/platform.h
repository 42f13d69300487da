// SPDX-License-Identifier: MIT
// What the window asks of the desktop: message boxes, file dialogs, opening documents.
#pragma once

#include <string>

class QUrl;
class QWidget;

namespace window {

// Every text crosses this interface as the program's own bytes; the Qt
// implementation decodes and encodes them. A test implementation records the
// calls and returns scripted answers, so every command runs headless.
class CPlatform {
 public:
  virtual ~CPlatform() = default;

  // A message box with one OK button, owned by `owner`. Text and caption are
  // shown as plain text, whatever they hold.
  virtual void MessageBox(QWidget* owner, const std::string& text, const std::string& caption) = 0;

  // The file-open and file-save dialogs. `filter` is in the notation
  // "Description (*.ext)|*.ext||". False when the user cancels; `path` is then
  // unchanged. The open dialog returns a chosen name that exists as it is and
  // appends `defaultExtension` to one that does not exist and has none. The
  // save dialog appends it to a name typed without one and asks before
  // replacing a file of the name it returns; declining is cancelling.
  virtual bool OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                              const std::string& filter, std::string& path) = 0;
  virtual bool SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                              const std::string& filter, std::string& path) = 0;

  // Opens a document with the program the desktop associates with it, or a
  // link (a web or mail address) with the desktop's program for it; see
  // DocumentUrl. The result tells whether the desktop accepted the request;
  // callers may ignore it.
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

// Turns "Calvora file (*.vql)|*.vql||" into the Qt notation "Calvora file (*.vql)":
// a description that already ends with its patterns in brackets is taken as it
// stands, any other gets them appended, so the patterns are shown once. A pair's
// pattern list may hold several patterns separated by ';'. A filter without any
// bar is taken as it stands.
std::string QtFilterText(const std::string& filter);

// What the desktop is asked to open for a document or link target: a target
// with a scheme of its own ("https:", "mailto:") as that address; a path, and
// anything that names an existing file, as a local file.
QUrl DocumentUrl(const std::string& target);

}  // namespace window
