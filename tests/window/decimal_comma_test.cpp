// SPDX-License-Identifier: MIT
// The window under a decimal-comma locale: numbers in the pane keep their point.
// The test command runs this with LC_ALL=de_DE.UTF-8, as a German desktop starts the program.
#include <QLineEdit>
#include <QTest>
#include <cctype>
#include <clocale>
#include <cstring>

#include "dialog_fixture.h"
#include "frontend/plot.h"
#include "window/plot_view.h"
#include "window/syn_script_edit.h"

namespace window {

class DecimalCommaTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt took the locale from the environment when the application started; a run
    // without it in the environment still switches here.
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0 &&
        std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
      QSKIP("the locale de_DE.UTF-8 is not on this machine (scripts/test.sh generates it where it can)");
    QCOMPARE(std::localeconv()->decimal_point, ",");
  }

  void solvedNumbersKeepTheirPoint_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("last");
    QTest::newRow("a quarter") << "x=1/4" << "x = 0.25";
    QTest::newRow("a product") << "x=2.5*3" << "x = 7.5";
    QTest::newRow("a root") << "x^2=2.25" << "x = 1.5";
  }

  void solvedNumbersKeepTheirPoint() {
    QFETCH(QString, equation);
    QFETCH(QString, last);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(equation);
    d.OnSolve();
    const QString pane = d.m_EDTOutput->toPlainText();
    QVERIFY2(pane.trimmed().endsWith(last), qPrintable(pane));
    QVERIFY2(!pane.contains(QLatin1Char(',')), qPrintable(pane));
  }

  // The list of every solution and the picture's labels and numbers keep their point too.
  void everySolutionAndThePictureKeepTheirPoint() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.OnCommand(ID_ALL_SOLUTIONS);
    d.m_EDTEquation->setText(QStringLiteral("x^2=2.25"));
    d.OnCommand(ID_PICTURE);
    const QString pane = d.m_EDTOutput->toPlainText();
    QVERIFY2(pane.contains(QStringLiteral("x = -1.5 (solution 2)")), qPrintable(pane));
    QVERIFY2(!pane.contains(QLatin1Char(',')), qPrintable(pane));
    const frontend::PlotData& plot = d.PlotDialog()->View()->Plot();
    QCOMPARE(plot.marks.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(plot.marks[0].label), QStringLiteral("x = -1.5"));
    // No number of the picture is written with a comma (its style sheet has commas of its own).
    const std::string svg = frontend::PlotSvg(plot);
    for (std::size_t at = svg.find(','); at != std::string::npos; at = svg.find(',', at + 1))
      QVERIFY2(at == 0 || !std::isdigit(static_cast<unsigned char>(svg[at - 1])), svg.c_str());
  }
};

}  // namespace window

QTEST_MAIN(window::DecimalCommaTest)
#include "decimal_comma_test.moc"
