// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture and the strip of the left column.
#include "window/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

// The pictures are compiled into the window library, whose resources a static
// library must register itself (outside any namespace).
static void InitPictureResources() { Q_INIT_RESOURCE(resources); }

namespace window {

QIcon ProgramIcon() {
  static const bool registered = (InitPictureResources(), true);
  (void)registered;
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/calvora/icons/calvora-%1.png").arg(size), QSize(size, size));
  return icon;
}

namespace {

// The column's colours: the pane's navy fading into its dark cyan.
QLinearGradient ColumnGradient(int height) {
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0.0, QColor(0, 0, 128));
  g.setColorAt(1.0, QColor(0, 100, 100));
  return g;
}

}  // namespace

QPixmap BannerPicture() {
  QPixmap pixmap(100, 368);
  QPainter p(&pixmap);
  p.fillRect(pixmap.rect(), ColumnGradient(pixmap.height()));
  const QPixmap icon = ProgramIcon().pixmap(64, 64);
  p.drawPixmap((pixmap.width() - 64) / 2, 14, icon);
  // The name runs up the column, as on a book's spine.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(30);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(255, 255, 255, 220));
  p.translate(pixmap.width() / 2 + 11, pixmap.height() - 16);
  p.rotate(-90);
  p.drawText(0, 0, QStringLiteral("Calvora"));
  return pixmap;
}

QPixmap StripPicture() {
  QPixmap pixmap(100, 20);
  QPainter p(&pixmap);
  p.fillRect(pixmap.rect(), QColor(0, 100, 100));
  return pixmap;
}

}  // namespace window
