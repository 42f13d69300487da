// SPDX-License-Identifier: MIT
// The main dialog: its template, start-up, accelerators, Solve, the Edit commands and the keypad.
#include "window/calvora_dlg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include <cstdlib>

#include "frontend/reason_lines.h"
#include "storage/locations.h"
#include "window/accessibility.h"
#include "window/announcer.h"
#include "window/equation_edit.h"
#include "window/keypad.h"
#include "window/language_menu.h"
#include "window/plot_view.h"
#include "window/pictures.h"
#include "window/platform.h"
#include "window/syn_script_edit.h"
#include "window/text_bytes.h"

namespace window {

namespace {

// The desktop's style, except that the menu bar is reached with a lone Alt.
class CMenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

constexpr std::uint32_t kCtrl = Qt::ControlModifier;
constexpr const char kCaption[] = "Calvora";

// The dialog template's font.
QFont TemplateFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(9);
  return font;
}

}  // namespace

// clang-format off
const std::vector<Accelerator> kAccelerators = {
    {Qt::Key_O,  kCtrl, ID_OPEN_EQUATION},
    {Qt::Key_S,  kCtrl, ID_SAVE_EQUATION},
    {Qt::Key_D,  kCtrl, ID_CLEAR_RESULT},
    {Qt::Key_N,  kCtrl, ID_CLEAR_EQUATION},
    {Qt::Key_Q,  kCtrl, ID_APP_EXIT},
    {Qt::Key_F1, 0,     ID_HELP},
    {Qt::Key_R,  kCtrl, ID_SAVE_RESULT},
    {Qt::Key_A,  kCtrl, ID_SELECT_ALL},
    {Qt::Key_N,  kCtrl, ID_NEW_EQUATION},  // never reached: the Ctrl+N above wins
};
// clang-format on

CCalvoraDlg::CCalvoraDlg(CPlatform& platform, CStartup startup, QWidget* parent)
    : QDialog(parent),
      m_Platform(platform),
      m_Startup(std::move(startup)),
      m_Units(TemplateFont()),
      m_pSolution(std::make_unique<frontend::SolutionBuffers>()) {
  m_hIcon = ProgramIcon();
  CreateTemplate();
  // Every key of the dialog's thread passes the accelerator table first.
  qApp->installEventFilter(this);
}

CCalvoraDlg::~CCalvoraDlg() { qApp->removeEventFilter(this); }

std::string DesktopMessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return std::string();
}

QPushButton* CCalvoraDlg::CreateButton(int id, const char* text, int x, int y, int cx, int cy) {
  auto* button = new QPushButton(QString::fromLatin1(text), m_Client);
  button->setGeometry(m_Units.Rect(x, y, cx, cy));
  button->setAutoDefault(false);
  m_Controls[id] = button;
  return button;
}

// Dialog template 102: a resizable window of 447 x 238 dialog units in the
// template's font, with menu 131. Menu items, the label, Solve and the check
// box are created without text: every text they show comes from the
// catalogue, which start-up applies before the window is shown. Only the
// keypad's keys and the "?" menu, which are not translated, are labelled here.
void CCalvoraDlg::CreateTemplate() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromLatin1(kCaption));
  setFont(TemplateFont());
  setAcceptDrops(true);

  m_MenuBar = new QMenuBar(this);
  m_MenuBar->setNativeMenuBar(false);
  // A lone Alt puts the menu bar in keyboard mode, whatever the desktop's style says.
  auto* barStyle = new CMenuBarStyle;
  barStyle->setParent(m_MenuBar);
  m_MenuBar->setStyle(barStyle);
  m_Client = new QWidget(this);
  CreateMenu();

  auto* equation = new CEquationEdit(m_Client);
  connect(equation, &CEquationEdit::filesDropped, this, &CCalvoraDlg::OnDropUrls);
  m_EDTEquation = equation;
  m_EDTEquation->setGeometry(m_Units.Rect(131, 35, 252, 14));
  m_Controls[IDC_EQUATION] = m_EDTEquation;

  m_LBLEquation = new QLabel(m_Client);
  // Its text comes from a language file: shown as it stands, never as markup.
  m_LBLEquation->setTextFormat(Qt::PlainText);
  m_LBLEquation->setGeometry(m_Units.Rect(73, 37, 54, 10));
  m_LBLEquation->setBuddy(m_EDTEquation);
  m_Controls[IDC_LABEL_EQUATION] = m_LBLEquation;

  m_BTNSolve = CreateButton(IDC_SOLVE, "", 385, 34, 59, 16);
  m_BTNSolve->setDefault(true);
  connect(m_BTNSolve, &QPushButton::clicked, this, [this] { OnCommand(IDC_SOLVE); });

  m_CHKAutoClear = new QCheckBox(m_Client);
  m_CHKAutoClear->setGeometry(m_Units.Rect(74, 52, 218, 11));
  m_Controls[IDC_AUTO_CLEAR] = m_CHKAutoClear;

  // The keypad: one button per key of the table, all handled by OnKeypad.
  m_Keypad = new QButtonGroup(this);
  m_Keypad->setExclusive(false);
  for (const KeypadKey& key : kKeypad) {
    QPushButton* button = CreateButton(key.id, key.label, key.x, key.y, key.cx, key.cy);
    m_Keypad->addButton(button, key.id);
  }
  connect(m_Keypad, &QButtonGroup::idClicked, this, [this](int id) { OnCommand(id); });
  // The keys take the focus when clicked but are no Tab stops: Tab walks from the field to Solve, the
  // check box and the pane. Assistive tools still find and press every key.
  for (QAbstractButton* key : m_Keypad->buttons()) key->setFocusPolicy(Qt::ClickFocus);
  auto bind = [this](int id) { return static_cast<QPushButton*>(m_Controls.at(id)); };
  m_BTNExp = bind(1029);
  m_BTNLog = bind(1030);
  m_BTNSqr = bind(1028);
  m_BTNTan = bind(1027);
  m_BTNSin = bind(1004);
  m_BTNCos = bind(1006);
  m_BTNClearAll = bind(1038);
  m_BTNClearSelection = bind(1037);
  m_BTNX = bind(1026);

  m_EDTOutput = new CSynScriptEdit(m_Client);
  m_EDTOutput->setGeometry(m_Units.Rect(73, 66, 372, 171));
  m_Controls[IDC_OUTPUT] = m_EDTOutput;
  m_Announcer = new CAnnouncer(this);

  m_PICBanner = new CPicture(BannerSource(), m_Client);
  m_PICBanner->setGeometry(m_Units.Rect(1, 0, 69, 245));
  MarkAsDecoration(m_PICBanner);
  m_Controls[IDC_BANNER] = m_PICBanner;

  m_PICStrip = new CPicture(StripSource(), m_Client);
  m_PICStrip->setGeometry(m_Units.Rect(1, 199, 69, 5));
  MarkAsDecoration(m_PICStrip);
  m_Controls[IDC_STRIP] = m_PICStrip;

  QWidget::setTabOrder(m_EDTEquation, m_BTNSolve);
  QWidget::setTabOrder(m_BTNSolve, m_CHKAutoClear);
  QWidget::setTabOrder(m_CHKAutoClear, m_EDTOutput);

  // What assistive tools say for the sign keys and the pane, until a language says it.
  ApplySpeechTexts(frontend::DefaultSpeechTexts());

  const QRect client = m_Units.Rect(0, 0, 447, 238);
  resize(client.width(), client.height() + m_MenuBar->sizeHint().height());
}

namespace {

// A menu text is the item's name, a tab and the hint of its key. The item keeps the
// name alone, and the key, when the accelerator table has one for the command, as
// its shortcut: the menu shows that right-aligned, and assistive tools report name
// and key apart. The shortcut only shows the key; the accelerator table acts.
void SetCommandText(QAction* item, int command, const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  const Accelerator* key = AcceleratorOf(command);
  if (tab < 0 || key == nullptr) {
    item->setText(text);
    item->setShortcut(QKeySequence());
    return;
  }
  item->setText(text.left(tab));
  item->setShortcut(KeyOf(*key));
  item->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace

QAction* CCalvoraDlg::AddCommand(QMenu* menu, int id) {
  QAction* action = menu->addAction(QString());
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return action;
}

// Menu 131.
void CCalvoraDlg::CreateMenu() {
  QMenu* file = m_MenuBar->addMenu(QString());
  AddCommand(file, ID_NEW_EQUATION);
  AddCommand(file, ID_OPEN_EQUATION);
  AddCommand(file, ID_SAVE_EQUATION);
  AddCommand(file, ID_SAVE_EQUATION_AS);
  file->addSeparator();
  AddCommand(file, ID_SAVE_RESULT);
  file->addSeparator();
  QMenu* recent = file->addMenu(QString());  // position 7
  recent->addSeparator();
  AddCommand(recent, ID_RECENT_DEACTIVATE)->setCheckable(true);
  AddCommand(recent, ID_RECENT_CLEAR);
  file->addSeparator();
  AddCommand(file, ID_APP_EXIT);
  connect(recent, &QMenu::hovered, this, [this](QAction* a) { OnMenuSelect(a); });

  QMenu* edit = m_MenuBar->addMenu(QString());
  AddCommand(edit, ID_SELECT_ALL);
  AddCommand(edit, ID_COPY);
  edit->addSeparator();
  AddCommand(edit, ID_CLEAR_RESULT);
  AddCommand(edit, ID_CLEAR_EQUATION);
  // The options of what a solve shows, each a checkable item, in a group of their own,
  // and the picture of the equation.
  edit->addSeparator();
  AddCommand(edit, ID_SHOW_REASONS)->setCheckable(true);
  AddCommand(edit, ID_ALL_SOLUTIONS)->setCheckable(true);
  AddCommand(edit, ID_PICTURE);

  QMenu* help = m_MenuBar->addMenu(QStringLiteral("?"));
  AddCommand(help, ID_HELP);
  AddCommand(help, ID_LICENSE);
  AddCommand(help, ID_CHANGES);
  help->addSeparator();
  AddCommand(help, ID_INFO);
}

QWidget* CCalvoraDlg::GetDlgItem(int id) const {
  auto it = m_Controls.find(id);
  return it == m_Controls.end() ? nullptr : it->second;
}

namespace {

QAction* FindIn(const QList<QAction*>& actions, int command) {
  for (QAction* a : actions) {
    if (a->menu() != nullptr) {
      if (QAction* found = FindIn(a->menu()->actions(), command)) return found;
    } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == command) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

QAction* CCalvoraDlg::FindMenuItem(int command) const { return FindIn(m_MenuBar->actions(), command); }

// The language submenu stands right below Recent, so Recent keeps its place in
// the File menu and the two lists stand together. With nothing to choose from
// there is no submenu.
void CCalvoraDlg::CreateLanguageChoice() {
  const std::vector<std::string> names = ListedLanguages(m_acProgramFolder);
  QMenu* recent = RecentPopup();
  if (names.empty() || recent == nullptr) return;
  QMenu* file = m_MenuBar->actions()[0]->menu();
  const QList<QAction*> items = file->actions();
  const qsizetype behind = items.indexOf(recent->menuAction()) + 1;
  m_LanguagePopup = CreateLanguageMenu(file, names);
  file->insertMenu(behind < items.size() ? items[behind] : nullptr, m_LanguagePopup);
  for (QAction* item : m_LanguagePopup->actions()) {
    const int id = LanguageCommand(item);
    connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
}

bool CCalvoraDlg::OnInitDialog() {
  if (m_bInitialised) return true;
  m_bInitialised = true;
  // The field's context menu shows no key that the accelerator table takes.
  if (auto* edit = qobject_cast<CEquationEdit*>(m_EDTEquation)) {
    QList<QKeySequence> taken;
    for (const Accelerator& a : kAccelerators) taken.push_back(KeyOf(a));
    edit->SetTakenKeys(taken);
  }
  // The pictures of the left column.
  PlacePictures();
  // The icon.
  setWindowIcon(m_hIcon);
  // The program folder.
  m_acProgramFolder = !m_Startup.programFolder.empty()
                          ? m_Startup.programFolder
                          : storage::ProgramFolder(m_Startup.arguments.empty()
                                                       ? ""
                                                       : m_Startup.arguments[0].c_str());
  // License and Changes are offered only when their files are there.
  m_acLicenseFile = m_acProgramFolder + storage::kLicenseName;
  if (!storage::FileExists(m_acLicenseFile))
    if (QAction* a = FindMenuItem(ID_LICENSE)) delete a;
  m_acReadMeFile = m_acProgramFolder + storage::kReadMeName;
  if (!storage::FileExists(m_acReadMeFile))
    if (QAction* a = FindMenuItem(ID_CHANGES)) delete a;
  // The storage folder.
  ResolveStorageFolder();
  // The languages the user can choose from, before any is applied.
  CreateLanguageChoice();
  // The default language.
  SelectLanguage(std::string());
  // The accelerator table.
  m_hAccel = &kAccelerators;
  // The clearing option starts on.
  m_CHKAutoClear->setChecked(true);
  // The settings of the last run.
  LoadSettings();
  // The output pane.
  ConfigureSolutionPane(*m_EDTOutput);
  // An equation file named on the command line.
  if (m_Startup.arguments.size() >= 2) LoadEquationFile(m_Startup.arguments[1]);
  // The focus goes to the equation field.
  m_EDTEquation->setFocus(Qt::OtherFocusReason);
  return true;
}

int CCalvoraDlg::DoModal() {
  OnInitDialog();
  // The program's main window is no dialog over another, so it is shown without
  // modality (a modal one tells the desktop it is); this loop is the program's
  // loop until the dialog ends.
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec(QEventLoop::DialogExec);
  return result();
}

bool CCalvoraDlg::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && watched->isWidgetType() &&
      FilterKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)))
    return true;
  // A tooltip's text comes from a language file. Qt would take a text that looks
  // like markup as markup (and load the file an <img> names), so the tip is
  // shown from its text escaped, as the plain text it is.
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == this && !widget->toolTip().isEmpty()) {
      const auto* help = static_cast<QHelpEvent*>(event);
      QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(widget->toolTip()), widget, QRect(),
                         widget->toolTipDuration());
      return true;
    }
  }
  // A size the desktop imposes on the window (its minimum size, say) can reach
  // the window without a resize event for the dialog; the client area is then
  // laid out once that size has settled.
  if (event->type() == QEvent::Resize && watched == static_cast<QObject*>(windowHandle())) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (m_Client->geometry() != ClientRect()) LayoutClient();
        },
        Qt::QueuedConnection);
  }
  // The frame the desktop puts around the window becomes known once the window is
  // on screen, and may change whenever the desktop moves or sizes it.
  if ((event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      watched == static_cast<QObject*>(windowHandle()))
    QMetaObject::invokeMethod(this, [this] { ApplyMinimumSize(); }, Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

const Accelerator* AcceleratorOf(int command) {
  for (const Accelerator& a : kAccelerators)
    if (a.command == command) return &a;
  return nullptr;
}

QKeySequence KeyOf(const Accelerator& a) {
  return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(a.modifiers), static_cast<Qt::Key>(a.key)));
}

bool CCalvoraDlg::FilterKey(QWidget* target, QKeyEvent& key) {
  const std::uint32_t mods =
      static_cast<std::uint32_t>(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const Accelerator* accelerator = nullptr;
  if (m_hAccel != nullptr)
    for (const Accelerator& a : *m_hAccel)
      if (a.key == key.key() && a.modifiers == mods) {
        accelerator = &a;
        break;
      }
  if (key.type() == QEvent::ShortcutOverride) {
    // The menu items show their keys as shortcuts, for display only: a key of the
    // table is taken as a key press, here and in an open menu, so no shortcut acts.
    if (accelerator == nullptr) return false;
    for (const QWidget* w = target; w != nullptr; w = w->parentWidget()) {
      if (w == this) {
        key.accept();
        return true;
      }
    }
    return false;
  }
  // An open menu has the keys to itself.
  if (target->window() != this || QApplication::activePopupWidget() != nullptr) return false;
  // The accelerator table sees every key of this dialog before its controls do.
  if (accelerator != nullptr) {
    OnCommand(accelerator->command);
    return true;
  }
  // F10 opens the first menu, as in other programs; a lone Alt is the menu bar's own.
  if (key.key() == Qt::Key_F10 && mods == 0) {
    if (!m_MenuBar->actions().isEmpty()) m_MenuBar->setActiveAction(m_MenuBar->actions().first());
    return true;
  }
  // Alt with a key chooses a menu or nothing; it never types the key's character.
  if ((key.modifiers() & Qt::AltModifier) && !(key.modifiers() & Qt::ControlModifier) && !key.text().isEmpty())
    return true;
  return false;
}

void CCalvoraDlg::closeEvent(QCloseEvent* event) {
  // Closing the window keeps the settings; Exit and Escape end without them.
  SaveSettings();
  QDialog::closeEvent(event);
}

QRect CCalvoraDlg::ClientRect() const {
  const int bar = m_MenuBar->sizeHint().height();
  return QRect(0, bar, width(), height() - bar);
}

void CCalvoraDlg::LayoutClient() {
  const QRect client = ClientRect();
  m_MenuBar->setGeometry(0, 0, width(), client.top());
  m_Client->setGeometry(client);
  OnSize(m_Client->width(), m_Client->height());
}

void CCalvoraDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutClient();
}

void CCalvoraDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Another font can change the menu bar's height, and so the client area.
  if (event->type() == QEvent::FontChange && m_Client != nullptr && m_Client->geometry() != ClientRect())
    LayoutClient();
}

void CCalvoraDlg::OnCommand(int id) {
  if (id >= ID_RECENT_FIRST && id <= ID_RECENT_LAST) return OnRecentEntry(id);
  if (id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST) return OnLanguage(id);
  if (FindKey(id) != nullptr) return OnKeypad(id);
  switch (id) {
    case IDC_SOLVE: return OnSolve();
    case ID_APP_EXIT: return OnExit();
    case ID_CLEAR_RESULT: return OnClearResult();
    case ID_SELECT_ALL: return OnSelectAll();
    case ID_COPY: return OnCopy();
    case ID_CLEAR_EQUATION: return OnClearEquation();
    case ID_ALL_SOLUTIONS: return OnAllSolutions();
    case ID_PICTURE: return OnPicture();
    case ID_NEW_EQUATION: return OnNewEquation();
    case ID_SHOW_REASONS: return OnShowReasons();
    case ID_SAVE_RESULT: return OnSaveResult();
    case ID_OPEN_EQUATION: return OnOpenEquation();
    case ID_SAVE_EQUATION_AS: return OnSaveEquationAs();
    case ID_SAVE_EQUATION: return OnSaveEquation();
    case ID_RECENT_DEACTIVATE: return OnRecentDeactivate();
    case ID_RECENT_CLEAR: return OnRecentClear();
    case ID_HELP: return OnHelp();
    case ID_INFO: return OnInfo();
    case ID_CHANGES: return OnChanges();
    case ID_LICENSE: return OnLicense();
    default: return;
  }
}

void CCalvoraDlg::OnExit() { done(0); }

// ---------------------------------------------------------------------------
// Solve and the Edit commands.

void CCalvoraDlg::OnSolve() {
  // At most 499 characters, one byte each; anything outside 33..127 goes with
  // the blanks, so a character beyond ASCII never reaches the engine.
  const std::string field = FieldBytes(m_EDTEquation->text(), static_cast<int>(frontend::kEquationRoom) - 1);
  if (auto* edit = qobject_cast<CEquationEdit*>(m_EDTEquation)) edit->Remember(m_EDTEquation->text());
  if (m_CHKAutoClear->isChecked()) m_EDTOutput->ClearText();
  // The result code is not shown: an error arrives as the engine's message in its lines.
  frontend::SolveField(m_Engine, field.c_str(), *m_pSolution);
  frontend::FormatBlock(m_acMSolution.c_str(), m_pSolution->equation, *m_pSolution, m_CheckWords);
  std::string piece;
  if (m_bShowReasons) {
    const std::string block = frontend::ExplainedBlock(m_acMSolution.c_str(), m_pSolution->equation, *m_pSolution,
                                                       m_CheckWords, m_Engine, m_ReasonWords, frontend::kSquareBrackets);
    piece = frontend::PanePiece(block.c_str());
  } else {
    piece = frontend::PanePiece(m_pSolution->block);
  }
  // With every solution asked for, the other inverses' blocks and the list
  // follow the block, as calvora-cli --all prints them (with their reasons
  // when the reasons are shown).
  if (m_bAllSolutions) {
    if (m_pAllSolutions == nullptr) m_pAllSolutions = std::make_unique<frontend::CAllSolutions>();
    const frontend::SolutionWords words{&m_CheckWords, m_bShowReasons ? &m_ReasonWords : nullptr,
                                        frontend::kSquareBrackets};
    m_pAllSolutions->Find(m_Engine, m_pSolution->equation, *m_pSolution, words);
    piece += m_pAllSolutions->Text();
  }
  m_EDTOutput->AppendText(piece);
  const std::size_t n = m_EDTOutput->TextLength();
  m_EDTOutput->SetSel(n, n + 1);
  // The pane has no focus, so a screen reader is told of the new solution.
  m_Announcer->Announce(FromBytes(frontend::Announcement(m_pSolution->block)));
}

void CCalvoraDlg::OnAllSolutions() {
  m_bAllSolutions = !m_bAllSolutions;
  if (QAction* item = FindMenuItem(ID_ALL_SOLUTIONS)) item->setChecked(m_bAllSolutions);
}

void CCalvoraDlg::OnPicture() {
  // The picture is of the equation in the field: solved first when the last
  // solve was of another one, so that the pane shows its steps too.
  const std::string field = FieldBytes(m_EDTEquation->text(), static_cast<int>(frontend::kEquationRoom) - 1);
  std::string equation = field;
  equation.resize(frontend::RemoveBlanks(equation.data(), equation.size()));
  if (equation != m_pSolution->equation || !m_pSolution->program.valid) OnSolve();
  if (m_pAllSolutions == nullptr) m_pAllSolutions = std::make_unique<frontend::CAllSolutions>();
  const frontend::SolutionSet& set =
      m_pAllSolutions->Find(m_Engine, m_pSolution->equation, *m_pSolution, frontend::SolutionWords{&m_CheckWords, nullptr});
  if (m_pPlotDialog == nullptr) m_pPlotDialog = new CPlotDialog(this);
  m_pPlotDialog->Show(m_pSolution->equation, frontend::MakePlot(m_pSolution->program, set));
}

void CCalvoraDlg::OnSelectAll() { m_EDTOutput->SetSel(0, m_EDTOutput->TextLength()); }

void CCalvoraDlg::OnCopy() { m_EDTOutput->CopySelection(); }

void CCalvoraDlg::OnClearResult() { m_EDTOutput->ClearText(); }

void CCalvoraDlg::OnClearEquation() {
  // The current equation file stays, so a following Save writes into it.
  m_EDTEquation->setText(QString());
  setWindowTitle(QString::fromLatin1(kCaption));
}

void CCalvoraDlg::OnShowReasons() {
  // As Deactivate: the command's own state decides, whoever toggled the mark.
  m_bShowReasons = !m_bShowReasons;
  m_Engine.SetRecording(m_bShowReasons);
  if (QAction* item = FindMenuItem(ID_SHOW_REASONS)) item->setChecked(m_bShowReasons);
}

void CCalvoraDlg::OnNewEquation() {
  m_acEquationFile.clear();
  m_bEquationLatin1 = false;
  m_EDTEquation->setText(QString());
  m_EDTOutput->ClearText();
  setWindowTitle(QString::fromLatin1(kCaption));
}

// ---------------------------------------------------------------------------
// The keypad.

namespace {

FieldState ReadField(const QLineEdit* edit) {
  FieldState f;
  f.text = edit->text();
  if (edit->hasSelectedText()) {
    f.selStart = static_cast<int>(edit->selectionStart());
    f.selEnd = f.selStart + static_cast<int>(edit->selectionLength());
  } else {
    f.selStart = f.selEnd = edit->cursorPosition();
  }
  return f;
}

}  // namespace

void CCalvoraDlg::InsertIntoEquation(const QString& text) {
  FieldState result;
  if (!InsertIntoText(ReadField(m_EDTEquation), text, result)) return;
  m_EDTEquation->setText(result.text);
  m_EDTEquation->setFocus(Qt::OtherFocusReason);
  m_EDTEquation->setCursorPosition(result.selStart);
}

void CCalvoraDlg::OnKeypad(int id) {
  const KeypadKey* key = FindKey(id);
  if (key == nullptr) return;
  switch (key->action) {
    case KeyAction::Insert: return InsertIntoEquation(QString::fromLatin1(key->inserts));
    case KeyAction::InsertEqual:
      if (EqualAllowed(m_EDTEquation->text())) InsertIntoEquation(QString::fromLatin1(key->inserts));
      return;
    case KeyAction::Delete: return OnClearSelection();
    case KeyAction::ClearAll: return OnClearAll();
  }
}

void CCalvoraDlg::OnClearSelection() {
  const FieldState field = ReadField(m_EDTEquation);
  if (field.selStart != field.selEnd) {
    // An undoable edit; the focus stays where it is.
    m_EDTEquation->del();
    return;
  }
  const FieldState result = DeleteBeforeCaret(field);
  m_EDTEquation->setText(result.text);
  m_EDTEquation->setFocus(Qt::OtherFocusReason);
  m_EDTEquation->setCursorPosition(result.selStart);
}

void CCalvoraDlg::OnClearAll() { OnClearEquation(); }

// ---------------------------------------------------------------------------
// The catalogue's targets.

void CCalvoraDlg::SelectLanguage(const std::string& name) {
  storage::LanguageState state{m_acLanguageName, m_acLanguageFile, m_acLanguageLocale};
  storage::SelectLanguage(*this, m_acProgramFolder, name, state);
  m_acLanguageName = state.m_acLanguageName;
  m_acLanguageFile = state.m_acLanguageFile;
  SetLanguageLocale(state.m_acLanguageLocale);
  CheckLanguage(m_LanguagePopup, m_acLanguageName);
}

void CCalvoraDlg::SetLanguageLocale(const std::string& locale) {
  if (locale == m_acLanguageLocale && m_pQtTranslator != nullptr) return;
  m_acLanguageLocale = locale;
  if (m_pQtTranslator == nullptr) m_pQtTranslator = std::make_unique<QTranslator>();
  InstallQtTranslation(*m_pQtTranslator, locale);
}

void CCalvoraDlg::OnLanguage(int id) {
  QAction* item = FindMenuItem(id);
  if (LanguageCommand(item) != id) return;
  const std::string name = LanguageOfItem(item);
  SelectLanguage(name);
  // A language the user chose is kept at the next close, even the list's
  // default; one the list no longer has was not applied and changes nothing.
  if (m_acLanguageName == name) m_bNoStoredLanguage = false;
}

void CCalvoraDlg::ApplyLanguageFile(const std::string& path) {
  storage::LanguageState state{m_acLanguageName, m_acLanguageFile, m_acLanguageLocale};
  storage::ApplyLanguageFile(*this, path, state);
  m_acLanguageName = state.m_acLanguageName;
  m_acLanguageFile = state.m_acLanguageFile;
  SetLanguageLocale(state.m_acLanguageLocale);
}

bool CCalvoraDlg::HasMenu() const { return m_MenuBar != nullptr; }

void CCalvoraDlg::SetMenuCommandText(int command, const std::string& text) {
  if (QAction* a = FindMenuItem(command)) SetCommandText(a, command, FromBytes(text));
}

void CCalvoraDlg::SetPopupCaption(int barPosition, int subPosition, const std::string& text) {
  const QList<QAction*> bar = m_MenuBar->actions();
  if (barPosition < 0 || barPosition >= bar.size() || bar[barPosition]->menu() == nullptr) return;
  QAction* target = bar[barPosition];
  if (subPosition >= 0) {
    const QList<QAction*> items = target->menu()->actions();
    if (subPosition >= items.size() || items[subPosition]->menu() == nullptr) return;
    target = items[subPosition];
  }
  target->setText(FromBytes(text));
}

void CCalvoraDlg::SetControlCaption(int control, const std::string& text) {
  QWidget* w = GetDlgItem(control);
  if (auto* label = qobject_cast<QLabel*>(w)) label->setText(FromBytes(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(FromBytes(text));
}

void CCalvoraDlg::SetTooltip(int control, const std::string& text) {
  if (QWidget* w = GetDlgItem(control)) {
    w->setToolTip(FromBytes(text));
    // Assistive tools read the same text as the control's description.
    w->setAccessibleDescription(FromBytes(text));
  }
}

void CCalvoraDlg::SetDialogString(storage::DialogString which, const std::string& text) {
  switch (which) {
    case storage::DialogString::FileType: m_acMFileType = text; break;
    case storage::DialogString::Textfile: m_acMTextfile = text; break;
    case storage::DialogString::Solution: m_acMSolution = text; break;
    case storage::DialogString::Error: m_acMError = text; break;
    case storage::DialogString::ReadError: m_acMReadError = text; break;
    case storage::DialogString::WriteError: m_acMWriteError = text; break;
    case storage::DialogString::BtnOk: m_acMBtnOk = text; break;
    case storage::DialogString::Count: break;
  }
}

void CCalvoraDlg::SetEngineMessage(int slot, const std::string& text) {
  m_Engine.SetMessage(slot, text.c_str());
}

void CCalvoraDlg::ApplyExtraTexts(storage::CIniFile& language) {
  for (int i = 0; i < frontend::kCheckTextCount; ++i) {
    const frontend::CheckTextEntry& e = frontend::kCheckTexts[i];
    m_acMCheck[static_cast<std::size_t>(i)] = storage::LookupFormat(language, e.key, e.defaultText);
    m_CheckWords.text[i] = m_acMCheck[static_cast<std::size_t>(i)].c_str();
  }
  for (int i = 0; i < engine::kReasonTextCount; ++i) {
    const engine::ReasonTextEntry& e = engine::kReasonTexts[i];
    m_acMReasons[static_cast<std::size_t>(i)] = storage::LookupFormat(language, e.key, e.defaultText);
    m_ReasonWords.text[i] = m_acMReasons[static_cast<std::size_t>(i)].c_str();
  }
  ApplySpeechTexts(frontend::LookupSpeechTexts(language));
}

void CCalvoraDlg::ApplySpeechTexts(const frontend::SpeechTexts& texts) {
  for (std::size_t i = 0; i < frontend::kSpeechTextCount; ++i) {
    const frontend::SpeechTextEntry& e = frontend::kSpeechTexts[i];
    QWidget* w = GetDlgItem(e.control);
    if (w == nullptr) continue;
    if (e.role == frontend::SpeechRole::kName) w->setAccessibleName(FromBytes(texts[i]));
    else w->setAccessibleDescription(FromBytes(texts[i]));
  }
}

}  // namespace window
