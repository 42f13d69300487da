// SPDX-License-Identifier: MIT
// The keypad: insertion with its limit and caret rule, the "=" rule, C and AC, through the buttons.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>

#include "dialog_fixture.h"
#include "window/keypad.h"

namespace window {

class KeypadTest : public QObject {
  Q_OBJECT

  // Presses a key of the keypad on a field with this text and selection
  // (an empty selection is the caret).
  static void Press(CCalvoraDlg& d, int id, const QString& text, int selStart, int selEnd) {
    d.m_EDTEquation->setText(text);
    if (selStart == selEnd) d.m_EDTEquation->setCursorPosition(selStart);
    else d.m_EDTEquation->setSelection(selStart, selEnd - selStart);
    QTest::mouseClick(static_cast<QPushButton*>(d.GetDlgItem(id)), Qt::LeftButton);
  }

  // The identifier of the key with this caption.
  static int Key(const char* label) {
    for (const KeypadKey& k : kKeypad)
      if (QByteArray(k.label) == label) return k.id;
    qFatal("no keypad key \"%s\"", label);
  }

 private slots:
  void theTableHoldsThirtyFourDistinctKeys() {
    std::set<int> ids;
    int inserting = 0;
    for (const KeypadKey& k : kKeypad) {
      ids.insert(k.id);
      if (k.action == KeyAction::Insert || k.action == KeyAction::InsertEqual) ++inserting;
    }
    QCOMPARE(ids.size(), std::size_t{34});
    QCOMPARE(inserting, 32);
    QCOMPARE(QString::fromLatin1(FindKey(Key("atn"))->inserts), QStringLiteral("atn()"));
  }

  void keysEditTheField_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    const QString f251(251, QLatin1Char('1'));
    const QString f255(255, QLatin1Char('1'));
    QTest::newRow("sin into empty") << Key("sin") << QString() << 0 << 0 << QStringLiteral("sin()") << 4;
    QTest::newRow("digit in brackets") << Key("3") << QStringLiteral("sin()") << 4 << 4 << QStringLiteral("sin(3)") << 5;
    QTest::newRow("bracket before caret") << Key(")") << QStringLiteral("2+x") << 1 << 1 << QStringLiteral("2)+x") << 1;
    QTest::newRow("selection stays behind") << Key("9") << QStringLiteral("a+bc") << 2 << 4 << QStringLiteral("a+9bc") << 3;
    QTest::newRow("251 takes a digit") << Key("1") << f251 << 251 << 251 << f251 + "1" << 252;
    QTest::newRow("251 refuses sin()") << Key("sin") << f251 << 0 << 0 << f251 << 0;
    QTest::newRow("255 refuses a digit") << Key("1") << f255 << 3 << 3 << f255 << 3;
    QTest::newRow("equals into x") << Key("=") << QStringLiteral("x") << 1 << 1 << QStringLiteral("x=") << 2;
    QTest::newRow("second equals refused") << Key("=") << QStringLiteral("x=1") << 0 << 0 << QStringLiteral("x=1") << 0;
    QTest::newRow("C before caret") << Key("C") << QStringLiteral("12345") << 3 << 3 << QStringLiteral("1245") << 3;
    QTest::newRow("C at start takes the last") << Key("C") << QStringLiteral("12345") << 0 << 0 << QStringLiteral("1234") << 0;
    QTest::newRow("C at the end") << Key("C") << QStringLiteral("12345") << 5 << 5 << QStringLiteral("1234") << 4;
    QTest::newRow("C removes a selection") << Key("C") << QStringLiteral("12345") << 1 << 3 << QStringLiteral("145") << 1;
    QTest::newRow("C on empty") << Key("C") << QString() << 0 << 0 << QString() << 0;
    QTest::newRow("AC") << Key("AC") << QStringLiteral("x=1") << 2 << 2 << QString() << 0;
  }
  void keysEditTheField() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(QString, after);
    QFETCH(int, caret);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Press(d, id, text, selStart, selEnd);
    QCOMPARE(d.m_EDTEquation->text(), after);
    QCOMPARE(d.m_EDTEquation->cursorPosition(), caret);
    QVERIFY(!d.m_EDTEquation->hasSelectedText() || (text == after && selStart != selEnd));
  }

  void anInsertionFocusesTheFieldWhileOtherPressesKeepTheKey() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    // An insertion gives the field the focus.
    Press(d, Key("sin"), QString(), 0, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTEquation));
    // C on a selection leaves the focus on C.
    Press(d, Key("C"), QStringLiteral("12345"), 1, 3);
    QCOMPARE(QApplication::focusWidget(), d.GetDlgItem(Key("C")));
    // A refused insertion changes neither field nor focus.
    Press(d, Key("="), QStringLiteral("x=1"), 1, 1);
    QCOMPARE(QApplication::focusWidget(), d.GetDlgItem(Key("=")));
    // C's removal of a selection is an edit that can be undone.
    Press(d, Key("C"), QStringLiteral("12345"), 1, 3);
    d.m_EDTEquation->undo();
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("12345"));
  }

  void acLeavesTheCurrentFileAndResetsTheCaption() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_acEquationFile = "/tmp/a.vql";
    d.setWindowTitle(QStringLiteral("Calvora - a.vql"));
    Press(d, Key("AC"), QStringLiteral("x=1"), 0, 0);
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));
    QCOMPARE(d.m_acEquationFile, std::string("/tmp/a.vql"));
  }

  void pureEditsKeepToTheirLimits() {
    // The field beyond 1,023 characters is never read.
    FieldState huge{QString(2000, QLatin1Char('2')), 5, 5};
    FieldState out;
    QVERIFY(!InsertIntoText(huge, QStringLiteral("1"), out));
    QVERIFY(!InsertIntoText(FieldState{}, QString(), out));
    const FieldState cut = DeleteBeforeCaret(FieldState{QString(300, QLatin1Char('3')), 280, 280});
    QCOMPARE(cut.text.size(), 299);  // behind the 255th character: the last goes
    QCOMPARE(cut.selStart, 280);
    // A caret beyond the text after C stands at the end.
    const FieldState end = DeleteBeforeCaret(FieldState{QStringLiteral("ab"), 5, 5});
    QCOMPARE(end.text, QStringLiteral("a"));
    QCOMPARE(end.selStart, 1);
  }
};

}  // namespace window

QTEST_MAIN(window::KeypadTest)
#include "keypad_test.moc"
