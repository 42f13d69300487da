// SPDX-License-Identifier: MIT
// The user's font over the dialog's font, and font descriptions as the settings hold them.
#include "window/fonts.h"

#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstdint>
#include <string>

// Checks how a chosen font is laid over a dialog and how fonts convert to and from the stored
// description of face, character set, height and pitch. Both directions follow one idea: the
// incoming font supplies some attributes and the base keeps the rest. For a dialog only face,
// pitch and style hint are taken over, while a description can also set the size. The last test
// sends a font through both conversions to show that they agree.
Q_DECLARE_METATYPE(QFont::StyleHint)

class FontsTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogFontTakesOnlyFaceAndPitch() {
    QDialog dialog;
    QFont dialogFont(QStringLiteral("DejaVu Sans"));
    dialogFont.setPointSize(9);
    dialog.setFont(dialogFont);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Equation"), &dialog);
    auto* group = new QWidget(&dialog);
    // The button sits one level down, inside a plain widget, so the font has to reach all
    // descendants and not just direct children.
    auto* nested = new QPushButton(QStringLiteral("Solve"), group);
    auto* own = new QLineEdit(&dialog);
    own->setFont(QFont(QStringLiteral("DejaVu Serif"), 14));  // a font of its own goes too
    layout->addWidget(label);
    layout->addWidget(group);
    layout->addWidget(own);

    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    // Size, weight and slant are set far from the dialog's, so any that leaked through would show.
    // A font sized in pixels reports a point size of -1, not 9.
    chosen.setPixelSize(40);
    chosen.setWeight(QFont::Black);
    chosen.setItalic(true);
    chosen.setFixedPitch(true);
    chosen.setStyleHint(QFont::Monospace);

    const QFont applied = window::ApplyDialogFont(&dialog, chosen);
    for (QWidget* w : std::initializer_list<QWidget*>{&dialog, label, group, nested, own}) {
      const QFont f = w->font();
      const char* what = w->metaObject()->className();
      QVERIFY2(f.family() == QStringLiteral("DejaVu Sans Mono"), what);
      QVERIFY2(f.pointSize() == 9, what);
      QVERIFY2(f.weight() == dialogFont.weight(), what);
      QVERIFY2(!f.italic(), what);
      QVERIFY2(f.fixedPitch(), what);
      QVERIFY2(f.styleHint() == QFont::Monospace, what);
      // Equality with the returned font covers the attributes not checked one by one, and shows
      // that the caller gets the very font the widgets use.
      QVERIFY2(f == applied, what);
    }
  }

  void systemMessageFontIsTheDesktopsGeneralFont() {
    QCOMPARE(window::GetSystemMessageFont(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  }

  void descriptionIntoABaseFont_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");  // 0: the base's 11 points stay
    QTest::addColumn<bool>("fixed");
    // QFETCH can carry this enum because it is declared as a metatype at the top.
    QTest::addColumn<QFont::StyleHint>("hint");
    // The sign of the height tells character height from cell height, but both end up as a pixel
    // size without the sign: -13 gives 13 and 20 gives 20.
    QTest::newRow("roman, character height") << QByteArray("DejaVu Serif") << -13 << 0x12
                                             << QStringLiteral("DejaVu Serif") << 13 << false << QFont::Serif;
    QTest::newRow("modern fixed, cell height") << QByteArray("DejaVu Sans Mono") << 20 << 0x31
                                               << QStringLiteral("DejaVu Sans Mono") << 20 << true
                                               << QFont::Monospace;
    QTest::newRow("nothing given") << QByteArray("") << 0 << 0 << QStringLiteral("DejaVu Sans") << 0 << false
                                   << QFont::AnyStyle;
    // Negating INT32_MIN overflows, so this height counts as not given: the base's 11 points stay,
    // while face and style hint are still applied.
    QTest::newRow("height that has no positive form")
        << QByteArray("Ann") << int(INT32_MIN) << 0x40 << QStringLiteral("Ann") << 0 << false << QFont::Cursive;
    // The 26 capitals and "abcde" make the 31 bytes that are kept; the remaining 9 are cut off.
    QTest::newRow("face of 40 bytes: 31 name it")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn") << 0 << 0
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde") << 0 << false << QFont::AnyStyle;
    // 30 letters and a two-byte character make 32 bytes. Cutting at 31 would leave half a
    // character, so that half is dropped too and 30 letters remain.
    QTest::newRow("cut inside a two-byte character")
        << (QByteArray(30, 'a') + "\xc3\xa4") << 0 << 0 << QString(30, QLatin1Char('a')) << 0 << false
        << QFont::AnyStyle;
  }

  void descriptionIntoABaseFont() {
    QFETCH(QByteArray, face);
    QFETCH(int, height);
    QFETCH(int, pitch);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, fixed);
    QFETCH(QFont::StyleHint, hint);
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSize(11);
    base.setWeight(QFont::Bold);
    window::FontDescription d{face.toStdString(), 0, height, static_cast<std::uint8_t>(pitch)};
    const QFont f = window::FontFromDescription(base, d);
    QCOMPARE(f.family(), family);
    // A QFont holds its size either in pixels or in points and reports -1 for the other, so each
    // case reads the unit it expects.
    if (pixelSize > 0) {
      QCOMPARE(f.pixelSize(), pixelSize);
    } else {
      QCOMPARE(f.pointSize(), 11);
    }
    QCOMPARE(f.fixedPitch(), fixed);
    QCOMPARE(f.styleHint(), hint);
    QVERIFY(f.bold());  // the base's weight stays
  }

  void describedFontComesBack() {
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(17);
    mono.setFixedPitch(true);
    mono.setStyleHint(QFont::Monospace);
    // The character set is passed in because a QFont has none to offer; it comes back unchanged in
    // the description.
    const window::FontDescription d = window::DescribeFont(mono, 1);
    QCOMPARE(d.faceName, std::string("DejaVu Sans Mono"));
    QCOMPARE(d.charSet, std::uint8_t(1));
    // Pixel sizes are stored as negative heights, so 17 becomes -17, and reading it back drops the
    // sign again.
    QCOMPARE(d.height, -17);
    QCOMPARE(d.pitchAndFamily, std::uint8_t(0x31));
    // The base is a default font, so the face, size and pitch checked below can only come from the
    // description.
    const QFont back = window::FontFromDescription(QFont(), d);
    QCOMPARE(back.family(), mono.family());
    QCOMPARE(back.pixelSize(), 17);
    QVERIFY(back.fixedPitch());
  }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
