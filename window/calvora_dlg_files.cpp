// SPDX-License-Identifier: MIT
// The main dialog's equation files, result export, recent-file list and settings file.
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cstdint>

#include "storage/catalogue.h"
#include "storage/inifile.h"
#include "storage/locations.h"
#include "storage/settings.h"
#include "window/calvora_dlg.h"
#include "window/equation_files.h"
#include "window/fonts.h"
#include "window/layout.h"
#include "window/platform.h"
#include "window/recent_files.h"
#include "window/syn_script_edit.h"
#include "window/text_bytes.h"

namespace window {

namespace {

constexpr const char kCaptionWithFile[] = "Calvora - ";
constexpr int kRecentPosition = 7;  // of the File menu
constexpr char kConnectedProperty[] = "calvoraConnected";

// A rectangle's far edge as a 32-bit value, saturated rather than wrapped.
std::int32_t FarEdge(int start, int extent) {
  const std::int64_t edge = std::int64_t{start} + extent;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(edge, INT32_MIN, INT32_MAX));
}

}  // namespace

QMenu* CCalvoraDlg::RecentPopup() const {
  const QList<QAction*> bar = m_MenuBar->actions();
  if (bar.isEmpty() || bar[0]->menu() == nullptr) return nullptr;
  const QList<QAction*> file = bar[0]->menu()->actions();
  if (file.size() <= kRecentPosition) return nullptr;
  return file[kRecentPosition]->menu();
}

void CCalvoraDlg::SetCaptionFile(const std::string& path) {
  setWindowTitle(QString::fromLatin1(kCaptionWithFile) + FromBytes(FileNamePart(path)));
}

void CCalvoraDlg::ShowFileError(const std::string& format, const std::string& path) {
  m_Platform.MessageBox(this, FormatWithPath(format, path), m_acMError);
}

void CCalvoraDlg::ResolveStorageFolder() {
  const storage::StorageLocation location = storage::ResolveStorage(m_acProgramFolder);
  m_acStorageFolder = location.m_acStorageFolder;
  m_bStorageRedirected = location.m_bStorageRedirected;
}

bool CCalvoraDlg::LoadEquationFile(const std::string& name) {
  // The path may be m_acEquationFile itself, which is emptied first.
  const std::string path = name;
  m_acEquationFile.clear();
  // What killed saves of this file left beside it goes, as at its next save.
  storage::RemoveStaleSaves(path);
  std::string text;
  if (!ReadEquationFile(path, &text)) {
    ShowFileError(m_acMReadError, path);
    return false;
  }
  m_EDTEquation->setText(FromBytes(text));
  // Bytes that are no UTF-8 are shown as Latin-1 and saved so again.
  m_bEquationLatin1 = !IsValidUtf8(text.data(), text.size());
  AddRecentFile(path, true);
  m_acEquationFile = path;
  SetCaptionFile(path);
  return true;
}

bool CCalvoraDlg::SaveEquationFile(const std::string& name) {
  // Save passes m_acEquationFile itself, which is emptied first.
  const std::string path = name;
  m_acEquationFile.clear();
  const std::string text = ToBytesAs(m_EDTEquation->text().left(kMaxSavedEquationChars), m_bEquationLatin1);
  if (!WriteFileBytes(path, text)) {
    ShowFileError(m_acMWriteError, path);
    return false;
  }
  SetCaptionFile(path);
  AddRecentFile(path, true);
  m_acEquationFile = path;
  return true;
}

void CCalvoraDlg::AddRecentFile(const std::string& name, bool atTop) {
  QMenu* popup = RecentPopup();
  const std::string path = storage::RecentFileEntry(name);  // empty: a path the list cannot keep
  if (popup == nullptr || RecentDeactivated(popup) || !storage::FileExists(path)) return;
  std::vector<std::string> entries = RecentEntries(popup);
  storage::AddRecentFile(entries, path, atTop);
  SetRecentEntries(popup, entries);
  // New entries run their command like every other item of the menu; an entry
  // keeps its action when the list changes, so each is connected once.
  for (QAction* entry : popup->actions()) {
    if (RecentCommand(entry) == 0 || entry->property(kConnectedProperty).toBool()) continue;
    entry->setProperty(kConnectedProperty, true);
    connect(entry, &QAction::triggered, this, [this, entry] {
      if (const int id = RecentCommand(entry)) OnCommand(id);
    });
  }
}

void CCalvoraDlg::OnOpenEquation() {
  std::string path;
  if (m_Platform.OpenFileDialog(this, "vql", m_acMFileType, path)) LoadEquationFile(path);
}

void CCalvoraDlg::OnSaveEquation() {
  if (m_acEquationFile.empty())
    OnSaveEquationAs();
  else
    SaveEquationFile(m_acEquationFile);
}

void CCalvoraDlg::OnSaveEquationAs() {
  std::string path;
  if (m_Platform.SaveFileDialog(this, "vql", m_acMFileType, path)) SaveEquationFile(path);
}

void CCalvoraDlg::OnSaveResult() {
  std::string path;
  if (!m_Platform.SaveFileDialog(this, "txt", m_acMTextfile, path)) return;
  if (!WriteFileBytes(path, ResultFileBytes(m_EDTOutput->Text()))) ShowFileError(m_acMWriteError, path);
}

void CCalvoraDlg::OnRecentDeactivate() {
  // The menu toggles a checkable item by itself before the command runs; the
  // command's own state decides, so a toggle from the menu and one from the
  // settings both end with the mark showing that state.
  m_bRecentDeactivated = !m_bRecentDeactivated;
  if (QAction* item = FindMenuItem(ID_RECENT_DEACTIVATE)) item->setChecked(m_bRecentDeactivated);
}

void CCalvoraDlg::OnRecentClear() { SetRecentEntries(RecentPopup(), {}); }

void CCalvoraDlg::OnRecentEntry(int id) {
  if (QAction* entry = FindMenuItem(id); entry != nullptr && RecentCommand(entry) == id)
    m_acHighlightedRecent = RecentPath(entry);
  // A file that has gone leaves the entry where it is and does nothing.
  if (storage::FileExists(m_acHighlightedRecent)) LoadEquationFile(m_acHighlightedRecent);
}

void CCalvoraDlg::OnMenuSelect(QAction* action) {
  if (RecentCommand(action) != 0) m_acHighlightedRecent = RecentPath(action);
}

void CCalvoraDlg::OnDropFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const std::string& first = paths.front();
  if (ExtensionPart(first) == ".vql") LoadEquationFile(first);
}

void CCalvoraDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CCalvoraDlg::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  OnDropUrls(event->mimeData()->urls());
}

void CCalvoraDlg::OnDropUrls(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) paths.push_back(ToBytes(url.toLocalFile()));
  OnDropFiles(paths);
}

void CCalvoraDlg::LoadSettings() {
  m_acSettingsFile = storage::SettingsPath(m_acStorageFolder);
  const bool firstStart = !storage::FileExists(m_acSettingsFile);
  const storage::Settings s = storage::LoadSettings(m_acSettingsFile);

  if (!s.AlwaysClearSolution) m_CHKAutoClear->setChecked(false);
  if (s.AllSolutions != m_bAllSolutions) OnAllSolutions();
  // Switched off before the entries come back, so a list that was off stays empty.
  if (s.Deactivate) OnRecentDeactivate();
  if (s.ShowReasons != m_bShowReasons) OnShowReasons();

  const std::int64_t width = std::int64_t{s.WinRectRight} - s.WinRectLeft;
  const std::int64_t height = std::int64_t{s.WinRectBottom} - s.WinRectTop;
  m_rcWindow = StoredWindowRect(s.WinRectLeft, s.WinRectTop, s.WinRectRight, s.WinRectBottom);
  if (s.WinMax) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (s.WinRectLeft > 0 && s.WinRectTop > 0 && s.WinRectRight > 0 && s.WinRectBottom > 0 && width > 0 &&
             height > 0) {
    // A left or top edge of 0 or less keeps the template's place. The size is cut
    // to the screen: a stored size larger than that would make a window as large as
    // the desktop allows, costing memory, and the close would store it again.
    const QScreen* screen = QGuiApplication::screenAt(m_rcWindow.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize();
    setGeometry(QRect(m_rcWindow.topLeft(), ClampedToScreen(m_rcWindow.size(), available)));
  }

  for (const std::string& path : s.Recent)
    if (storage::FileExists(path)) AddRecentFile(path, false);

  m_bUseBuildInFont = s.UseBuildInFont;
  QFont base = font();
  if (!m_bUseBuildInFont) {
    GetSystemMessageFont(m_fontSystem);
    base = m_fontSystem;
  }
  FontDescription d = DescribeFont(base);
  m_bUseFontSettings = s.UseFontSettings;
  if (m_bUseFontSettings) {
    if (s.FontDefName) d.faceName = *s.FontDefName;
    if (s.FontDefCharset) d.charSet = static_cast<std::uint8_t>(*s.FontDefCharset & 0xFF);
    if (s.FontDefHeight) d.height = *s.FontDefHeight;
    if (s.FontDefPitch) d.pitchAndFamily = static_cast<std::uint8_t>(*s.FontDefPitch & 0xFF);
  }
  m_fontChosen = FontFromDescription(base, d);
  ApplyDialogFont(m_fontChosen);

  m_bNoStoredLanguage = true;
  if (!s.LanguageName.empty()) {
    m_bNoStoredLanguage = false;
    SelectLanguage(s.LanguageName);
  } else if (firstStart) {
    // A first start speaks the desktop's language when the list has it, and
    // keeps it as if the user had chosen it, so the next start does too.
    const std::string name = storage::LanguageForLocale(m_acProgramFolder, m_Startup.desktopLocale);
    if (!name.empty()) {
      SelectLanguage(name);
      if (m_acLanguageName == name) m_bNoStoredLanguage = false;
    }
  }
}

void CCalvoraDlg::SaveSettings() {
  if (m_acSettingsFile.empty()) return;  // the settings were never read, so there is nowhere to write
  storage::Settings s;
  s.AlwaysClearSolution = m_CHKAutoClear->isChecked();
  s.AllSolutions = m_bAllSolutions;
  s.Deactivate = RecentDeactivated(RecentPopup());
  m_rcWindow = geometry();
  s.WinRectLeft = m_rcWindow.x();
  s.WinRectTop = m_rcWindow.y();
  s.WinRectRight = FarEdge(m_rcWindow.x(), m_rcWindow.width());
  s.WinRectBottom = FarEdge(m_rcWindow.y(), m_rcWindow.height());
  s.WinMax = isMaximized();
  s.LanguageName = m_bNoStoredLanguage ? std::string() : m_acLanguageName;
  s.Recent = RecentEntries(RecentPopup());
  s.ShowReasons = m_bShowReasons;
  storage::SaveSettings(m_acSettingsFile, s);
}

}  // namespace window
