// SPDX-License-Identifier: MIT
// The program icon as the window's resources hold it, and the pictures drawn from their
// vector sources at any pixel density.
#include "window/pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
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

  // At two device pixels per pixel a picture is drawn with the detail of that
  // density, as its source drawn at twice the size, not as the one-to-one drawing
  // stretched (which is what a bitmap gives).
  void picturesAreSharpAtAnyDensity_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::newRow("side picture") << window::BannerSource() << QSize(100, 368);
    QTest::newRow("logo") << window::LogoSource() << QSize(160, 106);
  }

  void picturesAreSharpAtAnyDensity() {
    QFETCH(QString, source);
    QFETCH(QSize, size);
    window::CPicture picture(source);
    QVERIFY(picture.IsValid());
    picture.resize(size);
    auto draw = [&](qreal ratio) {
      QImage image(size * ratio, QImage::Format_ARGB32);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      picture.render(&painter);
      return image;
    };
    QImage reference(size * 2, QImage::Format_ARGB32);
    reference.fill(Qt::transparent);
    {
      QPainter painter(&reference);
      QSvgRenderer(source).render(&painter);
    }
    // The share of pixels that differ from the reference by more than a little.
    auto off = [&](const QImage& image) {
      int count = 0;
      for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
          const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
          if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                  std::abs(qAlpha(a) - qAlpha(b)) > 24)
            ++count;
        }
      return double(count) / (reference.width() * reference.height());
    };
    const QImage twice = draw(2);
    QCOMPARE(twice.size(), size * 2);
    const QImage stretched = draw(1).scaled(size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(off(twice) < 0.002, qPrintable(QString::number(off(twice))));
    // The measure tells a stretched drawing apart.
    QVERIFY2(off(stretched) > 0.01, qPrintable(QString::number(off(stretched))));
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
