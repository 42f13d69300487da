// SPDX-License-Identifier: MIT
// Equation files that are not equations: huge, binary, endless or blocking. Each
// is refused with the read-error message or loaded as the bytes it holds, quickly,
// and the window solves the next equation as if nothing had happened.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "window/equation_files.h"
#include "window/recent_files.h"
#include "window/syn_script_edit.h"
#include "window/text_bytes.h"

namespace window {
namespace {

std::vector<std::string> Messages(const CTestPlatform& p) {
  std::vector<std::string> out;
  for (const auto& c : p.calls)
    if (c.kind == "MessageBox") out.push_back(c.extra + ": " + c.text);
  return out;
}

std::vector<std::string> Entries(const CCalvoraDlg& d) {
  return RecentEntries(d.MenuBar()->actions()[0]->menu()->actions()[7]->menu());
}

// Every byte value but zero, repeated up to n bytes.
std::string BinaryBytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(1 + i % 255);
  return bytes;
}

enum class Kind { Sparse, Bytes, DevZero, Fifo };

// Makes the hostile file at `path`: a sparse file of `size` bytes, a file of
// the given bytes, a link to an endless device, or a named pipe nobody writes.
bool Make(Kind kind, const std::string& path, qint64 size, const std::string& bytes) {
  switch (kind) {
    case Kind::Sparse: {
      std::ofstream(path, std::ios::binary) << "x=1";
      std::error_code ec;
      std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), ec);
      return !ec;
    }
    case Kind::Bytes: std::ofstream(path, std::ios::binary) << bytes; return true;
    case Kind::DevZero: return symlink("/dev/zero", path.c_str()) == 0;
    case Kind::Fifo: return mkfifo(path.c_str(), 0600) == 0;
  }
  return false;
}

// Solves a fresh equation and returns the block it added to the pane.
std::string SolveAgain(CCalvoraDlg& d) {
  d.m_EDTOutput->ClearText();
  d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
  d.OnCommand(IDC_SOLVE);
  return d.m_EDTOutput->Text();
}

}  // namespace

class HostileFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void hostileEquationFiles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QByteArray>("field");  // the field's bytes after a load
    const qint64 limit = static_cast<qint64>(kMaxEquationFileBytes);
    QTest::newRow("800 MB, sparse") << int(Kind::Sparse) << qint64(800) * 1024 * 1024 << QByteArray() << false
                                    << QByteArray();
    QTest::newRow("one byte over the limit")
        << int(Kind::Sparse) << limit + 1 << QByteArray() << false << QByteArray();
    QTest::newRow("link to an endless device") << int(Kind::DevZero) << qint64(0) << QByteArray() << false
                                               << QByteArray();
    QTest::newRow("named pipe without a writer") << int(Kind::Fifo) << qint64(0) << QByteArray() << false
                                                 << QByteArray();
    const std::string binary = BinaryBytes(limit);
    QTest::newRow("every byte value, exactly at the limit")
        << int(Kind::Bytes) << limit << QByteArray(binary.data(), int(binary.size())) << true
        << QByteArray(binary.data(), int(binary.size()));
    QTest::newRow("zero byte inside") << int(Kind::Bytes) << qint64(0) << QByteArray("x=2\0\xff\xfe(((", 10) << true
                                      << QByteArray("x=2");
    QTest::newRow("invalid UTF-8 and controls")
        << int(Kind::Bytes) << qint64(0) << QByteArray("\x1b[2Jx\xc3=\x80\r\n3\x7f") << true
        << QByteArray("\x1b[2Jx\xc3=\x80\r\n3\x7f");
  }

  // Opened through the Open command, dropped on the window, and named on the
  // command line: the same result every way, in well under a second's work.
  void hostileEquationFiles() {
    QFETCH(int, kind);
    QFETCH(qint64, size);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(QByteArray, field);

    for (const char* way : {"open", "drop", "command line"}) {
      DialogFixture f;
      const std::string path = f.folder + "hostile.vql";
      QVERIFY(Make(static_cast<Kind>(kind), path, size, bytes.toStdString()));
      QElapsedTimer timer;
      timer.start();
      CCalvoraDlg* started = nullptr;
      if (std::string(way) == "command line") {
        started = &f.Start({path});
      } else {
        started = &f.Start();
        started->m_EDTEquation->setText(QStringLiteral("x=7"));
        if (std::string(way) == "open") {
          f.platform.fileAnswers = {path};
          started->OnCommand(ID_OPEN_EQUATION);
        } else {
          started->OnDropFiles({path});
        }
      }
      CCalvoraDlg& d = *started;
      // The refusal looks at a bounded number of bytes, whatever the file claims.
      QVERIFY2(timer.elapsed() < 5000, way);

      if (loads) {
        QVERIFY2(Messages(f.platform).empty(), way);
        // The field shows the bytes up to the first zero (a line edit keeps at
        // most its maximum length of them).
        const QString want = FromBytes(field.toStdString()).left(d.m_EDTEquation->maxLength());
        QVERIFY2(d.m_EDTEquation->text() == want, way);
        QCOMPARE(d.m_acEquationFile, path);
        QVERIFY(Entries(d) == std::vector<std::string>{path});
        // Solving what was loaded ends with a block, whatever it holds.
        d.OnCommand(IDC_SOLVE);
        QVERIFY2(d.m_EDTOutput->Text().find("Solution of '") != std::string::npos, way);
      } else {
        const std::string message = "FEHLER: File '" + path + "' cannot be opened.";
        QVERIFY2(Messages(f.platform) == std::vector<std::string>{message}, way);
        QVERIFY(d.m_acEquationFile.empty());
        QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));
        QVERIFY(Entries(d).empty());
        if (std::string(way) != "command line") QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=7"));
      }
      QVERIFY(d.isVisible());
      const std::string block = SolveAgain(d);
      QVERIFY2(block.find("Solution of '2*x=4'\r\n") != std::string::npos, block.c_str());
    }
  }

  // A settings file with 100,000 recent entries, half of them naming files that
  // are gone: the window starts, and its list holds the last files in order.
  void hundredThousandRecentEntries() {
    DialogFixture f;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
      files.push_back(f.folder + "eq" + std::to_string(i) + ".vql");
      f.Write("eq" + std::to_string(i) + ".vql", "x=" + std::to_string(i));
    }
    std::string settings;
    std::vector<std::string> want;
    for (int i = 0; i < 100000; ++i) {
      const std::string path = i % 2 ? f.folder + "gone" + std::to_string(i) + ".vql" : files[static_cast<std::size_t>(i / 2) % files.size()];
      settings += "Recent=\"" + path + "\"\r\n";
      if (i % 2) continue;
      // Appended at the bottom, an entry already listed moves there.
      want.erase(std::remove(want.begin(), want.end(), path), want.end());
      want.push_back(path);
    }
    QDir().mkpath(QString::fromStdString(f.folder + "config/Ostrelle/Calvora"));
    std::ofstream(f.SettingsFile(), std::ios::binary) << settings;

    QElapsedTimer timer;
    timer.start();
    CCalvoraDlg& d = f.Start();
    const qint64 took = timer.elapsed();
    qInfo("start-up with 100,000 recent entries: %lld ms", static_cast<long long>(took));
    QVERIFY(took < 20000);
    QVERIFY(Entries(d) == want);
    QCOMPARE(SolveAgain(d).find("Solution of '2*x=4'\r\n") != std::string::npos, true);
  }
};

}  // namespace window

QTEST_MAIN(window::HostileFilesTest)
#include "hostile_files_test.moc"
