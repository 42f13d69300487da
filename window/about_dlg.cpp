// SPDX-License-Identifier: MIT
// CAboutDlg: the "Info" box with the title, version, notices and four link fields.
#include "window/about_dlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/locations.h"
#include "window/accessibility.h"
#include "window/click_edit.h"
#include "window/fonts.h"
#include "window/layout.h"
#include "window/pictures.h"
#include "window/text_bytes.h"

namespace window {

namespace {

// Builds the modal Info box once and fills it in again at each showing. The constructor creates
// the controls, arranges them in a sunken panel with a contact grid and OK below, and sets the
// fixed texts. ShowAbout stores the caller's font and OK text, and OnInitDialog then applies them
// with the colours, logo size, version and links before the modal loop starts. The link table
// reaches its fields by number through Control, so the table and that switch must agree.
constexpr int kIconSize = 32;
constexpr int kLogoWidth = 160;
constexpr int kLogoHeight = 106;

// Plain text keeps the line break in the rights notice and shows any markup characters as they
// stand. Word wrap lets the long description fold instead of widening the panel.
QLabel* CentredLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setWordWrap(true);
  return l;
}

// The label in front of a link field, which names it for assistive tools.
QLabel* LinkLabel(const char* text, CClickEdit* field, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(field);
  field->setAccessibleName(label->text());
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(CPlatform& platform, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  setModal(true);
  // A dialog: a title and a close box, no minimise and no maximise box, whatever
  // the platform's default for dialogs.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  m_Panel = new QFrame(this);
  // The member is a plain QWidget pointer, so the frame calls need the QFrame type; the cast holds
  // because the object was created as one just above.
  auto* panel = static_cast<QFrame*>(m_Panel);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Makes the panel paint its own Window colour, which OnInitDialog later sets to the background
  // colour.
  panel->setAutoFillBackground(true);
  // About 195 dialog units of the template at the usual font.
  panel->setMinimumWidth(360);

  auto* icon = new QLabel(panel);
  icon->setFixedSize(kIconSize, kIconSize);
  icon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
  m_PICLogo = new CPicture(LogoSource(), panel);
  m_PICLogo->setFixedSize(kLogoWidth, kLogoHeight);
  MarkAsDecoration(icon);
  MarkAsDecoration(m_PICLogo);

  m_LBLTitle = CentredLabel(panel);
  m_LBLVersion = CentredLabel(panel);
  m_LBLRights = CentredLabel(panel);
  m_LBLDescription = CentredLabel(panel);
  m_LBLTitle->setText(QString::fromUtf8(kAboutTitle));
  m_LBLRights->setText(QString::fromUtf8(kAboutRights));
  m_LBLDescription->setText(QString::fromUtf8(kAboutDescription));

  // The translator fields are children of the panel and the other two of the dialog, matching the
  // layouts they join. OnInitDialog relies on this split when it picks the field backgrounds.
  m_EDTFirstTranslator = new CClickEdit(platform, panel);
  m_EDTSecondTranslator = new CClickEdit(platform, panel);
  m_EDTMail = new CClickEdit(platform, this);
  m_EDTWeb = new CClickEdit(platform, this);
  for (CClickEdit* e : {m_EDTFirstTranslator, m_EDTSecondTranslator, m_EDTMail, m_EDTWeb}) e->setFrame(false);

  // The icon on the left, the logo centred: a spacer as wide as the icon balances it.
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addStretch(1);
  top->addWidget(m_PICLogo, 0, Qt::AlignCenter);
  top->addStretch(1);
  top->addSpacing(kIconSize);

  auto* translators = new QGridLayout;
  translators->addWidget(LinkLabel("Italian by:", m_EDTFirstTranslator, panel), 0, 0);
  translators->addWidget(m_EDTFirstTranslator, 0, 1);
  translators->addWidget(LinkLabel("Greek by:", m_EDTSecondTranslator, panel), 1, 0);
  translators->addWidget(m_EDTSecondTranslator, 1, 1);
  translators->setColumnStretch(1, 1);

  // The layout is installed on the panel, and addLayout hands it ownership of the two parentless
  // layouts built above.
  auto* inside = new QVBoxLayout(panel);
  inside->addLayout(top);
  inside->addWidget(m_LBLTitle);
  inside->addWidget(m_LBLVersion);
  inside->addSpacing(4);
  inside->addWidget(m_LBLRights);
  inside->addWidget(m_LBLDescription);
  inside->addLayout(translators);

  auto* contact = new QGridLayout;
  contact->addWidget(LinkLabel("Mail:", m_EDTMail, this), 0, 0);
  contact->addWidget(m_EDTMail, 0, 1);
  contact->addWidget(LinkLabel("Web:", m_EDTWeb, this), 1, 0);
  contact->addWidget(m_EDTWeb, 1, 1);
  contact->setColumnStretch(1, 1);
  contact->setContentsMargins(16, 0, 16, 0);

  m_BTNOk = new QPushButton(QStringLiteral("OK"), this);
  m_BTNOk->setDefault(true);
  connect(m_BTNOk, &QPushButton::clicked, this, &QDialog::accept);

  // Tab walks the links top down, then OK.
  QWidget::setTabOrder(m_EDTFirstTranslator, m_EDTSecondTranslator);
  // Each call places its second widget right after its first, so the chain has to be built from
  // front to back.
  QWidget::setTabOrder(m_EDTSecondTranslator, m_EDTMail);
  QWidget::setTabOrder(m_EDTMail, m_EDTWeb);
  QWidget::setTabOrder(m_EDTWeb, m_BTNOk);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(panel);
  outer->addLayout(contact);
  outer->addWidget(m_BTNOk, 0, Qt::AlignHCenter);
  // Ties the dialog to its layout's size hint: the user cannot resize it, and it follows when
  // OnInitDialog changes the font, texts or logo size.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Identifiers without a control here, such as 1051 and 1053, give nullptr.
QWidget* CAboutDlg::Control(int id) const {
  switch (id) {
    case 1: return m_BTNOk;
    case 1044: return m_LBLTitle;
    case 1045: return m_LBLVersion;
    case 1046: return m_LBLRights;
    case 1047: return m_LBLDescription;
    case 1048: return m_EDTMail;
    case 1049: return m_EDTWeb;
    case 1050: return m_PICLogo;
    case 1052: return m_EDTFirstTranslator;
    case 1054: return m_EDTSecondTranslator;
    default: return nullptr;
  }
}

// Both values must be stored before OnInitDialog, which takes no arguments and reads the members.
// The result is that of exec: Accepted after OK, Rejected when the box is closed otherwise.
int CAboutDlg::ShowAbout(const QFont& font, const std::string& okText) {
  m_fontGiven = font;
  m_acOkText = okText;
  OnInitDialog();
  return exec();
}

void CAboutDlg::OnInitDialog() {
  m_fontDialog = ApplyDialogFont(this, m_fontGiven);
  m_BTNOk->setText(FromBytes(m_acOkText));

  // Above 96 pixels per logical inch the logo grows with the resolution; the layout
  // keeps it centred.
  const QRect logo = PlaceLogo(QRect(0, 0, kLogoWidth, kLogoHeight), width(), logicalDpiX());
  // Scaling starts from the 160 by 106 base at each showing, so opening the box again does not
  // enlarge the logo twice. Only the size is used.
  m_PICLogo->setFixedSize(logo.size());

  // Copied after the dialog font is applied, so the title differs from the other labels only in
  // weight.
  m_fontTitle = m_fontDialog;
  m_fontTitle.setWeight(QFont::Bold);
  m_LBLTitle->setFont(m_fontTitle);

  QPalette white = m_Panel->palette();
  white.setColor(QPalette::Window, m_crBackground);
  white.setColor(QPalette::Base, m_crBackground);
  // The translator fields inherit this Base colour as children of the panel, so the loop below
  // gives them only a text colour.
  m_Panel->setPalette(white);
  for (CClickEdit* e : {m_EDTFirstTranslator, m_EDTSecondTranslator, m_EDTMail, m_EDTWeb}) {
    QPalette p = e->palette();
    p.setColor(QPalette::Text, m_crLink);
    // The two fields outside the white panel show the dialog's own background.
    if (e == m_EDTMail || e == m_EDTWeb) p.setColor(QPalette::Base, palette().color(QPalette::Window));
    e->setPalette(p);
  }

  m_LBLVersion->setText(QString::fromUtf8(storage::kVersionText));
  for (const AboutLink& link : kAboutLinks) {
    // The cast is unchecked: each control number in kAboutLinks must be one that Control maps to a
    // CClickEdit. Number 1044, for example, would yield a label.
    auto* field = static_cast<CClickEdit*>(Control(link.control));
    field->setText(QString::fromUtf8(link.shown));
    // Setting the text leaves the cursor at its end; moving it back shows the start of an address
    // too long for the field.
    field->setCursorPosition(0);
    field->SetLink(link.target);
  }
  // Otherwise the focus would start on the first link field in the Tab order.
  m_BTNOk->setFocus();
}

}  // namespace window
