// SPDX-License-Identifier: MIT
// The "?" menu of the main dialog: help, licence, changes and the About box.
#include "window/about_dlg.h"
#include "window/calvora_dlg.h"
#include "window/documents.h"
#include "window/platform.h"

namespace window {

void CCalvoraDlg::OnHelp() { m_Platform.OpenDocument(HelpDocumentPath(m_acProgramFolder, m_acLanguageName)); }

void CCalvoraDlg::OnLicense() { m_Platform.OpenDocument(m_acLicenseFile); }

void CCalvoraDlg::OnChanges() { m_Platform.OpenDocument(m_acReadMeFile); }

void CCalvoraDlg::OnInfo() {
  CAboutDlg about(m_Platform, this);
  about.ShowAbout(m_fontDialog, m_acMBtnOk);
}

}  // namespace window
