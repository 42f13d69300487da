// SPDX-License-Identifier: MIT
// Edit > All solutions and Edit > Picture: the pane shows what calvora-cli --all prints, in the
// chosen language; the picture follows the palette and the device pixel ratio and marks each
// real solution where the curves meet.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <string>

#include "dialog_fixture.h"
#include "frontend/solution_writer.h"
#include "window/plot_view.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {


// What calvora-cli --all prints for one equation, with CR LF line ends as the pane has them.
std::string CommandLineAll(const std::string& equation, const std::string& folder, const std::string& language) {
  frontend::WriterOptions options;
  options.all = true;
  auto writer = std::make_unique<frontend::CSolutionWriter>(options);
  if (!language.empty()) writer->SelectLanguage(folder, language);
  std::string out;
  writer->Write(equation, out);
  std::string crlf;
  for (const char c : out) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace

class AllSolutionsTest : public QObject {
  Q_OBJECT

 private slots:
  void thePaneShowsTheCommandLinesList_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("language");
    QTest::newRow("quadratic") << QStringLiteral("x^2-5*x+6=0") << QString();
    QTest::newRow("families") << QStringLiteral("sin(x)=0.5") << QString();
    QTest::newRow("cubic") << QStringLiteral("x^3-6*x^2+11*x-6=0") << QString();
    QTest::newRow("squaring, German") << QStringLiteral("sqr(x)+x-2=0") << QStringLiteral("Deutsch");
  }

  void thePaneShowsTheCommandLinesList() {
    QFETCH(QString, equation);
    QFETCH(QString, language);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    if (!language.isEmpty()) d.SelectLanguage(language.toStdString());
    QVERIFY(!d.FindMenuItem(ID_ALL_SOLUTIONS)->isChecked());
    d.FindMenuItem(ID_ALL_SOLUTIONS)->trigger();
    QVERIFY(d.AllSolutionsShown());
    QVERIFY(d.FindMenuItem(ID_ALL_SOLUTIONS)->isChecked());
    d.m_EDTEquation->setText(equation);
    d.OnCommand(IDC_SOLVE);
    const std::string pane = d.m_EDTOutput->Text();
    const std::string cli = CommandLineAll(equation.toStdString(), f.folder, language.toStdString());
    // The separator line, then exactly what the command line prints.
    QCOMPARE(pane, frontend::PanePiece("") + cli);
    QVERIFY(pane.find(language.isEmpty() ? "All solutions:\r\n" : "Alle L\xc3\xb6sungen:\r\n") != std::string::npos);

    // Unchecked: the block alone again.
    d.FindMenuItem(ID_ALL_SOLUTIONS)->trigger();
    d.OnCommand(IDC_SOLVE);
    QVERIFY(d.m_EDTOutput->Text().find("All solutions:") == std::string::npos);
    QVERIFY(d.m_EDTOutput->Text().find("Alle L") == std::string::npos);
  }

  // With the reasons shown too, a further block has them under its lines, in the pane's brackets.
  void aFurtherBlockShowsItsReasonsWhenThePaneDoes() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.OnCommand(ID_SHOW_REASONS);
    d.OnCommand(ID_ALL_SOLUTIONS);
    d.m_EDTEquation->setText(QStringLiteral("x^2=4"));
    d.OnCommand(IDC_SOLVE);
    const std::string pane = d.m_EDTOutput->Text();
    QVERIFY2(pane.find("Solution 2 of 'x^2=4'\r\nx ^ 2 = 4\r\n<=> x = -4 ^ (1/2)\r\n      [inversion of ^]\r\n") !=
                 std::string::npos,
             pane.c_str());
    QVERIFY(pane.find("All solutions:\r\nx = -2 (solution 2)\r\nx = 2 (steps)\r\n") != std::string::npos);
  }

  void theMenuItemsFollowTheLanguage() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage("Deutsch");
    QCOMPARE(d.FindMenuItem(ID_ALL_SOLUTIONS)->text(), QStringLiteral("Alle L\u00f6sungen"));
    QCOMPARE(d.FindMenuItem(ID_PICTURE)->text(), QStringLiteral("Bild..."));
    d.SelectLanguage("English");
    QCOMPARE(d.FindMenuItem(ID_ALL_SOLUTIONS)->text(), QStringLiteral("All solutions"));
  }

  // The picture of the field's equation: its marks where the sides meet, in the palette's
  // colours, as sharp at twice the pixels.
  void thePictureMarksEachRealSolution() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(QStringLiteral("x^2=x+2"));
    d.OnCommand(ID_PICTURE);
    QVERIFY(d.PlotDialog() != nullptr);
    QVERIFY(d.PlotDialog()->isVisible());
    QVERIFY(!(d.PlotDialog()->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Picture also solved the equation, so the pane shows its steps.
    QVERIFY(d.m_EDTOutput->Text().find("Solution of 'x^2=x+2'") != std::string::npos);
    CPlotView* view = d.PlotDialog()->View();
    const frontend::PlotData& plot = view->Plot();
    QVERIFY(plot.valid);
    QVERIFY(!plot.difference);
    QCOMPARE(plot.marks.size(), std::size_t{2});
    QCOMPARE(view->accessibleDescription(), QStringLiteral("x = -1, x = 2"));
    view->resize(640, 400);

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(250, 250, 250));
    dark.setColor(QPalette::Highlight, QColor(80, 160, 255));
    dark.setColor(QPalette::LinkVisited, QColor(255, 120, 120));
    view->setPalette(dark);
    for (const qreal ratio : {1.0, 2.0}) {
      QImage image(QSize(640, 400) * ratio, QImage::Format_ARGB32);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::magenta);
      view->render(&image);
      // The box is the palette's base; each mark is drawn in its text colour at the
      // point where both curves pass.
      const QPointF corner = view->ToWidget({plot.xmin, plot.ymin}) + QPointF(3, -3);
      QCOMPARE(image.pixelColor((corner * ratio).toPoint()), QColor(30, 30, 30));
      for (const frontend::PlotMark& m : plot.marks) {
        const QPointF at = view->ToWidget(m.at);
        QCOMPARE(image.pixelColor((at * ratio).toPoint()), QColor(250, 250, 250));
        // Both sides meet there: x^2 and x+2 are equal at the mark.
        QVERIFY(std::fabs(m.at.x * m.at.x - (m.at.x + 2)) < 1e-9);
      }
      // Both curves' colours appear somewhere in the box.
      bool left = false, right = false;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
          const QColor c = image.pixelColor(x, y);
          left = left || c == QColor(80, 160, 255);
          right = right || c == QColor(255, 120, 120);
        }
      QVERIFY(left && right);
    }
  }
};

}  // namespace window

QTEST_MAIN(window::AllSolutionsTest)
#include "all_solutions_test.moc"
