// SPDX-License-Identifier: MIT
// The main dialog: start-up state, Solve, the Edit commands, accelerators and the ways it ends.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialog_fixture.h"
#include "frontend/solution_text.h"
#include "storage/catalogue.h"
#include "storage/engine_texts.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {

// Counts the settings saves instead of writing a file.
class CountingDlg : public CCalvoraDlg {
 public:
  using CCalvoraDlg::CCalvoraDlg;
  // The base version is not called, so no settings file is written and the number of calls can be
  // read after the dialog has ended.
  void SaveSettings() override { ++saves; }
  int saves = 0;
};

// One menu's items as "id:text", and "\t" and the key of a shortcut, separators as
// "-", submenus as "[caption]".
std::vector<std::string> Items(const QMenu* menu) {
  // Callers compare the whole vector, so a missing, extra or moved item fails the test. The menu
  // must not be null.
  std::vector<std::string> out;
  for (const QAction* a : menu->actions()) {
    // The order of the checks matters: a submenu's action has a text too and would come out as an
    // ordinary "id:text" item if its menu were not asked for first. The id is the number kept in
    // the action's data; an action without data would show as 0.
    if (a->isSeparator()) out.push_back("-");
    else if (a->menu() != nullptr) out.push_back("[" + a->text().toStdString() + "]");
    else if (a->shortcut().isEmpty()) out.push_back(std::to_string(a->data().toInt()) + ":" + a->text().toStdString());
    else
      out.push_back(std::to_string(a->data().toInt()) + ":" + a->text().toStdString() + "\t" +
                    a->shortcut().toString().toStdString());
  }
  return out;
}

// The piece one Solve appends: a line break, the separator, a line break and
// the block, whose engine lines come from an engine with the default texts.
std::string ExpectedPiece(const std::string& echo) {
  static engine::CEquationEngine reference;
  storage::CEngineTexts texts([](int slot, const std::string& t) { reference.SetMessage(slot, t.c_str()); });
  storage::LanguageState state;
  storage::ApplyLanguageFile(texts, "", state);
  static frontend::SolutionBuffers buffers;
  frontend::SolveField(reference, echo.c_str(), buffers);
  frontend::FormatBlock(nullptr, buffers.equation, buffers);
  return "\r\n" + std::string(56, '-') + "\r\n" + buffers.block;
}

}  // namespace

class DialogTest : public QObject {
  Q_OBJECT

 private slots:
  void startsWithItsTemplateMenusAndFocus() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));
    QCOMPARE(d.m_LBLEquation->text(), QStringLiteral("Equation"));
    QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Solve"));
    QVERIFY(d.m_BTNSolve->isDefault());
    QCOMPARE(d.m_CHKAutoClear->text(), QStringLiteral("Clear result(s) before solving equation"));
    QVERIFY(d.m_CHKAutoClear->isChecked());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTEquation));
    QVERIFY(d.m_EDTOutput->Text().empty());
    // Below the menu bar the client area fills the window, and the pane its
    // lower right corner.
    QCOMPARE(d.Client()->geometry().bottom(), d.height() - 1);
    QCOMPARE(d.Client()->geometry().top(), d.MenuBar()->geometry().bottom() + 1);
    QCOMPARE(d.m_EDTOutput->geometry().bottomRight(), QPoint(d.Client()->width() - 1, d.Client()->height() - 1));
    QCOMPARE(d.m_EDTEquation->toolTip(), QStringLiteral("Enter equation here (e.g. x=10*sin(y))"));
    QCOMPARE(d.m_BTNExp->toolTip(), QStringLiteral("Exponentiell function"));

    const QList<QAction*> bar = d.MenuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("Edit"));
    QCOMPARE(bar[2]->text(), QStringLiteral("?"));
    const std::vector<std::string> file = {
        "40027:New equation\tCtrl+N", "40005:Open equation\tCtrl+O", "40025:Save equation\tCtrl+S",
        "40006:Save equation as...",  "-", "40004:Save result\tCtrl+R", "-", "[Recent]", "-",
        "40001:Exit\tCtrl+Q"};
    QVERIFY(Items(bar[0]->menu()) == file);
    const std::vector<std::string> recent = {"-", "40011:Deactivate", "40012:Clear"};
    QVERIFY(Items(bar[0]->menu()->actions()[7]->menu()) == recent);
    const std::vector<std::string> edit = {"40007:Select all\tCtrl+A", "40008:Copy", "-",
                                           "40002:Clear result(s)\tCtrl+D", "40010:Clear equation\tCtrl+N",
                                           "-", "40028:Show reasons", "40041:All solutions", "40042:Picture..."};
    QVERIFY(Items(bar[1]->menu()) == edit);
    // No License.txt and no ReadMe.txt in the program folder: neither command.
    const std::vector<std::string> help = {"40009:Help\tF1", "-", "40019:Info"};
    QVERIFY(Items(bar[2]->menu()) == help);
  }

  void offersLicenseAndChangesWhenTheirFilesExist() {
    DialogFixture f;
    // Both files are written before Start, because the test looks at the menu as start-up leaves
    // it.
    f.Write("License.txt", "MIT");
    f.Write("ReadMe.txt", "changes");
    CCalvoraDlg& d = f.Start();
    const std::vector<std::string> help = {"40009:Help\tF1", "40021:License", "40020:Changes", "-",
                                           "40019:Info"};
    QVERIFY(Items(d.MenuBar()->actions()[2]->menu()) == help);
    // The fixture's folder already ends in a slash, so the name is simply appended.
    QCOMPARE(d.m_acLicenseFile, f.folder + "License.txt");
  }

  void menuTextsShowTheirHintsAsAccelerators() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    // The item's name and its shortcut are what the menu draws, the key as the
    // right-aligned hint; the shortcut only shows it (the accelerator table acts).
    // A menu of the test's own shows the same item, so the protected style
    // query is asked of a real object of the class that makes it public.
    struct Probe : QMenu {
      using QMenu::initStyleOption;
    };
    QAction* item = d.FindMenuItem(ID_NEW_EQUATION);
    Probe probe;
    // QMenu::addAction does not take ownership, so the item still belongs to the dialog's menu
    // when the probe goes away.
    probe.addAction(item);
    QStyleOptionMenuItem option;
    probe.initStyleOption(&option, item);
    // Both comparisons are needed. A key written into the item's own text after a tab would
    // satisfy this one, but fail the next.
    QCOMPARE(option.text, QStringLiteral("New equation\tCtrl+N"));
    QCOMPARE(item->text(), QStringLiteral("New equation"));
  }

  void solveAppendsOneBlockPerRunAndClearsWhenChecked() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    const std::string first = ExpectedPiece("x=2*a");
    const std::string second = ExpectedPiece("2*x=4");
    // The searched text starts with the line break that ends the dashes, so it is found at 2 + 56
    // = 58, two before the block itself.
    QVERIFY(first.find("\r\nSolution of 'x=2*a'\r\n") == 58);

    // Checked: two runs leave the second block alone.
    d.m_EDTEquation->setText(QStringLiteral("x = 2 * a"));
    QTest::mouseClick(d.m_BTNSolve, Qt::LeftButton);
    QCOMPARE(d.m_EDTOutput->Text(), first);
    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    QTest::mouseClick(d.m_BTNSolve, Qt::LeftButton);
    QCOMPARE(d.m_EDTOutput->Text(), second);

    // Cleared: the second block follows the first.
    d.m_CHKAutoClear->setChecked(false);
    d.m_EDTEquation->setText(QStringLiteral("x = 2 * a"));
    // Clearing the result must leave the equation field alone: the next click solves the text set
    // just before this command.
    d.OnCommand(ID_CLEAR_RESULT);
    QVERIFY(d.m_EDTOutput->Text().empty());
    QTest::mouseClick(d.m_BTNSolve, Qt::LeftButton);
    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    QTest::mouseClick(d.m_BTNSolve, Qt::LeftButton);
    // Each piece brings its own leading line break and separator, so two runs are a plain
    // concatenation.
    QCOMPARE(d.m_EDTOutput->Text(), first + second);

    // The caret stands behind the last character.
    std::size_t start = 0, end = 0;
    d.m_EDTOutput->GetSel(start, end);
    QCOMPARE(start, d.m_EDTOutput->TextLength());
    QCOMPARE(end, d.m_EDTOutput->TextLength());
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less; an empty document counts 1 and has its caret at 0.
    QCOMPARE(d.m_EDTOutput->textCursor().position(), d.m_EDTOutput->document()->characterCount() - 1);
    // ... and in view, however much the pane holds.
    for (int i = 0; i < 40; ++i) d.OnCommand(IDC_SOLVE);
    QApplication::processEvents();
    // Without this check the next one could pass simply because all the text fits into the pane.
    // The 40 runs pile up only because the check box was cleared above.
    QVERIFY(d.m_EDTOutput->verticalScrollBar()->maximum() > 0);
    QVERIFY(d.m_EDTOutput->viewport()->rect().contains(d.m_EDTOutput->cursorRect()));
  }

  void solveEchoesTheEquationWithoutBlanksOrForeignCharacters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("echo");
    QTest::newRow("blanks") << QStringLiteral(" x = 2 * a ") << QStringLiteral("x=2*a");
    QTest::newRow("tab") << QStringLiteral("x\t=1") << QStringLiteral("x=1");
    QTest::newRow("umlaut and euro") << QStringLiteral("x\u00e4=1\u20ac") << QStringLiteral("x=1");
    // A QString holds this character as two UTF-16 units, and neither may reach the echo.
    QTest::newRow("outside the BMP") << QStringLiteral("x=\U0001F600" "2") << QStringLiteral("x=2");
    // An empty field still yields a block, with the heading "Solution of ''".
    QTest::newRow("empty") << QString() << QString();
    // Only the first 499 characters are read.
    QTest::newRow("long") << QString(497, QLatin1Char(' ')) + QStringLiteral("x=12")
                          << QStringLiteral("x=");
  }
  // The row "long" shows that the limit comes before the removal of blanks: 497 blanks and "x=12"
  // make 501 characters, the first 499 end in "x=", and only then do the blanks go. In the other
  // order the echo would be "x=12".
  void solveEchoesTheEquationWithoutBlanksOrForeignCharacters() {
    QFETCH(QString, field);
    QFETCH(QString, echo);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(field);
    d.OnCommand(IDC_SOLVE);
    const std::string expected = "Solution of '" + echo.toStdString() + "'\r\n";
    // The heading is compared with a literal as well, at offset 60, because ExpectedPiece takes
    // its whole block from the engine code.
    QCOMPARE(d.m_EDTOutput->Text().substr(60, expected.size()), expected);
    QCOMPARE(d.m_EDTOutput->Text(), ExpectedPiece(echo.toStdString()));
  }

  // A value the solve ends on without solving the equation is followed by the
  // check line and the root found numerically; a solution is not.
  void solveChecksTheFinalValue() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(QStringLiteral("x=cos(x)"));
    d.OnCommand(IDC_SOLVE);
    const std::string pane = d.m_EDTOutput->Text();
    const std::string check =
        "\r\n<=> x = 2.48689 - 1.80936 * sqr( - 1)\r\nCheck: x = 2.48689-1.80936*sqr(-1) does not satisfy "
        "the equation (left - right = 4.97377-3.61872*sqr(-1)).\r\nNumerical solution: x = 0.739085 (checked).\r\n";
    QVERIFY2(pane.size() > check.size() && pane.compare(pane.size() - check.size(), check.size(), check) == 0,
             pane.c_str());
    QCOMPARE(pane, ExpectedPiece("x=cos(x)"));

    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    d.OnCommand(IDC_SOLVE);
    QCOMPARE(d.m_EDTOutput->Text(), ExpectedPiece("2*x=4"));
    QVERIFY(d.m_EDTOutput->Text().find("Check:") == std::string::npos);
  }

  void enterInTheEquationFieldSolves() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    // Typed keys replace setText and OnCommand here, so the way from the keyboard to Solve is
    // covered.
    QTest::keyClicks(d.m_EDTEquation, QStringLiteral("2*x=4"));
    QTest::keyClick(d.m_EDTEquation, Qt::Key_Return);
    QCOMPARE(d.m_EDTOutput->Text(), ExpectedPiece("2*x=4"));
  }

  void ctrlNClearsOnlyTheEquationWhileNewClearsAll() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    d.OnCommand(IDC_SOLVE);
    // No file is opened; name and title are set by hand to show that Ctrl+N resets the title but
    // keeps the name.
    d.m_acEquationFile = "/tmp/eq.vql";
    d.setWindowTitle(QStringLiteral("Calvora - eq.vql"));
    QTest::keyClick(d.m_EDTEquation, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(d.m_EDTEquation->text().isEmpty());
    QCOMPARE(d.m_EDTOutput->Text(), ExpectedPiece("2*x=4"));
    QCOMPARE(d.m_acEquationFile, std::string("/tmp/eq.vql"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));

    d.m_EDTEquation->setText(QStringLiteral("x=1"));
    // The pane and the file name still hold their values from the first half, so all three checks
    // below see something being cleared.
    d.FindMenuItem(ID_NEW_EQUATION)->trigger();
    QVERIFY(d.m_EDTEquation->text().isEmpty());
    QVERIFY(d.m_EDTOutput->Text().empty());
    QVERIFY(d.m_acEquationFile.empty());
  }

  void selectAllAndCopyTakeThePaneBytes() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    d.OnCommand(IDC_SOLVE);
    // Ctrl+A in the equation field is the accelerator: the pane is selected.
    QTest::keyClick(d.m_EDTEquation, Qt::Key_A, Qt::ControlModifier);
    // Had the field handled the key itself, its own text would be selected now.
    QVERIFY(!d.m_EDTEquation->hasSelectedText());
    QCOMPARE(d.m_EDTOutput->SelectedText(), d.m_EDTOutput->Text());
    // The clipboard gets the desktop's line feeds from every way of copying;
    // the pane keeps its CR LF.
    std::string expected;
    for (char c : d.m_EDTOutput->Text())
      if (c != '\r') expected += c;
    // Makes sure the expected text really differs from the pane's, otherwise the copies would
    // prove nothing about line ends.
    QVERIFY(d.m_EDTOutput->Text().find("\r\n") != std::string::npos);
    // The caller owns this menu, and the menu owns its actions, so it has to live until the loop
    // is done. It is created after the selection because Qt enables Copy according to the
    // selection at that moment.
    std::unique_ptr<QMenu> context(d.m_EDTOutput->createStandardContextMenu());
    QAction* contextCopy = context->findChild<QAction*>(QStringLiteral("edit-copy"));
    QVERIFY(contextCopy != nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> copies = {
        {"Edit > Copy", [&] { d.FindMenuItem(ID_COPY)->trigger(); }},
        {"Ctrl+C in the pane", [&] { QTest::keyClick(d.m_EDTOutput, Qt::Key_C, Qt::ControlModifier); }},
        {"the pane's context menu", [&] { contextCopy->trigger(); }},
    };
    for (const auto& [how, copy] : copies) {
      // Reset before each way, so that one which copies nothing fails instead of passing on the
      // previous result.
      QApplication::clipboard()->setText(QStringLiteral("before"));
      copy();
      QVERIFY2(QApplication::clipboard()->text().toStdString() == expected, how);
    }
    QVERIFY(d.m_EDTOutput->Text().find("\r\n") != std::string::npos);
  }

  void closingSavesTheSettingsWhileExitAndEscapeDoNot_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("saves");
    QTest::newRow("close") << QStringLiteral("close") << 1;
    QTest::newRow("Exit command") << QStringLiteral("exit") << 0;
    QTest::newRow("Ctrl+Q") << QStringLiteral("ctrl+q") << 0;
    QTest::newRow("Escape in the field") << QStringLiteral("escape") << 0;
    QTest::newRow("Escape on a key") << QStringLiteral("escape on C") << 0;
  }
  void closingSavesTheSettingsWhileExitAndEscapeDoNot() {
    QFETCH(QString, how);
    QFETCH(int, saves);
    DialogFixture f;
    CountingDlg& d = f.Start<CountingDlg>();
    if (how == "close") d.close();
    else if (how == "exit") d.FindMenuItem(ID_APP_EXIT)->trigger();
    else if (how == "ctrl+q") QTest::keyClick(d.m_EDTEquation, Qt::Key_Q, Qt::ControlModifier);
    else if (how == "escape") QTest::keyClick(d.m_EDTEquation, Qt::Key_Escape);
    else QTest::keyClick(d.m_BTNClearSelection, Qt::Key_Escape);
    // Without this check the rows expecting 0 saves would also pass if the dialog had not ended at
    // all.
    QVERIFY(!d.isVisible());
    QCOMPARE(d.saves, saves);
  }

  void thePaneKeepsEscapeEnterAndTab() {
    DialogFixture f;
    CountingDlg& d = f.Start<CountingDlg>();
    d.m_EDTOutput->setFocus();
    QTest::keyClick(d.m_EDTOutput, Qt::Key_Escape);
    QTest::keyClick(d.m_EDTOutput, Qt::Key_Return);
    QTest::keyClick(d.m_EDTOutput, Qt::Key_Tab);
    QVERIFY(d.isVisible());
    // The equation field is empty here, yet an empty pane is still proof, since solving an empty
    // field writes a block.
    QVERIFY(d.m_EDTOutput->Text().empty());  // Enter did not solve
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTOutput));
  }
};

}  // namespace window

// Supplies main with the QApplication the widgets need. The moc file is included below because a
// Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(window::DialogTest)
#include "dialog_test.moc"
