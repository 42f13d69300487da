// SPDX-License-Identifier: MIT
// The About box's texts, fonts and link fields, and the link field's double-click and cursor.
#include "window/about_dlg.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "storage/locations.h"
#include "window/click_edit.h"
#include "window/pictures.h"
#include "tests/support/test_platform.h"

namespace {

QString TextOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  return QStringLiteral("<none>");
}

}  // namespace

class AboutDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void doubleClickOpensOnlyAFieldWithATarget() {
    window::CTestPlatform platform;
    window::CClickEdit withLink(platform);
    window::CClickEdit withoutLink(platform);
    withLink.SetLink("mailto:calvora@example.org");
    withLink.setText(QStringLiteral("calvora@example.org"));
    withoutLink.setText(QStringLiteral("plain"));
    // The fixed size keeps the points used for the mouse moves below, (20, 10) and (30, 12),
    // inside both fields.
    for (window::CClickEdit* e : {&withLink, &withoutLink}) {
      e->resize(200, 24);
      e->show();
    }

    // The field without a target goes first, while the record is still empty; the single call
    // found afterwards can then only come from the other one.
    QTest::mouseDClick(&withoutLink, Qt::LeftButton);
    QVERIFY(platform.calls.empty());
    QTest::mouseDClick(&withLink, Qt::LeftButton);
    QCOMPARE(platform.calls.size(), std::size_t(1));
    QCOMPARE(platform.calls[0].kind, std::string("OpenDocument"));
    QCOMPARE(platform.calls[0].text, std::string("mailto:calvora@example.org"));

    // The cursor shape is settled when the mouse moves over a field, so each field gets a move
    // before its cursor is read.
    QTest::mouseMove(&withLink, QPoint(20, 10));
    QTest::mouseMove(&withoutLink, QPoint(20, 10));
    QCOMPARE(withLink.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(withoutLink.cursor().shape(), Qt::ArrowCursor);
    // Taking the target away takes the hand away at the next move.
    withLink.SetLink("");
    QTest::mouseMove(&withLink, QPoint(30, 12));
    QCOMPARE(withLink.cursor().shape(), Qt::ArrowCursor);
  }

  void showsItsTextsInTheGivenFaceWithABoldTitle() {
    window::CTestPlatform platform;
    window::CAboutDlg about(platform);
    QFont given = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    given.setPointSize(31);  // the size is not taken over, only the face
    // Taken before ShowAbout, which applies the given font; the size check below needs the
    // dialog's own size as it was.
    const QFont before = about.font();

    // Set as the first step of the callback and tested after the dialog has closed, so the test
    // cannot pass without the callback having run.
    bool checked = false;
    // ShowAbout returns only once the dialog is closed. The zero timer therefore fires inside the
    // dialog's own event loop, and the checks see it on screen.
    QTimer::singleShot(0, &about, [&] {
      checked = true;
      QVERIFY(about.isVisible());
      QCOMPARE(TextOf(about.Control(1044)), QStringLiteral("Ostrelle Calvora"));
      QCOMPARE(TextOf(about.Control(1045)), QString::fromUtf8(storage::kVersionText));
      QVERIFY(TextOf(about.Control(1046)).contains(QStringLiteral("the Calvora developers")));
      QVERIFY(TextOf(about.Control(1047)).contains(QStringLiteral("free of charge")));
      // The button shows the text handed to ShowAbout below.
      QCOMPARE(TextOf(about.Control(1)), QStringLiteral("Chiudi"));

      QVERIFY(about.Control(1044)->font().bold());
      QVERIFY(!about.Control(1045)->font().bold());
      // Each control must have the family of the given font and the size the dialog had before:
      // the 31 points must not appear anywhere here, not even in the bold title 1044.
      for (int id : {1, 1044, 1045, 1046, 1047, 1048, 1049, 1052, 1054}) {
        const QFont f = about.Control(id)->font();
        QVERIFY2(f.family() == given.family(), qPrintable(QString::number(id)));
        QVERIFY2(f.pointSizeF() == before.pointSizeF(), qPrintable(QString::number(id)));
      }

      // The expected texts and targets come from the table itself, so a link added there is
      // checked without a change here.
      for (const window::AboutLink& link : window::kAboutLinks) {
        auto* field = qobject_cast<window::CClickEdit*>(about.Control(link.control));
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), QString::fromUtf8(link.shown));
        QCOMPARE(field->Link(), std::string(link.target));
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->palette().color(QPalette::Text), QColor(0, 0, 255));
      }
      // The translators' fields lie on the white panel, mail and web outside it.
      QCOMPARE(about.Control(1052)->palette().color(QPalette::Base), QColor(255, 255, 255));
      QVERIFY(about.Control(1048)->palette().color(QPalette::Base) != QColor(255, 255, 255));
      // The logo is drawn from its vector source.
      const auto* logo = qobject_cast<window::CPicture*>(about.Control(1050));
      // The null test has to come first, as the cast fails when the control is not a CPicture.
      QVERIFY(logo != nullptr && logo->IsValid());
      QCOMPARE(about.focusWidget(), about.Control(1));
      // Ends the modal loop, which lets ShowAbout return Accepted to the comparison below.
      about.accept();
    });
    QCOMPARE(about.ShowAbout(given, "Chiudi"), int(QDialog::Accepted));
    QVERIFY(checked);
  }
};

// Supplies main with the application object that widgets need, and runs the private slots as
// tests. The moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(AboutDlgTest)
#include "about_dlg_test.moc"
