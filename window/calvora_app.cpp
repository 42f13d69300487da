// SPDX-License-Identifier: MIT
// The application object: runs the main dialog for the life of the process.
#include "window/calvora_app.h"

#include "window/calvora_dlg.h"
#include "window/platform.h"

namespace window {

CCalvoraApp::CCalvoraApp(int argc, char** argv) : m_Arguments(argv, argv + argc) {}

bool CCalvoraApp::InitInstance() {
  CQtPlatform platform;
  CCalvoraDlg dlg(platform, CStartup{m_Arguments, std::string(), DesktopMessagesLocale()});
  dlg.DoModal();
  return false;
}

}  // namespace window
