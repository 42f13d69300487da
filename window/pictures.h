// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture, the strip and the About box's logo.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace window {

QIcon ProgramIcon();      // icon 128, every size shipped
QPixmap BannerPicture();  // bitmap 129, the side picture: 100 x 368 pixels
QPixmap StripPicture();   // bitmap 138, the strip: 100 x 20 pixels
QPixmap LogoPicture();    // bitmap 140, the About box's logo: 160 x 106 pixels

}  // namespace window
