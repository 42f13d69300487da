// SPDX-License-Identifier: MIT
// The main dialog's layout on resizing, the pictures' placement and the dialog font.
//
// Not built yet: empty placeholders called from the start-up sequence and the
// resize handler until the layout and font operations are written.
#include "window/calvora_dlg.h"

namespace window {

void CCalvoraDlg::PlacePictures() {}
void CCalvoraDlg::OnSize(int, int) {}
void CCalvoraDlg::ApplyDialogFont(const QFont&) {}
void CCalvoraDlg::GetSystemMessageFont(QFont&) {}

}  // namespace window
