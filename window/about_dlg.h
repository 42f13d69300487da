// SPDX-License-Identifier: MIT
// CAboutDlg: the "Info" box with the title, version, notices and four link fields.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <string>

class QLabel;
class QPushButton;

namespace window {

class CClickEdit;
class CPlatform;

// The About box's own texts; they are not translated.
inline constexpr const char* kAboutTitle = "Ostrelle Calvora";
inline constexpr const char* kAboutRights =
    "Copyright (c) 2015 the Calvora developers.\n"
    "Window and equation engine by the Calvora developers.";
inline constexpr const char* kAboutDescription =
    "Calvora belongs to the Ostrelle family of small tools for mathematics. "
    "It is free software and free of charge.";

// One link field: what it shows and what a double-click opens.
struct AboutLink {
  int control;
  const char* shown;
  const char* target;
};

// Web, mail, first translator, second translator: the order in which they are set.
inline constexpr AboutLink kAboutLinks[] = {
    {1049, "https://calvora.example.org/", "https://calvora.example.org/"},
    {1048, "calvora@example.org", "mailto:calvora@example.org"},
    {1052, "Calvora team <it@calvora.example.org>", "mailto:it@calvora.example.org"},
    {1054, "Calvora in Greek", "https://el.calvora.example.org/"},
};

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(CPlatform& platform, QWidget* parent = nullptr);

  // Keeps the font and the OK text, sets the dialog up and runs it modally.
  virtual int ShowAbout(const QFont& font, const std::string& okText);

  // The control with one of the template's identifiers (1 is OK), or nullptr.
  QWidget* Control(int id) const;

 protected:
  void OnInitDialog();

 private:
  QLabel* m_LBLTitle;        // 1044
  QLabel* m_LBLVersion;      // 1045
  QLabel* m_LBLDescription;  // 1047
  CClickEdit* m_EDTWeb;      // 1049
  CClickEdit* m_EDTMail;     // 1048
  CClickEdit* m_EDTFirstTranslator;   // 1052
  CClickEdit* m_EDTSecondTranslator;  // 1054
  QLabel* m_PICLogo;         // 1050
  QPushButton* m_BTNOk;      // 1
  std::string m_acOkText;
  QColor m_crBackground{255, 255, 255};
  QColor m_crLink{0, 0, 255};
  QFont m_fontTitle;
  QFont m_fontDialog;
  QFont m_fontGiven;

  QLabel* m_LBLRights;  // 1046
  QWidget* m_Panel;     // the white, sunken panel
};

}  // namespace window
