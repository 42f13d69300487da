// SPDX-License-Identifier: MIT
// The window under a decimal-comma locale: numbers in the pane keep their point.
// The test command runs this with LC_ALL=de_DE.UTF-8, as a German desktop starts the program.
#include <QLineEdit>
#include <QTest>
#include <clocale>
#include <cstring>

#include "dialog_fixture.h"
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
};

}  // namespace window

QTEST_MAIN(window::DecimalCommaTest)
#include "decimal_comma_test.moc"
