// SPDX-License-Identifier: MIT
// What assistive tools see of the window: pictures that only decorate are left out.
#pragma once

class QWidget;

namespace window {

// Marks a picture as decoration: assistive tools do not find it among its parent's
// children, and it reports itself invisible when asked directly.
void MarkAsDecoration(QWidget* picture);

}  // namespace window
