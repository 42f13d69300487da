// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture, the strip and the About box's logo.
#include "window/pictures.h"

// The pictures are compiled into the window library, whose resources a static
// library must register itself (outside any namespace).
static void InitPictureResources() { Q_INIT_RESOURCE(resources); }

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
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/calvora/icons/calvora-%1.png").arg(size), QSize(size, size));
  return icon;
}

QPixmap BannerPicture() { return Picture("side.png"); }
QPixmap StripPicture() { return Picture("strip.png"); }
QPixmap LogoPicture() { return Picture("logo.png"); }

}  // namespace window
