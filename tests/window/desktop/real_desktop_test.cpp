// SPDX-License-Identifier: MIT
// The main window on a real X server with a window manager: what only a desktop that
// frames, places and maximises windows shows. Run by with_desktop.sh.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <fstream>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dialog_fixture.h"
#include "window/platform.h"
#include "window/keypad.h"

namespace window {
namespace {

// One property of a window as the X server holds it, in xprop's words.
QString Property(const QWidget& w, const char* name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QString::fromLatin1(name)});
  if (!xprop.waitForFinished(5000)) return QString();
  return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// The minimum size the window asks the window manager for, or an empty size.
QSize MinimumHint(const QWidget& w) {
  static const QRegularExpression minimum(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
  const QRegularExpressionMatch m = minimum.match(Property(w, "WM_NORMAL_HINTS"));
  return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The frame the window manager has put around the window: left, right, top, bottom.
QMargins FrameExtents(const QWidget& w) {
  static const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
  const QRegularExpressionMatch m = extents.match(Property(w, "_NET_FRAME_EXTENTS"));
  if (!m.hasMatch()) return QMargins(-1, -1, -1, -1);
  return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

bool Maximised(const QWidget& w) {
  const QString state = Property(w, "_NET_WM_STATE");
  return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
         state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The right edge of the rightmost keypad key, in the window's coordinates.
int KeypadRight(CCalvoraDlg& d) {
  int right = 0;
  for (const KeypadKey& key : kKeypad) {
    const QWidget* button = d.GetDlgItem(key.id);
    right = std::max(right, button->mapTo(&d, QPoint(button->width(), 0)).x());
  }
  return right;
}

// Waits until the window is on screen with its frame and minimum hint, and then a
// little longer, for whatever the start-up still had queued.
void Settle(CCalvoraDlg& d) {
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QTRY_VERIFY_WITH_TIMEOUT(FrameExtents(d).left() >= 0 && !MinimumHint(d).isEmpty(), 5000);
  QTest::qWait(150);
}

// The file dialog the window has open, once it lists `folder` with `names` in it,
// or nullptr after a few seconds.
QFileDialog* ListingDialog(const QString& folder, const QStringList& names) {
  QFileDialog* dialog = nullptr;
  for (int i = 0; i < 100 && dialog == nullptr; ++i) {
    dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) QTest::qWait(50);
  }
  if (dialog == nullptr) return nullptr;
  dialog->setDirectory(folder);
  auto* model = dialog->findChild<QFileSystemModel*>();
  if (model == nullptr) return nullptr;
  for (int i = 0; i < 100; ++i) {
    const QModelIndex root = model->index(folder);
    QStringList listed;
    for (int row = 0; row < model->rowCount(root); ++row) listed << model->index(row, 0, root).data().toString();
    bool all = true;
    for (const QString& n : names) all = all && listed.contains(n);
    if (all) return dialog;
    QTest::qWait(50);
  }
  return nullptr;
}

}  // namespace

class RealDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X server: run through with_desktop.sh");
  }

  void mainWindowIsNotModal() {
    DialogFixture f;
    CCalvoraDlg d(f.platform, CStartup{{f.folder + "calvora"}, f.folder, {}});
    QString state = QStringLiteral("<never seen>");
    QTimer::singleShot(0, &d, [&] {
      if (QTest::qWaitForWindowExposed(&d)) {
        QTest::qWait(100);
        state = Property(d, "_NET_WM_STATE");
      }
      d.close();
    });
    d.DoModal();
    QVERIFY2(state.startsWith(QLatin1String("_NET_WM_STATE")), qPrintable(state));
    QVERIFY2(!state.contains(QLatin1String("MODAL")), qPrintable(state));
  }

  void maximisedStateSurvivesACloseAndAStart() {
    DialogFixture f;
    f.WriteSettings("WinMax=\"1\"\r\n");
    for (int run = 0; run < 2; ++run) {
      CCalvoraDlg& d = f.Start();
      Settle(d);
      QTRY_VERIFY_WITH_TIMEOUT(Maximised(d), 3000);
      QVERIFY(d.isMaximized());
      QVERIFY(d.close());
      QVERIFY(f.ReadBytes(f.SettingsFile()).find("WinMax=\"1\"") != std::string::npos);
    }
  }

  void templateSizeIsKept() {
    DialogFixture f;
    const QSize asked = CCalvoraDlg(f.platform, CStartup{{f.folder + "calvora"}, f.folder, {}}).size();
    CCalvoraDlg& d = f.Start();
    Settle(d);
    QCOMPARE(d.size(), asked);
  }

  // The frame is reported late and, for a moment, wrongly by some window managers;
  // a start that reads it then must neither grow the window nor its minimum.
  void twentyStartsAtTheStoredSize() {
    DialogFixture f;
    const std::string stored =
        "WinRectLeft=\"100\"\r\nWinRectTop=\"120\"\r\nWinRectRight=\"900\"\r\nWinRectBottom=\"680\"\r\n";
    for (int run = 0; run < 20; ++run) {
      f.WriteSettings(stored);
      CCalvoraDlg& d = f.Start();
      Settle(d);
      const QMargins frame = FrameExtents(d);
      const QSize least(std::max(640 - frame.left() - frame.right(), KeypadRight(d)),
                        450 - frame.top() - frame.bottom());
      QVERIFY2(d.size() == QSize(800, 560), qPrintable(QStringLiteral("start %1: %2 x %3").arg(run).arg(d.width()).arg(d.height())));
      const QSize hint = MinimumHint(d);
      QVERIFY2(hint.width() >= least.width() && hint.width() <= least.width() + 10 && hint.height() == least.height(),
               qPrintable(QStringLiteral("start %1: minimum %2 x %3").arg(run).arg(hint.width()).arg(hint.height())));
      QVERIFY(d.close());
      QVERIFY(f.ReadBytes(f.SettingsFile()).find("WinRectRight=\"900\"\r\nWinRectBottom=\"680\"") != std::string::npos);
    }
  }

  // Keys as the window system hands them to the window: F10 opens the first menu, a
  // lone Alt reaches the menu bar, and Alt with a letter types nothing.
  void menuBarFromTheKeyboard() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Settle(d);
    QWindow* window = d.windowHandle();
    d.m_EDTEquation->setFocus();
    QTest::keyClick(window, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(d.MenuBar()->actions()[0]->menu()));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QTest::keyClick(window, Qt::Key_Escape);  // leaves the menu bar
    d.m_EDTEquation->setFocus();
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
    QTRY_COMPARE(d.MenuBar()->activeAction(), d.MenuBar()->actions()[0]);
    QTest::keyClick(window, Qt::Key_Escape);
    d.m_EDTEquation->setFocus();
    QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
    QVERIFY(d.m_EDTEquation->text().isEmpty());
  }

  // The Info box is a dialog over the main window: it asks the window manager for a
  // title, a close box and a fixed size, neither a minimise nor a maximise box; the
  // window manager offers to move and close it and never to maximise it. (openbox
  // offers to minimise every dialog whatever it asks for: that action is its own.)
  void infoDialogAsksForNoMinimiseOrMaximise() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Settle(d);
    QString allowed = QStringLiteral("<never seen>");
    QString type, transient, motif;
    QTimer::singleShot(0, &d, [&] {
      QWidget* about = QApplication::activeModalWidget();
      if (about == nullptr || about == &d) return;
      if (QTest::qWaitForWindowExposed(about)) {
        QTRY_VERIFY_WITH_TIMEOUT(Property(*about, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("CLOSE")), 5000);
        allowed = Property(*about, "_NET_WM_ALLOWED_ACTIONS");
        type = Property(*about, "_NET_WM_WINDOW_TYPE");
        transient = Property(*about, "WM_TRANSIENT_FOR");
        motif = Property(*about, "_MOTIF_WM_HINTS");
      }
      about->close();
    });
    d.OnCommand(ID_INFO);
    QVERIFY2(type.contains(QLatin1String("= _NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(type));
    QVERIFY2(transient.contains(QStringLiteral("0x%1").arg(d.winId(), 0, 16)), qPrintable(transient));
    // Flags, functions, decorations: functions and decorations are given, the
    // functions are close, move and resize (to its one size), no minimise (8) and
    // no maximise (16); the decorations have no minimise (32) and no maximise (64) box.
    static const QRegularExpression fields(QStringLiteral("= 0x([0-9a-f]+), 0x([0-9a-f]+), 0x([0-9a-f]+)"));
    const QRegularExpressionMatch m = fields.match(motif);
    QVERIFY2(m.hasMatch(), qPrintable(motif));
    QCOMPARE(m.captured(1).toUInt(nullptr, 16) & 3u, 3u);
    QCOMPARE(m.captured(2).toUInt(nullptr, 16), 0x20u | 0x4u | 0x2u);
    QCOMPARE(m.captured(3).toUInt(nullptr, 16) & (0x20u | 0x40u), 0u);
    QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_CLOSE")), qPrintable(allowed));
    QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MOVE")), qPrintable(allowed));
    QVERIFY2(!allowed.contains(QLatin1String("MAXIMIZE")), qPrintable(allowed));
    QVERIFY2(!allowed.contains(QLatin1String("_NET_WM_ACTION_RESIZE")), qPrintable(allowed));
  }

  // The file dialogs list a folder without reading any file in it: beside a pipe
  // nobody writes (opening it would wait for a writer) and a pipe that is open for
  // writing but never gets data (reading it would wait for good), files whose
  // names do not tell their type, which the MIME database would open and read,
  // as it would a file of /proc that never ends. The list appears with a type for
  // each file, and the kernel reports no entry of the folder opened.
  void fileDialogsReadNoFileToDrawTheList_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
  }

  void fileDialogsReadNoFileToDrawTheList() {
    QFETCH(bool, save);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Settle(d);
    const QString folder = QString::fromStdString(f.folder) + QStringLiteral("listed");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray base = QFile::encodeName(folder) + '/';
    QVERIFY(::mkfifo(base + "silent.vql", 0600) == 0);
    QVERIFY(::mkfifo(base + "waiting", 0600) == 0);
    // Held open for writing, with no data: a reader would wait for good.
    const int held = ::open(base + "waiting", O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    for (const char* name : {"notes", "data.vql", "report.unknownext", "script"}) {
      std::ofstream(std::string(base.constData()) + name, std::ios::binary) << "#!/bin/sh\n%PDF-1.4 x=1";
    }
    // The dialogs list no pipes (they are no files one opens or saves), only the files.
    const QStringList names = {"notes", "data.vql", "report.unknownext", "script"};

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, base.constData(), IN_OPEN | IN_ACCESS) >= 0);

    bool listed = false;
    QStringList types;
    QTimer::singleShot(0, &d, [&] {
      QFileDialog* dialog = ListingDialog(folder, names);
      if (dialog != nullptr) {
        listed = true;
        auto* model = dialog->findChild<QFileSystemModel*>();
        const QModelIndex root = model->index(folder);
        // The types come from a thread of the dialog's; wait until each has one.
        for (int i = 0; i < 100; ++i) {
          types.clear();
          for (int row = 0; row < model->rowCount(root); ++row)
            types << model->index(row, 2, root).data().toString();
          if (!types.contains(QString())) break;
          QTest::qWait(50);
        }
        QTest::qWait(300);
      }
      // Whatever happened, nothing may stay waiting on the pipes.
      const int writer = ::open(base + "silent.vql", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) {
        types << QStringLiteral("<a reader waited on silent.vql>");
        ::close(writer);
      }
      if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &d) modal->close();
    });
    CQtPlatform platform;
    std::string path;
    if (save) platform.SaveFileDialog(&d, "vql", "All files (*)|*||", path);
    else platform.OpenFileDialog(&d, "vql", "All files (*)|*||", path);
    ::close(held);

    QStringList opened;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0) opened << QString::fromLocal8Bit(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    ::close(watch);
    QVERIFY(listed);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(' '))));
    QCOMPARE(types.size(), names.size());
    QVERIFY2(!types.contains(QString()), qPrintable(types.join(QLatin1Char('|'))));
  }

  // The detail list of the German save dialog shows its columns whole: each is
  // at least as wide as its widest entry and its heading.
  void germanSaveDialogShowsItsColumnsWhole() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage("Deutsch");
    Settle(d);
    const QString folder = QString::fromStdString(f.folder) + QStringLiteral("saved");
    QVERIFY(QDir().mkpath(folder));
    std::ofstream(f.folder + "saved/Kurz.txt", std::ios::binary) << std::string(116, 'x');
    std::ofstream(f.folder + "saved/Ergebnis.txt", std::ios::binary) << std::string(2000, 'x');
    QStringList faults;
    QString heading;
    QTimer::singleShot(0, &d, [&] {
      QFileDialog* dialog = ListingDialog(folder, {"Kurz.txt", "Ergebnis.txt"});
      if (dialog == nullptr) {
        faults << QStringLiteral("no list");
      } else {
        dialog->setViewMode(QFileDialog::Detail);
        QTest::qWait(300);
        QTreeView* list = nullptr;
        for (QTreeView* t : dialog->findChildren<QTreeView*>())
          if (t->isVisible()) list = t;
        if (list == nullptr) faults << QStringLiteral("no detail list");
        else {
          QHeaderView* header = list->header();
          heading = list->model()->headerData(1, Qt::Horizontal).toString();
          // A text is shown whole when it fits between the item's two text margins.
          const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
          const QFontMetrics metrics(list->font());
          const QModelIndex root = list->rootIndex();
          for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            if (header->sectionSize(column) < header->sectionSizeHint(column))
              faults << QStringLiteral("heading %1 cut").arg(column);
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
              const QString text = list->model()->index(row, column, root).data().toString();
              const int room = header->sectionSize(column) - 2 * margin;
              if (metrics.elidedText(text, Qt::ElideRight, room) != text)
                faults << QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(room);
            }
          }
        }
      }
      if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &d) modal->close();
    });
    CQtPlatform platform;
    std::string path;
    platform.SaveFileDialog(&d, "txt", d.m_acMTextfile, path);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
    QCOMPARE(heading, QStringLiteral("Gr\u00f6\u00dfe"));
  }

  void everyControlShowsAtTheMinimum() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Settle(d);
    d.resize(1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(d.size(), d.minimumSize(), 3000);
    QTest::qWait(100);
    const QMargins frame = FrameExtents(d);
    QVERIFY(d.width() + frame.left() + frame.right() >= 640);
    QVERIFY(d.height() + frame.top() + frame.bottom() >= 450);
    // The side picture may be cut at the bottom; no control may be.
    const QRect client = d.Client()->rect();
    for (QWidget* w : d.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (w == d.GetDlgItem(IDC_BANNER) || w == d.GetDlgItem(IDC_STRIP)) continue;
      QVERIFY2(client.contains(w->geometry()),
               qPrintable(QStringLiteral("%1 at %2, %3, %4 x %5 outside %6 x %7")
                              .arg(w->metaObject()->className()).arg(w->x()).arg(w->y()).arg(w->width())
                              .arg(w->height()).arg(client.width()).arg(client.height())));
    }
  }
};

}  // namespace window

QTEST_MAIN(window::RealDesktopTest)
#include "real_desktop_test.moc"
