// SPDX-License-Identifier: MIT
// The "?" menu of the main dialog: help, licence, changes and the About box.
//
// Not built yet: empty placeholders for the four commands.
#include "window/calvora_dlg.h"

namespace window {

void CCalvoraDlg::OnHelp() {}
void CCalvoraDlg::OnLicense() {}
void CCalvoraDlg::OnChanges() {}
void CCalvoraDlg::OnInfo() {}

}  // namespace window
