// SPDX-License-Identifier: MIT
// calvora: the window.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "window/calvora_app.h"
#include "window/calvora_dlg.h"

namespace {

// With CALVORA_QUIT_AFTER_START=1 in the environment the window is closed as soon as it is up,
// as a close request of the user would close it (settings saved), so that a script can start
// the program and see it come up and end without a display or a person; the installed-tree
// test starts it so. The timer polls because start-up may show its own modal boxes first;
// those are closed first, then the main window.
void QuitAfterStartWhenAsked(QApplication& app) {
  const char* quit = std::getenv("CALVORA_QUIT_AFTER_START");
  if (quit == nullptr || std::strcmp(quit, "1") != 0) return;
  auto* timer = new QTimer(&app);
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
      return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<window::CCalvoraDlg*>(w) != nullptr) w->close();
  });
  timer->start();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Calvora"));
  // Lets the desktop match the window to calvora.desktop, for its icon and name in the task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral("calvora"));
  QuitAfterStartWhenAsked(app);
  window::CCalvoraApp calvora(argc, argv);
  calvora.InitInstance();
  return 0;
}
