// SPDX-License-Identifier: MIT
// What a solve puts in the pane beside the engine's lines: the reasons of Edit > Show
// reasons, the check and the numerical solution, each as the command line writes them.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "dialog_fixture.h"
#include "frontend/solution_writer.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {


// What the pane holds after one solve of `equation` with the check box on: the
// separator and the block, without the separator.
std::string SolvedBlock(CCalvoraDlg& d, const char* equation) {
  d.m_CHKAutoClear->setChecked(true);
  d.m_EDTEquation->setText(QString::fromLatin1(equation));
  d.OnCommand(IDC_SOLVE);
  const std::string& text = d.m_EDTOutput->Text();
  const std::string separator = "\r\n" + std::string(56, '-') + "\r\n";
  if (text.compare(0, separator.size(), separator) != 0) return "<no separator>";
  return text.substr(separator.size());
}

// What calvora-cli prints for the equation (its lines end in a line feed), with
// CR LF line ends and, with `square`, each reason line's round brackets made square.
std::string CliBlock(const char* equation, bool explain, const std::string& folder, const char* language) {
  frontend::WriterOptions options;
  options.explain = explain;
  frontend::CSolutionWriter writer(options);
  if (language != nullptr && !writer.SelectLanguage(folder, language)) return "<no language>";
  std::string out;
  writer.Write(equation, out);
  std::string crlf;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (explain && line.compare(0, 7, "      (") == 0 && line.back() == ')') {
      line[6] = '[';
      line.back() = ']';
    }
    crlf += line + "\r\n";
    start = end + 1;
  }
  return crlf;
}

}  // namespace

class ReasonsTest : public QObject {
  Q_OBJECT

 private slots:
  // The pane shows a block exactly as the command line prints it: the steps, the
  // check of a value that does not hold, the numerical solution, an error; with
  // Show reasons, every reason under its line in square brackets, as --explain
  // writes it in round ones; in English and in German.
  void paneShowsWhatTheCommandLinePrints_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<bool>("reasons");
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Deutsch"}) {
      for (bool reasons : {false, true}) {
        for (const char* equation : {"2*x=4", "x^2-5*x+6=0", "cos(x)=x/3", "x=cos(x)", "0=atn(x)+1", "log(x-17)=x",
                                     "a*x=1", "x=", "sin(x)=2", "1/x=0"}) {
          const std::string name = std::string(language) + (reasons ? " reasons " : " ") + equation;
          QTest::newRow(name.c_str()) << QString::fromLatin1(equation) << reasons << QString::fromLatin1(language);
        }
      }
    }
  }

  void paneShowsWhatTheCommandLinePrints() {
    QFETCH(QString, equation);
    QFETCH(bool, reasons);
    QFETCH(QString, language);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage(language.toStdString());
    if (reasons) d.OnCommand(ID_SHOW_REASONS);
    QCOMPARE(d.ShowsReasons(), reasons);
    const std::string eq = equation.toStdString();
    const std::string shown = SolvedBlock(d, eq.c_str());
    const std::string printed = CliBlock(eq.c_str(), reasons, f.folder, language.toLatin1().constData());
    QCOMPARE(shown, printed);
    // Every line after the first has a reason; an input error has no such line.
    QCOMPARE(shown.find("      [") != std::string::npos, reasons && shown.find("<=>") != std::string::npos);
  }

  // One block written out by hand, so a fault shared by the pane and the writer shows too.
  void reasonsStandUnderTheirLines() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.OnCommand(ID_SHOW_REASONS);
    QCOMPARE(SolvedBlock(d, "2*x=4"),
             std::string("Solution of '2*x=4'\r\n2 * x = 4\r\n<=> x = 4/2\r\n      [inversion of *]\r\n"
                         "<=> x = 2\r\n      [evaluation: product of numbers (/)]\r\n"));
    d.SelectLanguage("Deutsch");
    QCOMPARE(SolvedBlock(d, "2*x=4"),
             std::string("L\xc3\xb6sung von '2*x=4'\r\n2 * x = 4\r\n<=> x = 4/2\r\n      [Umkehrung von *]\r\n"
                         "<=> x = 2\r\n      [Auswertung: Produkt von Zahlen (/)]\r\n"));
    // Switched off again, the next solve shows the steps alone.
    d.OnCommand(ID_SHOW_REASONS);
    QCOMPARE(SolvedBlock(d, "2*x=4"), std::string("L\xc3\xb6sung von '2*x=4'\r\n2 * x = 4\r\n<=> x = 4/2\r\n<=> x = 2\r\n"));
  }

  // The pane colours function names and numbers, but leaves a reason plain, rule
  // numbers and function names in it included.
  void reasonsArePlainInThePane() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.OnCommand(ID_SHOW_REASONS);
    SolvedBlock(d, "sin(x)+x^2*3=0.5+x^2*3");
    int reasons = 0;
    bool colouredStep = false;
    for (QTextBlock b = d.m_EDTOutput->document()->begin(); b.isValid(); b = b.next()) {
      const bool reason = b.text().startsWith(QLatin1String("      ["));
      if (reason) ++reasons;
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const bool plain = format.foreground().color() == QColor(0, 0, 0) && format.fontWeight() != QFont::Bold;
        if (reason) QVERIFY2(plain, qPrintable(b.text()));
        else if (!plain) colouredStep = true;
      }
    }
    QVERIFY(reasons >= 2);
    QVERIFY(colouredStep);
    QVERIFY(d.m_EDTOutput->Text().find("      [inversion of sin]") != std::string::npos);
  }

  // The item is checkable, in the language, and the check mark shows the state
  // whether the menu or the command toggled it.
  void menuItemFollowsTheStateAndTheLanguage() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    QAction* item = d.FindMenuItem(ID_SHOW_REASONS);
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QCOMPARE(item->text(), QStringLiteral("Show reasons"));
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(d.ShowsReasons());
    d.SelectLanguage("Deutsch");
    QCOMPARE(item->text(), QStringLiteral("Begr\u00fcndungen zeigen"));
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!d.ShowsReasons());
  }

  // The choice is a key of the settings file of its own, kept at the close and
  // restored at the next start; Exit keeps the old value.
  void choiceSurvivesACloseAndAStart() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    {
      CCalvoraDlg& d = f.Start();
      d.OnCommand(ID_SHOW_REASONS);
      QVERIFY(d.close());
    }
    QVERIFY(DialogFixture::ReadBytes(f.SettingsFile()).find("ShowReasons=\"1\"\r\n") != std::string::npos);
    CCalvoraDlg& again = f.Start();
    QVERIFY(again.ShowsReasons());
    QVERIFY(again.FindMenuItem(ID_SHOW_REASONS)->isChecked());
    QVERIFY(SolvedBlock(again, "2*x=4").find("      [inversion of *]\r\n") != std::string::npos);
    again.OnCommand(ID_SHOW_REASONS);
    again.OnCommand(ID_APP_EXIT);
    QVERIFY(DialogFixture::ReadBytes(f.SettingsFile()).find("ShowReasons=\"1\"\r\n") != std::string::npos);

    f.WriteSettings("ShowReasons=\"0\"\r\n");
    QVERIFY(!f.Start().ShowsReasons());
    f.WriteSettings("ShowReasons=\"yes\"\r\n");  // not a number: false
    QVERIFY(!f.Start().ShowsReasons());
  }

  // Save result writes the pane as it shows it, reasons included.
  void savedResultHoldsWhatThePaneShows() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.OnCommand(ID_SHOW_REASONS);
    d.m_CHKAutoClear->setChecked(false);
    for (const char* eq : {"2*x=4", "cos(x)=x/3"}) {
      d.m_EDTEquation->setText(QString::fromLatin1(eq));
      d.OnCommand(IDC_SOLVE);
    }
    const std::string shown = d.m_EDTOutput->Text();
    f.platform.fileAnswers.push_back(f.folder + "result.txt");
    d.OnCommand(ID_SAVE_RESULT);
    const std::string saved = DialogFixture::ReadBytes(f.folder + "result.txt");
    QCOMPARE(saved, shown.substr(0, shown.size() - 2));
    QVERIFY(saved.find("      [inversion of *]\r\n") != std::string::npos);
    QVERIFY(saved.find("Numerical solution: x = 1.17012 (checked).") != std::string::npos);
  }
};

}  // namespace window

QTEST_MAIN(window::ReasonsTest)
#include "reasons_test.moc"
