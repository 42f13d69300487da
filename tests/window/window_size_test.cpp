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
