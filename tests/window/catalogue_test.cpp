// SPDX-License-Identifier: MIT
// The text catalogue on the live window: all 70 targets, switching languages, encodings and hints.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <string>

#include "catalogue_shown.h"
#include "dialog_fixture.h"
#include "storage/catalogue.h"
#include "window/syn_script_edit.h"
#include "window/text_bytes.h"

namespace window {
namespace {


// A language file that gives every key the text "<tag> " + its default
// (formats keep their placeholders that way), as UTF-8.
std::string FullLanguage(const std::string& tag) {
  std::string file;
  for (const storage::CatalogueEntry& e : storage::kCatalogue)
    file += std::string(e.key) + "=\"" + tag + " " + e.defaultText + "\"\r\n";
  return file;
}

void WriteList(DialogFixture& f, const std::string& defaultLanguage) {
  f.Write("Languages.ini", "DefautltLanguage=\"" + defaultLanguage +
                               "\"\r\nLanguageName=\"Alpha\"\r\nLanguageFile=\"alpha.ini\"\r\n"
                               "LanguageName=\"Beta\"\r\nLanguageFile=\"beta.ini\"\r\n");
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

class CatalogueTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutALanguageListEveryTargetShowsItsDefault() {
    DialogFixture f;
    f.Write("License.txt", "l");
    f.Write("ReadMe.txt", "r");
    CCalvoraDlg& d = f.Start();
    int checked = 0;
    for (const storage::CatalogueEntry& e : storage::kCatalogue) {
      QCOMPARE(QString::fromStdString(Shown(d, e)), QString::fromStdString(AsShown(e, e.defaultText)));
      ++checked;
    }
    QCOMPARE(checked, 70);
    QCOMPARE(d.MenuBar()->actions().at(2)->text(), QStringLiteral("?"));
    QVERIFY(d.m_acLanguageName.empty());
  }

  void aSecondLanguageLeavesNothingOfTheFirst() {
    DialogFixture f;
    f.Write("License.txt", "l");
    f.Write("ReadMe.txt", "r");
    WriteList(f, "Alpha");
    f.Write("alpha.ini", FullLanguage("\xce\xb1"));  // Greek alpha, UTF-8
    f.Write("beta.ini", "FrmMain.m_BTNSolve=\"Beta solve\"\r\n");
    CCalvoraDlg& d = f.Start();
    // The list's default language is applied at start-up, to every target.
    QCOMPARE(d.m_acLanguageName, std::string("Alpha"));
    for (const storage::CatalogueEntry& e : storage::kCatalogue)
      QCOMPARE(QString::fromStdString(Shown(d, e)), QString::fromStdString(AsShown(e, "\xce\xb1 " + std::string(e.defaultText))));

    d.SelectLanguage("Beta");
    QCOMPARE(d.m_acLanguageName, std::string("Beta"));
    for (const storage::CatalogueEntry& e : storage::kCatalogue) {
      const std::string expected = std::string(e.key) == "FrmMain.m_BTNSolve" ? "Beta solve" : e.defaultText;
      QCOMPARE(QString::fromStdString(Shown(d, e)), QString::fromStdString(AsShown(e, expected)));
    }
    // A name that differs in letter case is not in the list: defaults, name kept.
    d.SelectLanguage("alpha");
    QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Solve"));
    QCOMPARE(d.m_acLanguageName, std::string("Beta"));
  }

  void languageTextsReachSolveAndTheMenus() {
    DialogFixture f;
    WriteList(f, "Alpha");
    // Latin-1 bytes (not UTF-8), a tab before the hint, a translated block
    // format and a translated engine message.
    f.Write("alpha.ini",
            "FrmMain.ID_MEN_VQLOPEN=\"Gleichung \xf6" "ffnen\tStrg+O\"\r\n"
            "FrmMain.m_acMSolution=\"L\xf6sung von '%s':\r\n%s\"\r\n"
            "FrmMain.VQLERROR02=\"%sFEHLER 2: leer.\r\n\"\r\n");
    CCalvoraDlg& d = f.Start();
    QAction* open = d.FindMenuItem(ID_OPEN_EQUATION);
    // The name without the hint; the key is the item's shortcut, shown by the menu.
    QCOMPARE(open->text(), QStringLiteral("Gleichung \u00f6" "ffnen"));
    QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    d.OnCommand(IDC_SOLVE);
    const std::string expected = "\r\n" + std::string(56, '-') + "\r\nL\xf6sung von '':\r\nFEHLER 2: leer.\r\n";
    QCOMPARE(d.m_EDTOutput->Text(), expected);
    QVERIFY(d.m_EDTOutput->toPlainText().contains(QStringLiteral("L\u00f6sung von")));
  }

  // The check lines' texts are not among the table's entries; a language file
  // replaces them like any format, and a text with other placeholders is refused.
  void theCheckLineTakesTheLanguagesText() {
    DialogFixture f;
    f.Write("Languages.ini", "LanguageName=\"A\"\r\nLanguageFile=\"a.ini\"\r\nLanguageName=\"B\"\r\nLanguageFile=\"b.ini\"\r\n");
    f.Write("a.ini", "FrmMain.m_acMCheck=\"Probe %s: %s\"\r\nFrmMain.m_acMCheckExcluded=\"Probe %s: %s, %s %s\"\r\n"
                     "FrmMain.m_acMNumerical=\"Numerisch %s\"\r\n");
    f.Write("b.ini", "FrmMain.m_acMCheck=\"Probe %d\"\r\nFrmMain.m_acMCheckExcluded=\"Probe %s\"\r\n");
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage("A");
    d.m_EDTEquation->setText(QStringLiteral("sqr(x)=-2"));
    d.OnCommand(IDC_SOLVE);
    const std::string shown = d.m_EDTOutput->Text();
    QVERIFY2(EndsWith(shown, "\nProbe 4: 4, sqr -2\r\n"), shown.c_str());
    d.m_EDTEquation->setText(QStringLiteral("x=cos(x)"));
    d.OnCommand(IDC_SOLVE);
    QVERIFY2(EndsWith(d.m_EDTOutput->Text(), ")\r\nNumerisch 0.739085\r\n"), d.m_EDTOutput->Text().c_str());
    d.m_EDTEquation->setText(QStringLiteral("sqr(x)=-2"));
    d.SelectLanguage("B");
    d.OnCommand(IDC_SOLVE);
    const std::string fallback = d.m_EDTOutput->Text();
    QVERIFY2(EndsWith(fallback, "\nCheck: x = 4 does not satisfy the equation (left - right = 4): sqr never takes the "
                                "value -2.\r\n"),
             fallback.c_str());
  }

  void theShippedGermanFileApplies() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage("Deutsch");
    QCOMPARE(d.m_acLanguageName, std::string("Deutsch"));
    QCOMPARE(d.MenuBar()->actions().at(0)->text(), QStringLiteral("Datei"));
    QCOMPARE(d.FindMenuItem(ID_OPEN_EQUATION)->text(), QStringLiteral("Gleichung \u00f6" "ffnen"));
    d.m_EDTEquation->setText(QStringLiteral("sqr(x)=-2"));
    d.OnCommand(IDC_SOLVE);
    const std::string shown = d.m_EDTOutput->Text();
    QVERIFY2(EndsWith(shown, "\nProbe: x = 4 erf\xc3\xbcllt die Gleichung nicht (links - rechts = 4): sqr nimmt den "
                             "Wert -2 nie an.\r\n"),
             shown.c_str());
    d.m_EDTEquation->setText(QStringLiteral("log(12+5-0-x)=4-100"));
    d.OnCommand(IDC_SOLVE);
    QVERIFY2(EndsWith(d.m_EDTOutput->Text(),
                      "\nProbe: Die Gleichung ist bei x = 17 nicht definiert (Logarithmus von 0).\r\n"),
             d.m_EDTOutput->Text().c_str());
    d.SelectLanguage("English");
    QCOMPARE(d.MenuBar()->actions().at(0)->text(), QStringLiteral("File"));
  }
};

}  // namespace window

QTEST_MAIN(window::CatalogueTest)
#include "catalogue_test.moc"
