// SPDX-License-Identifier: MIT
// The main window's size at start-up and at its minimum, and how it runs: what the
// offscreen platform shows of it (tests/window/desktop runs the rest on a real desktop).
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialog_fixture.h"

namespace window {

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  // A stored rectangle far larger than the screen opens a window no larger than the
  // screen, at the stored place, and the close stores that size instead.
  void hugeStoredRectangleIsCutToTheScreen_data() {
    QTest::addColumn<QByteArray>("right");
    QTest::newRow("20,000") << QByteArray("20100");
    QTest::newRow("largest integer") << QByteArray("2147483647");
  }

  void hugeStoredRectangleIsCutToTheScreen() {
    QFETCH(QByteArray, right);
    DialogFixture f;
    f.WriteSettings("WinRectLeft=\"100\"\r\nWinRectTop=\"120\"\r\nWinRectRight=\"" + right.toStdString() +
                         "\"\r\nWinRectBottom=\"" + right.toStdString() + "\"\r\n");
    CCalvoraDlg& d = f.Start();
    QApplication::processEvents();
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(d.width() <= available.width());
    QVERIFY(d.height() <= available.height());
    QCOMPARE(d.geometry().topLeft(), QPoint(100, 120));
    QVERIFY(d.close());
    const std::string written = f.ReadBytes(f.SettingsFile());
    QVERIFY2(written.find("WinRectRight=\"" + std::to_string(100 + d.width()) + "\"") != std::string::npos,
             written.c_str());
  }

  // Edges at or beyond the ends of a 32-bit integer start the window where the
  // template puts it (nothing is stored that can be shown), and the close stores
  // where it is. The sanitizer build stops at an overflow on the way.
  void storedEdgesAtTheEndsOfTheIntegerRange_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("left and right") << QByteArray("WinRectLeft=\"-2147483648\"\r\nWinRectRight=\"-2147483648\"\r\n");
    QTest::newRow("top and bottom") << QByteArray("WinRectTop=\"-2147483648\"\r\nWinRectBottom=\"-2147483648\"\r\n");
    QTest::newRow("below the least") << QByteArray(
        "WinRectLeft=\"-99999999999\"\r\nWinRectTop=\"-99999999999\"\r\nWinRectRight=\"-99999999999\"\r\n"
        "WinRectBottom=\"-99999999999\"\r\n");
    QTest::newRow("least to largest") << QByteArray(
        "WinRectLeft=\"-2147483648\"\r\nWinRectTop=\"-2147483648\"\r\nWinRectRight=\"2147483647\"\r\n"
        "WinRectBottom=\"2147483647\"\r\n");
    QTest::newRow("all largest") << QByteArray(
        "WinRectLeft=\"2147483647\"\r\nWinRectTop=\"2147483647\"\r\nWinRectRight=\"2147483647\"\r\n"
        "WinRectBottom=\"2147483647\"\r\n");
  }

  void storedEdgesAtTheEndsOfTheIntegerRange() {
    QFETCH(QByteArray, stored);
    DialogFixture plain;
    CCalvoraDlg& first = plain.Start();
    QApplication::processEvents();
    const QRect asked = first.geometry();
    DialogFixture f;
    f.WriteSettings(stored.toStdString());
    CCalvoraDlg& d = f.Start();
    QApplication::processEvents();
    QCOMPARE(d.geometry(), asked);
    QVERIFY(d.m_rcWindow.width() >= 0 && d.m_rcWindow.height() >= 0);
    QVERIFY(d.close());
    const std::string written = f.ReadBytes(f.SettingsFile());
    QVERIFY2(written.find("WinRectLeft=\"" + std::to_string(d.geometry().x()) + "\"") != std::string::npos,
             written.c_str());
    QVERIFY2(written.find("WinRectRight=\"" + std::to_string(d.geometry().x() + d.width()) + "\"") != std::string::npos,
             written.c_str());
  }

  // The program's main window is no dialog over another: while it runs it is not modal.
  void runsWithoutModality() {
    DialogFixture f;
    CCalvoraDlg d(f.platform, CStartup{{f.folder + "calvora"}, f.folder, {}});
    bool shown = false;
    Qt::WindowModality modality = Qt::ApplicationModal;
    QTimer::singleShot(0, &d, [&] {
      shown = d.isVisible();
      modality = d.windowModality();
      d.close();
    });
    d.DoModal();
    QVERIFY(shown);
    QCOMPARE(modality, Qt::NonModal);
    QVERIFY(!d.isVisible());
  }

  // At the smallest size the window takes, every control lies inside it: the keypad
  // is wider than the whole window's minimum width with this font.
  void everyControlShowsAtTheMinimum() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QApplication::processEvents();
    QVERIFY(!d.minimumSize().isEmpty());
    d.resize(1, 1);
    QApplication::processEvents();
    QApplication::processEvents();
    QCOMPARE(d.size(), d.minimumSize());
    QVERIFY(d.windowHandle()->frameGeometry().width() >= 640);
    QVERIFY(d.windowHandle()->frameGeometry().height() >= 450);
    const QRect client = d.Client()->rect();
    for (QWidget* w : d.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (w == d.GetDlgItem(IDC_BANNER) || w == d.GetDlgItem(IDC_STRIP)) continue;  // pictures may be cut
      QVERIFY2(client.contains(w->geometry()),
               qPrintable(QStringLiteral("%1 at %2 x %3 outside %4").arg(w->metaObject()->className())
                              .arg(w->x() + w->width()).arg(w->y() + w->height()).arg(client.width())));
    }
  }
};

}  // namespace window

QTEST_MAIN(window::WindowSizeTest)
#include "window_size_test.moc"
