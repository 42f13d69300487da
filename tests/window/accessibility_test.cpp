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

void ShipLanguages(DialogFixture& f) {
  for (const char* name : {"Languages.ini", "Deutsch.ini", "English.ini"}) {
    QFile src(QStringLiteral(CALVORA_DATA_DIR "/") + QLatin1String(name));
    QVERIFY(src.open(QIODevice::ReadOnly));
    f.Write(name, src.readAll().toStdString());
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
  // their catalogue tooltip, in the chosen language, or by a text of their own.
  void keypadNamesAndDescriptions_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("german");  // the description with Deutsch chosen
    QTest::newRow("*") << 1009 << "times" << "" << "";
    QTest::newRow("/") << 1010 << "divided by" << "" << "";
    QTest::newRow("^") << 1012 << "power" << "" << "";
    QTest::newRow("(") << 1013 << "opening bracket" << "" << "";
    QTest::newRow("7") << 1021 << "7" << "" << "";
    QTest::newRow("sin") << 1004 << "sin" << "Sinus function" << "Sinusfunktion";
    QTest::newRow("AC") << 1038 << "AC" << "Clear all" << "Alles l\u00f6schen";
    QTest::newRow("htn") << 1036 << "htn" << "hyperbolic tangent" << "hyperbolic tangent";
    QTest::newRow("asn") << 1031 << "asn" << "inverse sine" << "inverse sine";
  }

  void keypadNamesAndDescriptions() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, german);
    DialogFixture f;
    ShipLanguages(f);
    CCalvoraDlg& d = f.Start();
    QWidget* key = d.GetDlgItem(id);
    QCOMPARE(Name(key), name);
    QCOMPARE(Description(key), description);
    d.SelectLanguage("Deutsch");
    QCOMPARE(Description(key), german);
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
