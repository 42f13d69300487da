// SPDX-License-Identifier: MIT
// The program icon as the window's resources hold it.
#include "window/pictures.h"

#include <QFile>
#include <QTest>

#include <algorithm>

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // The icon holds each size of the icon list, each drawn at exactly that size.
  void iconHoldsEveryListedSize() {
    QFile list(QStringLiteral(CALVORA_DATA_DIR "/icons/sizes.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<QSize> listed;
    for (const QByteArray& line : list.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) listed.append(QSize(line.toInt(), line.toInt()));
    QVERIFY(listed.size() >= 2);
    const QIcon icon = window::ProgramIcon();
    QList<QSize> held = icon.availableSizes();
    std::sort(held.begin(), held.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(held, listed);
    for (const QSize& size : listed) QCOMPARE(icon.pixmap(size).size(), size);
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
