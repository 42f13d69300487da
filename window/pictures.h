// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture, the strip and the About box's logo.
#pragma once

#include <QIcon>
#include <QLabel>
#include <QString>

class QSvgRenderer;

namespace window {

QIcon ProgramIcon();      // icon 128, every size shipped
// The pictures' vector sources in the resources.
QString BannerSource();   // bitmap 129, the side picture: 100 x 368 pixels
QString StripSource();    // bitmap 138, the strip: 100 x 20 pixels
QString LogoSource();     // bitmap 140, the About box's logo: 160 x 106 pixels

// A picture control drawn from its vector source, stretched to the control's size,
// at whatever pixel density the screen has: sharp above 96 dpi, never a bitmap
// scaled up.
class CPicture : public QLabel {
  Q_OBJECT

 public:
  CPicture(const QString& source, QWidget* parent = nullptr);
  // Whether the source could be read.
  bool IsValid() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer* m_Renderer;
};

}  // namespace window
