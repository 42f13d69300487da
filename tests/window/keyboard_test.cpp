// SPDX-License-Identifier: MIT
// The main window from the keyboard alone: leaving the pane, the menu bar, Alt
// combinations, the input history, and menu shortcuts that only show their keys.
#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QTimer>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "window/input_history.h"
#include "window/syn_script_edit.h"

namespace window {

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // Tab stays in the pane; Shift+Tab and Ctrl+Tab take the focus out of it.
  void shiftTabAndCtrlTabLeaveThePane_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
  }

  void shiftTabAndCtrlTabLeaveThePane() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTOutput->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTOutput));
    QTest::keyClick(d.m_EDTOutput, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QWidget* now = QApplication::focusWidget();
    QCOMPARE(now != static_cast<QWidget*>(d.m_EDTOutput), leaves);
    if (leaves) QVERIFY(now != nullptr && now->window() == &d);
    QVERIFY(d.m_EDTOutput->Text().empty());
  }

  // Tab walks field, Solve, check box, pane; Shift+Tab walks back from the pane.
  // The keypad keys are no stops, yet a click on one still inserts its text and
  // assistive tools still find it and can press it.
  void tabWalksFieldSolveCheckBoxPane() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTEquation));
    const QList<QWidget*> chain = {d.m_BTNSolve, d.m_CHKAutoClear, d.m_EDTOutput};
    for (QWidget* next : chain) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(d.m_EDTOutput, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_CHKAutoClear));
    QTest::keyClick(d.m_CHKAutoClear, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_BTNSolve));
    QTest::keyClick(d.m_BTNSolve, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTEquation));

    auto* seven = qobject_cast<QPushButton*>(d.GetDlgItem(1021));
    QVERIFY(seven != nullptr);
    QCOMPARE(seven->focusPolicy(), Qt::ClickFocus);
    QTest::mouseClick(seven, Qt::LeftButton);
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.m_EDTEquation));
    QAccessibleInterface* key = QAccessible::queryAccessibleInterface(seven);
    QVERIFY(key != nullptr && !key->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(d.Client())->indexOfChild(key) >= 0);
    QAccessibleActionInterface* press = key->actionInterface();
    QVERIFY(press != nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(d.m_EDTEquation->text(), QStringLiteral("77"));  // the press is an animated click
  }

  // The field's context menu shows no key that the window gives to a command of
  // its own (Ctrl+A selects the pane), in English and with Qt's German texts;
  // the keys the field keeps are still shown.
  void contextMenuShowsNoKeyTheWindowTakes_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Deutsch") << "Deutsch";
  }

  void contextMenuShowsNoKeyTheWindowTakes() {
    QFETCH(QString, language);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage(language.toStdString());
    d.m_EDTEquation->setText(QStringLiteral("x=1"));
    QStringList items;
    QTimer::singleShot(0, &d, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text() + QLatin1Char('|') + a->shortcut().toString();
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), d.m_EDTEquation->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(d.m_EDTEquation, &event);
    QTRY_VERIFY(!items.isEmpty());
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    const QString all = items.join(QLatin1Char('\n'));
    int taken = 0;
    for (const Accelerator& a : kAccelerators) {
      const QString key = KeyOf(a).toString(QKeySequence::NativeText);
      for (const QString& item : items) {
        QVERIFY2(!item.endsWith(QLatin1Char('\t') + key + QLatin1Char('|')) && !item.endsWith(QLatin1Char('|') + KeyOf(a).toString()),
                 qPrintable(all));
        if (item.contains(QLatin1Char('\t'))) ++taken;
      }
    }
    // Select all is still offered, without its key; Copy and Paste keep theirs.
    const QString selectAll = QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
    QCOMPARE(selectAll, KeyOf(*AcceleratorOf(ID_SELECT_ALL)).toString(QKeySequence::NativeText));
    const QString copy = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    QVERIFY2(all.contains(QLatin1Char('\t') + copy + QLatin1Char('|')), qPrintable(all));
    QVERIFY2(taken > 0, qPrintable(all));
    QCOMPARE(items.size(), 7);  // Undo, Redo, Cut, Copy, Paste, Delete, Select All
  }

  // F10 opens the first menu; a lone Alt puts the menu bar in keyboard mode, from
  // which Down opens the menu and Escape leaves it.
  void f10AndALoneAltReachTheMenuBar() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QMenu* file = d.MenuBar()->actions()[0]->menu();

    QTest::keyClick(d.m_EDTEquation, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(file));
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    d.m_EDTEquation->setFocus();
    QTest::keyPress(d.m_EDTEquation, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(d.m_EDTEquation, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(d.MenuBar()->activeAction(), d.MenuBar()->actions()[0]);
    QVERIFY(d.MenuBar()->hasFocus());
    QVERIFY(d.m_EDTEquation->text().isEmpty());
    QTest::keyClick(d.MenuBar(), Qt::Key_Down);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(file));
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(d.MenuBar(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    // Alt held for a combination is no lone Alt.
    d.m_EDTEquation->setFocus();
    QTest::keyPress(d.m_EDTEquation, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(d.m_EDTEquation, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(d.m_EDTEquation, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(d.MenuBar()->activeAction(), static_cast<QAction*>(nullptr));
  }

  // An Alt combination is never typed into the equation field; AltGr characters are.
  void altLettersAreNeverTyped_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Alt+x") << int(Qt::Key_X) << int(Qt::AltModifier) << QString();
    QTest::newRow("Alt+Shift+E") << int(Qt::Key_E) << int(Qt::AltModifier | Qt::ShiftModifier) << QString();
    QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << QString();
    QTest::newRow("x alone") << int(Qt::Key_X) << int(Qt::NoModifier) << QStringLiteral("x");
  }

  void altLettersAreNeverTyped() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setFocus();
    QTest::keyClick(d.m_EDTEquation, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(d.m_EDTEquation->text(), typed);
  }

  // The menu items carry their keys as shortcuts, which only show them: the
  // accelerator table acts, and its first Ctrl+N is Clear equation.
  void menuShortcutsOnlyShowTheirKeys() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QAction* clear = d.FindMenuItem(ID_CLEAR_EQUATION);
    QAction* fresh = d.FindMenuItem(ID_NEW_EQUATION);
    QCOMPARE(clear->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(fresh->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(fresh->text(), QStringLiteral("New equation"));
    bool newRan = false;
    connect(fresh, &QAction::triggered, this, [&] { newRan = true; });
    d.m_EDTEquation->setText(QStringLiteral("x=1"));
    d.OnSolve();
    QTest::keyClick(d.m_EDTEquation, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(d.m_EDTEquation->text().isEmpty());
    QVERIFY(!d.m_EDTOutput->Text().empty());  // Clear equation, not New equation
    QVERIFY(!newRan);
    // With a menu open the table does not act, and neither do the shortcuts.
    QMenu* file = d.MenuBar()->actions()[0]->menu();
    d.MenuBar()->setActiveAction(d.MenuBar()->actions()[0]);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(file));
    d.m_EDTEquation->setText(QStringLiteral("x=2"));
    QTest::keyClick(file, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=2"));
    QVERIFY(!newRan);
    file->close();
  }

  // Up and Down walk through the equations solved since the window opened.
  void upAndDownWalkTheSolvedEquations() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QLineEdit* field = d.m_EDTEquation;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);  // nothing solved yet
    QVERIFY(field->text().isEmpty());
    for (const char* equation : {"x=1", "x = 2", "x=2+a"}) {
      field->setText(QString::fromLatin1(equation));
      QTest::keyClick(field, Qt::Key_Return);
    }
    field->setText(QStringLiteral("x=4"));  // being typed
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("x=2+a"));
    QCOMPARE(field->cursorPosition(), 5);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("x = 2"));  // as it was typed
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Up);  // the oldest stays
    QCOMPARE(field->text(), QStringLiteral("x=1"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("x=2+a"));
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("x=4"));
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("x=4"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
  }

  void historyKeepsNoEmptyOrRepeatedEntry() {
    CInputHistory h;
    h.Add(QString());
    h.Add(QStringLiteral("x=1"));
    h.Add(QStringLiteral("x=1"));
    h.Add(QStringLiteral("x=2"));
    h.Add(QStringLiteral("x=1"));
    QCOMPARE(h.Size(), std::size_t{3});
    QCOMPARE(h.Newer(), std::optional<QString>());
    QCOMPARE(h.Older(QStringLiteral("typed")), std::optional<QString>(QStringLiteral("x=1")));
    QCOMPARE(h.Older(QStringLiteral("x=1")), std::optional<QString>(QStringLiteral("x=2")));
    // A new entry starts the walk over from the text being typed.
    h.Add(QStringLiteral("x=3"));
    QCOMPARE(h.Newer(), std::optional<QString>());
    QCOMPARE(h.Older(QString()), std::optional<QString>(QStringLiteral("x=3")));
    QCOMPARE(h.Newer(), std::optional<QString>(QString()));
  }
};

}  // namespace window

QTEST_MAIN(window::KeyboardTest)
#include "keyboard_test.moc"
