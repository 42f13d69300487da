// SPDX-License-Identifier: MIT
// A main dialog for tests: its own program folder, the test desktop, started and shown.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "window/calvora_dlg.h"
#include "tests/support/test_platform.h"

namespace window {

// A dialog whose program folder is a fresh temporary folder, so that the
// language list and the documents a test needs are exactly those it writes.
class DialogFixture {
 public:
  // The settings and the installation record go to folders of the fixture's own,
  // so no test reads or writes the user's or the machine's files.
  DialogFixture() {
    folder = dir.path().toStdString() + "/";
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QDir(dir.path()).mkpath(QStringLiteral("shared"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("CALVORA_SHARED_DIR", QFile::encodeName(dir.filePath(QStringLiteral("shared"))));
  }

  // Where the settings file of this fixture's dialogs lives.
  std::string SettingsFile() const { return folder + "config/Ostrelle/Calvora/Calvora.ini"; }

  // Writes a file of the program folder (bytes as given).
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder + name, std::ios::binary) << bytes;
  }

#ifdef CALVORA_DATA_DIR
  // Copies the shipped language list and language files into the program
  // folder; false when one of them cannot be read.
  bool ShipLanguages() const {
    for (const char* name : {"Languages.ini", "Deutsch.ini", "English.ini"}) {
      QFile src(QStringLiteral(CALVORA_DATA_DIR "/") + QLatin1String(name));
      if (!src.open(QIODevice::ReadOnly)) return false;
      Write(name, src.readAll().toStdString());
    }
    return true;
  }
#endif

  // Writes the settings file the fixture's dialogs read at start-up.
  void WriteSettings(const std::string& bytes) const {
    QDir().mkpath(QString::fromStdString(folder + "config/Ostrelle/Calvora"));
    std::ofstream(SettingsFile(), std::ios::binary) << bytes;
  }

  // The bytes of a file, or "<missing>".
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  template <typename Dialog = CCalvoraDlg>
  Dialog& Start(std::vector<std::string> extraArguments = {}) {
    std::vector<std::string> args{folder + "calvora"};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    auto owned = std::make_unique<Dialog>(platform, CStartup{args, folder, desktopLocale});
    Dialog& d = *owned;
    dlg = std::move(owned);
    dlg->OnInitDialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    if (!QTest::qWaitForWindowActive(dlg.get())) qWarning("the dialog did not become active");
    return d;
  }

  QTemporaryDir dir;
  std::string folder;
  CTestPlatform platform;
  // The desktop's locale the dialogs are started with; none unless a test sets one.
  std::string desktopLocale;
  std::unique_ptr<CCalvoraDlg> dlg;
};

}  // namespace window
