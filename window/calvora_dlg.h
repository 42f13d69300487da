// SPDX-License-Identifier: MIT
// The main dialog: equation field, keypad, Solve, the output pane, menus and accelerators.
#pragma once

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <map>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/all_solutions.h"
#include "engine/explain.h"
#include "frontend/identifiers.h"
#include "frontend/solution_text.h"
#include "frontend/speech_texts.h"
#include "storage/catalogue.h"
#include "window/dialog_units.h"
#include "window/language_menu.h"
#include "window/recent_files.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTranslator;
class QWidget;

namespace window {

class CAnnouncer;
class CPlatform;
class CPlotDialog;
class CSynScriptEdit;

// Command identifiers of the menu and of the accelerator table.
enum Command : int {
  ID_APP_EXIT = frontend::id::kAppExit,
  ID_CLEAR_RESULT = frontend::id::kClearResult,
  ID_SAVE_RESULT = frontend::id::kSaveResult,
  ID_OPEN_EQUATION = frontend::id::kOpenEquation,
  ID_SAVE_EQUATION_AS = frontend::id::kSaveEquationAs,
  ID_SELECT_ALL = frontend::id::kSelectAll,
  ID_COPY = frontend::id::kCopy,
  ID_HELP = frontend::id::kHelp,
  ID_CLEAR_EQUATION = frontend::id::kClearEquation,
  ID_RECENT_DEACTIVATE = frontend::id::kRecentDeactivate,
  ID_RECENT_CLEAR = frontend::id::kRecentClear,
  ID_INFO = frontend::id::kInfo,
  ID_CHANGES = frontend::id::kChanges,
  ID_LICENSE = frontend::id::kLicense,
  ID_SAVE_EQUATION = frontend::id::kSaveEquation,
  ID_NEW_EQUATION = frontend::id::kNewEquation,
  ID_SHOW_REASONS = frontend::id::kShowReasons,
  ID_ALL_SOLUTIONS = frontend::id::kAllSolutions,
  ID_PICTURE = frontend::id::kPicture,
  ID_RECENT_FIRST = kFirstRecentCommand,  // the recent-file entries, top first
  ID_RECENT_LAST = kLastRecentCommand,
  ID_LANGUAGE_FIRST = kFirstLanguageCommand,  // the language submenu's items, top first
  ID_LANGUAGE_LAST = kLastLanguageCommand,
};

// Control identifiers of the dialog template.
enum Control : int {
  IDC_EQUATION = frontend::id::kEquation,
  IDC_LABEL_EQUATION = frontend::id::kLabelEquation,
  IDC_SOLVE = frontend::id::kSolve,
  IDC_AUTO_CLEAR = frontend::id::kAutoClear,
  IDC_OUTPUT = frontend::id::kOutput,
  IDC_STRIP = frontend::id::kStrip,
  IDC_BANNER = frontend::id::kBanner,
};

// One entry of the accelerator table: a key with exactly these modifiers.
struct Accelerator {
  int key;                       // Qt::Key
  std::uint32_t modifiers;       // Qt::KeyboardModifiers
  int command;
};

// The accelerator table, in its order. The first match wins: Ctrl+N stands
// twice and runs Clear equation.
extern const std::vector<Accelerator> kAccelerators;

// The first entry of the accelerator table for a command, or nullptr; and its key.
const Accelerator* AcceleratorOf(int command);
QKeySequence KeyOf(const Accelerator& a);

// What the program was started with.
struct CStartup {
  std::vector<std::string> arguments;  // the command line, the program's path first
  std::string programFolder;           // when not empty, used instead of the executable's folder
  // The desktop's locale for messages ("de_DE.UTF-8"; see DesktopMessagesLocale).
  // On a first start it chooses the language; empty chooses none.
  std::string desktopLocale;
};

// The locale the desktop asks messages in: LC_ALL, else LC_MESSAGES, else LANG,
// the first that is set and not empty; empty when none is.
std::string DesktopMessagesLocale();

class CCalvoraDlg : public QDialog, public storage::CCatalogueTarget {
  Q_OBJECT

 public:
  CCalvoraDlg(CPlatform& platform, CStartup startup, QWidget* parent = nullptr);
  ~CCalvoraDlg() override;

  // The start-up sequence, once, before the dialog is shown; DoModal runs it
  // and then the dialog's loop.
  bool OnInitDialog();
  int DoModal();

  // The client area below the menu bar, which holds every control.
  QWidget* Client() const { return m_Client; }
  QWidget* GetDlgItem(int id) const;
  QMenuBar* MenuBar() const { return m_MenuBar; }
  // The menu item carrying a command, anywhere in the menu bar, or nullptr.
  QAction* FindMenuItem(int command) const;
  // The language submenu of the File menu, or nullptr when the language list
  // offers no language.
  QMenu* LanguagePopup() const { return m_LanguagePopup; }
  const CDialogUnits& Units() const { return m_Units; }

  // Runs a command of the menu, the accelerator table or the keypad.
  void OnCommand(int id);

  // Solve and the Edit commands.
  void OnSolve();
  void OnSelectAll();
  void OnCopy();
  void OnClearResult();
  void OnClearEquation();
  void OnNewEquation();
  // Edit > Show reasons: each step's reason under its line, from the next solve on.
  void OnShowReasons();
  bool ShowsReasons() const { return m_bShowReasons; }
  // Every solution under each block (checkable, kept in the settings), and
  // the picture of the equation in the field.
  void OnAllSolutions();
  void OnPicture();
  bool AllSolutionsShown() const { return m_bAllSolutions; }
  CPlotDialog* PlotDialog() const { return m_pPlotDialog; }

  // The keypad.
  void InsertIntoEquation(const QString& text);
  void OnKeypad(int id);
  void OnClearSelection();
  void OnClearAll();

  void OnExit();

  // The catalogue's targets: menu items, popups, captions, tooltips, the
  // dialog's own texts and the engine's message slots.
  void SelectLanguage(const std::string& name);
  void ApplyLanguageFile(const std::string& path);
  // A language chosen from the language submenu; it is kept at the next close.
  void OnLanguage(int id);
  bool HasMenu() const override;
  void SetMenuCommandText(int command, const std::string& text) override;
  void SetPopupCaption(int barPosition, int subPosition, const std::string& text) override;
  void SetControlCaption(int control, const std::string& text) override;
  void SetTooltip(int control, const std::string& text) override;
  void SetDialogString(storage::DialogString which, const std::string& text) override;
  void SetEngineMessage(int slot, const std::string& text) override;
  void ApplyExtraTexts(storage::CIniFile& language) override;
  // What assistive tools say for the sign keys, the function keys without a
  // tooltip and the pane.
  void ApplySpeechTexts(const frontend::SpeechTexts& texts);

  // --- Equation files, the recent-file list, the settings file (their own source file).
  virtual void LoadSettings();
  virtual void SaveSettings();
  void ResolveStorageFolder();
  bool LoadEquationFile(const std::string& path);
  bool SaveEquationFile(const std::string& path);
  void AddRecentFile(const std::string& path, bool atTop);
  void OnOpenEquation();
  void OnSaveEquation();
  void OnSaveEquationAs();
  void OnSaveResult();
  void OnRecentDeactivate();
  void OnRecentClear();
  void OnRecentEntry(int id);
  void OnMenuSelect(QAction* action);
  void OnDropFiles(const std::vector<std::string>& paths);
  // Files dropped on the window or on the equation field.
  void OnDropUrls(const QList<QUrl>& urls);

  // --- Layout and fonts (their own source file).
  void PlacePictures();
  void OnSize(int width, int height);
  // The smallest size the desktop may give the window, once it has reported the
  // frame it puts around it; a window smaller than that grows to it.
  void ApplyMinimumSize();
  // The client size that shows every control that never moves.
  QSize FixedControlsExtent() const;
  void ApplyDialogFont(const QFont& font);
  void GetSystemMessageFont(QFont& font);

  // --- Help, licence, changes and the About box (their own source file).
  void OnHelp();
  void OnLicense();
  void OnChanges();
  void OnInfo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 public:
  // Controls bound by identifier.
  QLabel* m_PICStrip = nullptr;
  QLabel* m_PICBanner = nullptr;
  QPushButton* m_BTNExp = nullptr;
  QPushButton* m_BTNLog = nullptr;
  QPushButton* m_BTNSqr = nullptr;
  QPushButton* m_BTNTan = nullptr;
  QPushButton* m_BTNSin = nullptr;
  QPushButton* m_BTNCos = nullptr;
  QPushButton* m_BTNClearAll = nullptr;
  QPushButton* m_BTNClearSelection = nullptr;
  QPushButton* m_BTNX = nullptr;
  QPushButton* m_BTNSolve = nullptr;
  QLabel* m_LBLEquation = nullptr;
  QCheckBox* m_CHKAutoClear = nullptr;
  QLineEdit* m_EDTEquation = nullptr;

  // Folders, paths and the catalogue's texts, as bytes.
  std::string m_acProgramFolder;
  std::string m_acStorageFolder;
  std::string m_acLanguageFile;
  std::string m_acLanguageName;
  std::string m_acLicenseFile;
  std::string m_acReadMeFile;
  std::string m_acHighlightedRecent;
  std::string m_acSettingsFile;
  std::string m_acEquationFile;
  std::string m_acMFileType;
  std::string m_acMTextfile;
  std::string m_acMSolution;
  std::string m_acMError;
  std::string m_acMReadError;
  std::string m_acMWriteError;
  std::string m_acMBtnOk;
  // The texts of the lines under the engine's lines: the check of the final
  // value and the numerical solution.
  std::array<std::string, frontend::kCheckTextCount> m_acMCheck;
  frontend::CheckWords m_CheckWords;
  // The words of the steps' reasons.
  std::array<std::string, engine::kReasonTextCount> m_acMReasons;
  engine::ReasonWords m_ReasonWords;

  QIcon m_hIcon;
  const std::vector<Accelerator>* m_hAccel = nullptr;
  CSynScriptEdit* m_EDTOutput = nullptr;
  // Tells assistive tools of each new solution.
  CAnnouncer* m_Announcer = nullptr;
  QRect m_rcWindow;
  QFont m_fontDialog, m_fontChosen, m_fontSystem;
  bool m_bStorageRedirected = false;
  bool m_bUseFontSettings = false;
  bool m_bUseBuildInFont = false;
  bool m_bNoStoredLanguage = false;
  engine::CEquationEngine m_Engine;

 private:
  // The client area: everything below the menu bar.
  QRect ClientRect() const;
  void LayoutClient();
  void CreateTemplate();
  // A key for the whole dialog (accelerators, F10, Alt combinations); true when taken.
  bool FilterKey(QWidget* target, QKeyEvent& key);
  void CreateMenu();
  void CreateLanguageChoice();
  QAction* AddCommand(QMenu* menu, int id);
  QPushButton* CreateButton(int id, const char* text, int x, int y, int cx, int cy);
  // The recent-file submenu at position 7 of the File menu, or nullptr.
  QMenu* RecentPopup() const;
  void SetCaptionFile(const std::string& path);
  // Keeps the locale of the language in force and gives Qt's own texts its language.
  void SetLanguageLocale(const std::string& locale);
  void ShowFileError(const std::string& format, const std::string& path);

  CPlatform& m_Platform;
  CStartup m_Startup;
  CDialogUnits m_Units;
  QMenuBar* m_MenuBar = nullptr;
  QWidget* m_Client = nullptr;
  QMenu* m_LanguagePopup = nullptr;
  QButtonGroup* m_Keypad = nullptr;
  std::map<int, QWidget*> m_Controls;
  std::unique_ptr<frontend::SolutionBuffers> m_pSolution;
  bool m_bInitialised = false;
  bool m_bRecentDeactivated = false;  // what the Deactivate check mark shows
  bool m_bAllSolutions = false;       // what the All solutions check mark shows
  std::unique_ptr<frontend::CAllSolutions> m_pAllSolutions;
  CPlotDialog* m_pPlotDialog = nullptr;
  bool m_bEquationLatin1 = false;     // the equation file last loaded was Latin-1, not UTF-8
  bool m_bShowReasons = false;        // what the Show reasons check mark shows
  // The locale the language in force serves, and Qt's own texts in it.
  std::string m_acLanguageLocale;
  std::unique_ptr<QTranslator> m_pQtTranslator;
};

}  // namespace window
