// SPDX-License-Identifier: MIT
// calvora: the window.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calvora_version.h"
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

constexpr const char* kUsage =
    "Usage: calvora [FILE.vql]\n"
    "Opens the Calvora window, an equation solver that shows every step from the\n"
    "equation to the value of x. FILE.vql, an equation file, is loaded at start-up.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "calvora-cli solves equations on the command line (calvora-cli --help).\n";

// --help and --version are answered on standard output without a window; any other
// first argument names the equation file to load. 0, 1 when the text cannot be written,
// -1 when the window is to start.
int AnswerWithoutWindow(int argc, char** argv) {
  if (argc != 2) return -1;
  std::string text;
  if (std::strcmp(argv[1], "--version") == 0) text = std::string("calvora ") + calvora::kVersion + "\n";
  else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) text = kUsage;
  else return -1;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !written) {
    std::fprintf(stderr, "calvora: cannot write standard output\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerWithoutWindow(argc, argv); status >= 0) return status;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Calvora"));
  // Lets the desktop match the window to calvora.desktop, for its icon and name in the task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral("calvora"));
  QuitAfterStartWhenAsked(app);
  window::CCalvoraApp calvora(argc, argv);
  calvora.InitInstance();
  return 0;
}
