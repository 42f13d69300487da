// SPDX-License-Identifier: MIT
// The program's pictures: its icon, the side picture and the strip of the left column.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace window {

QIcon ProgramIcon();    // icon 128, every size shipped
QPixmap BannerPicture();  // 100 x 368 pixels
QPixmap StripPicture();   // 100 x 20 pixels

}  // namespace window
