// SPDX-License-Identifier: MIT
// The main window on a real X server with a window manager: what only a desktop that
// frames, places and maximises windows shows. Run by with_desktop.sh.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "dialog_fixture.h"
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
