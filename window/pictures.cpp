// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture, the strip and the About box's logo.
#include "window/pictures.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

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

QString Picture(const char* name) {
  Register();
  return QStringLiteral(":/calvora/images/") + QLatin1String(name);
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

QString BannerSource() { return Picture("side.svg"); }
QString StripSource() { return Picture("strip.svg"); }
QString LogoSource() { return Picture("logo.svg"); }

CPicture::CPicture(const QString& source, QWidget* parent)
    : QLabel(parent), m_Renderer(new QSvgRenderer(source, this)) {}

bool CPicture::IsValid() const { return m_Renderer->isValid(); }

void CPicture::paintEvent(QPaintEvent*) {
  // The painter works in device pixels of the screen, so the vectors are drawn at
  // its full resolution.
  QPainter painter(this);
  m_Renderer->render(&painter, QRectF(contentsRect()));
}

}  // namespace window
