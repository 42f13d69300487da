// SPDX-License-Identifier: MIT
// calvora: the window.
#include <QApplication>

#include "window/calvora_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Calvora"));
  window::CCalvoraApp calvora(argc, argv);
  calvora.InitInstance();
  return 0;
}
