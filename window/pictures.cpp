// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture, the strip and the About box's logo.
#include "window/pictures.h"

#include <QDir>

// The pictures are compiled into the window library, whose resources a static
// library must register itself (outside any namespace).
static void InitPictureResources() {
  Q_INIT_RESOURCE(resources);
  Q_INIT_RESOURCE(icons);
}

namespace window {

namespace {

void Register() {
  static const bool registered = (InitPictureResources(), true);
  (void)registered;
}

QPixmap Picture(const char* name) {
  Register();
  return QPixmap(QStringLiteral(":/calvora/images/") + QLatin1String(name));
}

}  // namespace

QIcon ProgramIcon() {
  Register();
  QIcon icon;
  // Every size the resources hold, as calvora-SIZE.png.
  const QDir icons(QStringLiteral(":/calvora/icons"));
  for (const QString& name : icons.entryList({QStringLiteral("calvora-*.png")}, QDir::Files)) {
    const int size = name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
    icon.addFile(icons.filePath(name), QSize(size, size));
  }
  return icon;
}

QPixmap BannerPicture() { return Picture("side.png"); }
QPixmap StripPicture() { return Picture("strip.png"); }
QPixmap LogoPicture() { return Picture("logo.png"); }

}  // namespace window
