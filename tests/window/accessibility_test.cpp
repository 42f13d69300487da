// SPDX-License-Identifier: MIT
// What assistive tools see of the window, read through its accessibility interfaces:
// names, descriptions, menu items with their key bindings apart, no pictures.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialog_fixture.h"
#include "window/about_dlg.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString Name(QObject* object) { return Of(object)->text(QAccessible::Name); }
QString Description(QObject* object) { return Of(object)->text(QAccessible::Description); }

// Every interface below `iface`, as a tool walking the tree finds them.
void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out) {
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (child == nullptr) continue;
    out.push_back(child);
    Walk(child, out);
  }
}


}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // Every control of the client area has a name; the pictures are not found at all.
  void everyControlIsNamedAndNoPictureIsSeen() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QList<QAccessibleInterface*> found;
    Walk(Of(d.Client()), found);
    int controls = 0;
    for (QAccessibleInterface* iface : found) {
      QVERIFY2(iface->role() != QAccessible::Graphic, qPrintable(iface->text(QAccessible::Name)));
      QVERIFY(iface->object() != d.GetDlgItem(IDC_BANNER) && iface->object() != d.GetDlgItem(IDC_STRIP));
      if (iface->object() != nullptr && iface->object()->parent() == d.Client()) {
        ++controls;
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), iface->object()->metaObject()->className());
      }
    }
    // 34 keys, the field, its label, Solve, the check box and the pane.
    QCOMPARE(controls, 39);
    // Asked directly, a picture says it is not to be shown.
    QVERIFY(Of(d.GetDlgItem(IDC_BANNER))->state().invisible);
    QCOMPARE(Name(d.m_EDTEquation), QStringLiteral("Equation"));
    QCOMPARE(Name(d.m_EDTOutput), QStringLiteral("Result"));
  }

  // Keys labelled with a sign are named in words; function keys are described by
  // their catalogue tooltip or by a text of their own; the pane has a name. Each
  // is a text of the language files and follows the language chosen, both ways.
  void keypadNamesAndDescriptions_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("germanName");
    QTest::addColumn<QString>("germanDescription");
    QTest::newRow("*") << 1009 << "times" << "" << "mal" << "";
    QTest::newRow("/") << 1010 << "divided by" << "" << "geteilt durch" << "";
    QTest::newRow("^") << 1012 << "power" << "" << "hoch" << "";
    QTest::newRow("(") << 1013 << "opening bracket" << "" << "\u00f6ffnende Klammer" << "";
    QTest::newRow(")") << 1014 << "closing bracket" << "" << "schlie\u00dfende Klammer" << "";
    QTest::newRow(".") << 1025 << "point" << "" << "Punkt" << "";
    QTest::newRow("7") << 1021 << "7" << "" << "7" << "";
    QTest::newRow("sin") << 1004 << "sin" << "Sinus function" << "sin" << "Sinusfunktion";
    QTest::newRow("AC") << 1038 << "AC" << "Clear all" << "AC" << "Alles l\u00f6schen";
    QTest::newRow("htn") << 1036 << "htn" << "hyperbolic tangent" << "htn" << "Tangens hyperbolicus";
    QTest::newRow("asn") << 1031 << "asn" << "inverse sine" << "asn" << "Arkussinus";
    QTest::newRow("pane") << int(IDC_OUTPUT) << "Result" << "" << "Ergebnis" << "";
  }

  void keypadNamesAndDescriptions() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, germanName);
    QFETCH(QString, germanDescription);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    QWidget* control = d.GetDlgItem(id);
    QCOMPARE(Name(control), name);
    QCOMPARE(Description(control), description);
    d.SelectLanguage("Deutsch");
    QCOMPARE(Name(control), QString(germanName));
    QCOMPARE(Description(control), germanDescription);
    d.SelectLanguage("English");
    QCOMPARE(Name(control), name);
    QCOMPARE(Description(control), description);
  }

  // A language file without the texts of assistive tools gives the English ones:
  // nothing of the language before stays behind.
  void speechTextsFallBackToEnglish() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    f.Write("Languages.ini", "LanguageName=\"Deutsch\"\r\nLanguageFile=\"Deutsch.ini\"\r\n"
                             "LanguageName=\"Bare\"\r\nLanguageFile=\"Bare.ini\"\r\n");
    f.Write("Bare.ini", "FrmMain.m_BTNSolve=\"Go\"\r\nFrmMain.ACC_KEY_PLUS=\"\"\r\n");
    CCalvoraDlg& d = f.Start();
    d.SelectLanguage("Deutsch");
    QCOMPARE(Name(d.GetDlgItem(1007)), QStringLiteral("Plus"));
    d.SelectLanguage("Bare");
    QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Go"));
    QCOMPARE(Name(d.GetDlgItem(1007)), QStringLiteral("plus"));
    QCOMPARE(Name(d.m_EDTOutput), QStringLiteral("Result"));
    QCOMPARE(Description(d.GetDlgItem(1033)), QStringLiteral("inverse tangent"));
  }

  // A menu item's name is its text alone; its key is reported as its key binding.
  void menuItemsReportNameAndKeyApart() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QMenu* file = d.MenuBar()->actions()[0]->menu();
    QAccessibleInterface* menu = Of(file);
    QAccessibleInterface* item = menu->child(0);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("New equation"));
    // The accelerator text is what the desktop's accessibility bus reports as the
    // item's key binding (a menu item's action interface lists none of its own).
    QCOMPARE(item->text(QAccessible::Accelerator), QStringLiteral("Ctrl+N"));
    // An item without a key has none.
    QAccessibleInterface* saveAs = menu->child(3);
    QCOMPARE(saveAs->text(QAccessible::Name), QStringLiteral("Save equation as..."));
    QVERIFY(saveAs->text(QAccessible::Accelerator).isEmpty());
  }

  // The About box's four link fields are links: Tab reaches each, top down, then
  // OK; each is named by its label, shows its text as its value, is no editable
  // or read-only text, and opens its target on Enter (OK stays unpressed) or when
  // a tool presses it.
  void aboutLinksAreLinksInTheTabOrderOpenedByEnter() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    QStringList walked;
    QStringList faults;
    bool stayedOpen = false;
    QTimer::singleShot(0, &d, [&] {
      auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
      if (about == nullptr) return;
      QApplication::setActiveWindow(about);
      QTest::qWaitForWindowActive(about);
      for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QAccessibleInterface* iface = Of(now);
        walked << iface->text(QAccessible::Name);
        if (qobject_cast<QPushButton*>(now) != nullptr) continue;
        if (iface->role() != QAccessible::Link) faults << "role " + walked.back();
        const QAccessible::State state = iface->state();
        if (state.editable || state.readOnly || !state.linked || !state.focused) faults << "state " + walked.back();
        if (iface->text(QAccessible::Value) != static_cast<QLineEdit*>(now)->text()) faults << "value " + walked.back();
        if (iface->actionInterface() == nullptr ||
            !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
          faults << "action " + walked.back();
      }
      // The focus is on OK again; two more Tabs reach the Mail link.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (Of(QApplication::focusWidget())->text(QAccessible::Name) != QLatin1String("Mail:")) faults << "not on Mail";
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      stayedOpen = about->isVisible();
      Of(about->Control(1049))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      about->accept();
    });
    d.OnCommand(ID_INFO);
    QCOMPARE(walked, (QStringList{"Italian by:", "Greek by:", "Mail:", "Web:", "OK"}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
    QVERIFY(stayedOpen);
    QStringList opened;
    for (const CTestPlatform::Call& c : f.platform.calls)
      if (c.kind == "OpenDocument") opened << QString::fromStdString(c.text);
    QCOMPARE(opened, (QStringList{"mailto:calvora@example.org", "https://calvora.example.org/"}));
  }

  // The About box's icon and logo are decoration too.
  void aboutPicturesAreNotSeen() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    bool checked = false;
    QTimer::singleShot(0, &d, [&] {
      auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
      if (about == nullptr) return;
      QList<QAccessibleInterface*> found;
      Walk(Of(about), found);
      checked = !found.isEmpty();
      for (QAccessibleInterface* iface : found) {
        if (iface->role() == QAccessible::Graphic) checked = false;
        auto* label = qobject_cast<QLabel*>(iface->object());
        if (label != nullptr && !label->pixmap().isNull()) checked = false;
      }
      about->accept();
    });
    d.OnCommand(ID_INFO);
    QVERIFY(checked);
  }
};

}  // namespace window

QTEST_MAIN(window::AccessibilityTest)
#include "accessibility_test.moc"
