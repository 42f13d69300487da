// SPDX-License-Identifier: MIT
// The main dialog's equation files, result export, recent-file list and settings file.
//
// Not built yet: every function here is an empty placeholder that keeps the
// dialog's start-up, commands and close request in their places until the
// file commands, the recent-file list and the settings are written.
#include "window/calvora_dlg.h"

namespace window {

void CCalvoraDlg::ResolveStorageFolder() {}
void CCalvoraDlg::LoadSettings() {}
void CCalvoraDlg::SaveSettings() {}

bool CCalvoraDlg::LoadEquationFile(const std::string&) { return false; }
bool CCalvoraDlg::SaveEquationFile(const std::string&) { return false; }
void CCalvoraDlg::AddRecentFile(const std::string&, bool) {}

void CCalvoraDlg::OnOpenEquation() {}
void CCalvoraDlg::OnSaveEquation() {}
void CCalvoraDlg::OnSaveEquationAs() {}
void CCalvoraDlg::OnSaveResult() {}
void CCalvoraDlg::OnRecentDeactivate() {}
void CCalvoraDlg::OnRecentClear() {}
void CCalvoraDlg::OnRecentEntry(int) {}
void CCalvoraDlg::OnMenuSelect(QAction*) {}
void CCalvoraDlg::OnDropFiles(const std::vector<std::string>&) {}

}  // namespace window
