// SPDX-License-Identifier: MIT
// The resize layout, the minimum window size and the start-up placement of the pictures.
#include "window/layout.h"

#include <QTest>

#include <optional>

using window::ResizedControls;

namespace {

// The template's pixel rectangles at 96 dpi: pane, Solve button, field, strip.
const QRect kPane(110, 107, 558, 278);
// The template leaves 3 pixels between field and button (197 + 378 = 575, button at 578), while a
// computed layout leaves 5, so a row that expects these rectangles back shows that nothing was
// laid out.
const QRect kSolve(578, 55, 88, 26);
const QRect kField(197, 57, 378, 23);
const QRect kStrip(2, 323, 103, 8);

// One bit for each control, so a row can combine them with |; kAll is 1 + 2 + 4 + 8.
enum Present { kHasPane = 1, kHasSolve = 2, kHasField = 4, kHasStrip = 8, kAll = 15 };

// Builds both the input and the expected result of a resize. A control whose bit is not set stays
// unset whatever rectangle is passed for it, so comparing the two also checks that an absent
// control stays absent.
ResizedControls Controls(int present, QRect pane, QRect solve, QRect field, QRect strip) {
  ResizedControls c;
  if (present & kHasPane) c.pane = pane;
  if (present & kHasSolve) c.solve = solve;
  if (present & kHasField) c.field = field;
  if (present & kHasStrip) c.strip = strip;
  return c;
}

}  // namespace

// Qt Test calls each slot once for each row that the slot of the same name with _data adds. QFETCH
// finds a column by its name and type, so the names of the local variables must match the
// addColumn calls.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // The stored edges as a rectangle whose far edge an int holds: nothing is moved
  // that fits, an edge at the int's end moves by the one pixel it must.
  void storedWindowRect_data() {
    QTest::addColumn<QList<int>>("edges");  // left, top, right, bottom
    QTest::addColumn<QList<int>>("rect");   // x, y, width, height
    const int lo = INT32_MIN;
    const int hi = INT32_MAX;
    QTest::newRow("usual") << QList<int>{100, 120, 900, 680} << QList<int>{100, 120, 800, 560};
    // A right or bottom edge before the left or top one gives an extent of 0, and the corner stays
    // where it was stored.
    QTest::newRow("negative extent") << QList<int>{900, 680, 100, 120} << QList<int>{900, 680, 0, 0};
    // QRect keeps its far edge as x + width - 1. At x = lo with width 0 that would be lo - 1,
    // which an int cannot hold; at lo + 1 it is lo.
    QTest::newRow("left and right at the least") << QList<int>{lo, 10, lo, 20} << QList<int>{lo + 1, 10, 0, 10};
    QTest::newRow("top and bottom at the least") << QList<int>{10, lo, 20, lo} << QList<int>{10, lo + 1, 10, 0};
    QTest::newRow("all at the least") << QList<int>{lo, lo, lo, lo} << QList<int>{lo + 1, lo + 1, 0, 0};
    // The true extent, hi - lo = 4294967295, does not fit an int, so the width and height stop at
    // hi.
    QTest::newRow("least to largest") << QList<int>{lo, lo, hi, hi} << QList<int>{lo + 1, lo + 1, hi, hi};
    // No move is needed at this end: with width 0 the far edge is hi - 1.
    QTest::newRow("all at the largest") << QList<int>{hi, hi, hi, hi} << QList<int>{hi, hi, 0, 0};
    QTest::newRow("1 to largest") << QList<int>{1, 1, hi, hi} << QList<int>{1, 1, hi - 1, hi - 1};
  }

  void storedWindowRect() {
    QFETCH(QList<int>, edges);
    QFETCH(QList<int>, rect);
    const QRect r = window::StoredWindowRect(edges[0], edges[1], edges[2], edges[3]);
    QCOMPARE(r.x(), rect[0]);
    QCOMPARE(r.y(), rect[1]);
    QCOMPARE(r.width(), rect[2]);
    QCOMPARE(r.height(), rect[3]);
  }

  void resize_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("present");
    QTest::addColumn<QRect>("pane");
    QTest::addColumn<QRect>("solve");
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("strip");
    // The pane reaches the window's edges: 800 - 110 = 690 and 500 - 107 = 393. The button keeps
    // its size and ends 5 pixels from the right, 800 - 88 - 5 = 707. The field ends 5 pixels
    // before it, 707 - 5 - 197 = 505. The strip runs the full height from 0.
    QTest::newRow("wider") << 800 << 500 << int(kAll) << QRect(110, 107, 690, 393) << QRect(707, 55, 88, 26)
                           << QRect(197, 57, 505, 23) << QRect(2, 0, 103, 500);
    // A width or height of 0 alone is enough to leave all four rectangles as they were, so
    // restoring the window does not start from collapsed controls.
    QTest::newRow("minimised width") << 0 << 400 << int(kAll) << kPane << kSolve << kField << kStrip;
    QTest::newRow("minimised height") << 700 << 0 << int(kAll) << kPane << kSolve << kField << kStrip;
    // The empty rectangles only fill the columns; Controls drops them because their bits are not
    // set.
    QTest::newRow("only the pane exists yet")
        << 700 << 420 << int(kHasPane) << QRect(110, 107, 590, 313) << QRect() << QRect() << QRect();
    // Without the button there is no width to keep the field clear of.
    QTest::newRow("field without button")
        << 700 << 420 << int(kHasField | kHasStrip) << QRect() << QRect() << kField << QRect(2, 0, 103, 420);
    // Extents stop at 0 instead of going negative: the pane would be 100 - 110 = -10 wide, and the
    // field 7 - 5 - 197 = -195. The button still follows the right edge, 100 - 88 - 5 = 7, even
    // though it then lies left of the field's start.
    QTest::newRow("narrower than the controls")
        << 100 << 50 << int(kHasPane | kHasSolve | kHasField) << QRect(110, 107, 0, 0) << QRect(7, 55, 88, 26)
        << QRect(197, 57, 0, 23) << QRect();
  }

  void resize() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, present);
    QFETCH(QRect, pane);
    QFETCH(QRect, solve);
    QFETCH(QRect, field);
    QFETCH(QRect, strip);
    // Each row starts from the template rectangles, so no row depends on the result of another.
    const ResizedControls got = window::LayoutOnResize(w, h, Controls(present, kPane, kSolve, kField, kStrip));
    const ResizedControls want = Controls(present, pane, solve, field, strip);
    QCOMPARE(got.pane, want.pane);
    QCOMPARE(got.solve, want.solve);
    QCOMPARE(got.field, want.field);
    QCOMPARE(got.strip, want.strip);
  }

  void wideningGrowsFieldAndPaneAlike() {
    const ResizedControls a = window::LayoutOnResize(700, 450, Controls(kAll, kPane, kSolve, kField, kStrip));
    // The second layout takes the first one's result as its input, as successive resizes do, so an
    // error that builds up from one resize to the next would show here.
    const ResizedControls b = window::LayoutOnResize(913, 450, a);
    QCOMPARE(b.field->width() - a.field->width(), 213);
    QCOMPARE(b.pane->width() - a.pane->width(), 213);
    // The gaps are measured from x + width, the first pixel after a control, and both must be 5 at
    // either window width.
    for (const auto& [r, w] : {std::pair{&a, 700}, std::pair{&b, 913}}) {
      QCOMPARE(w - (r->solve->x() + r->solve->width()), 5);
      QCOMPARE(r->solve->x() - (r->field->x() + r->field->width()), 5);
    }
  }

  void minimumSize_data() {
    QTest::addColumn<QRect>("frame");
    // The correction keeps the corner and raises only the dimension that is too small, so 800 x
    // 200 becomes 800 x 450.
    QTest::addColumn<QRect>("fixed");  // null: large enough
    QTest::newRow("exactly the minimum") << QRect(10, 20, 640, 450) << QRect();
    QTest::newRow("large") << QRect(10, 20, 1200, 900) << QRect();
    QTest::newRow("one pixel narrow") << QRect(10, 20, 639, 450) << QRect(10, 20, 640, 450);
    QTest::newRow("low, left of the screen") << QRect(-30, 5, 800, 200) << QRect(-30, 5, 800, 450);
    QTest::newRow("small") << QRect(300, 400, 100, 100) << QRect(300, 400, 640, 450);
  }

  void minimumSize() {
    QFETCH(QRect, frame);
    QFETCH(QRect, fixed);
    // A null rectangle in the table stands for no correction at all, which is different from a
    // correction that equals the frame.
    const std::optional<QRect> want = fixed.isNull() ? std::nullopt : std::optional<QRect>(fixed);
    QCOMPARE(window::MinimumSizeCorrection(frame), want);
  }

  // The minimum client size from the frame the desktop reports. A margin below zero
  // is a frame not laid out yet (a 1 x 1 frame around a 782 x 436 window): it gives
  // no allowance at all, never a negative one that would make the minimum huge.
  void minimumClientSize_data() {
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QSize>("controls");
    QTest::addColumn<QSize>("least");  // empty: no minimum yet
    // The margins come off the 640 x 450 minimum: 640 - 1 - 1 = 638 and 450 - 20 - 5 = 425. The
    // controls need less than that, so they do not count here.
    QTest::newRow("openbox frame") << QMargins(1, 20, 1, 5) << QSize(500, 150) << QSize(638, 425);
    QTest::newRow("no frame") << QMargins(0, 0, 0, 0) << QSize(500, 150) << QSize(640, 450);
    QTest::newRow("keypad wider than the minimum") << QMargins(1, 20, 1, 5) << QSize(705, 150) << QSize(705, 425);
    QTest::newRow("frame not laid out yet") << QMargins(0, 0, -781, -435) << QSize(500, 150) << QSize();
    QTest::newRow("one margin below zero") << QMargins(4, 24, 4, -1) << QSize(500, 150) << QSize();
    // The margins use up more than the minimum, 640 - 800 = -160 and 450 - 600 = -150, so the size
    // the controls need decides both dimensions.
    QTest::newRow("frame larger than the minimum") << QMargins(400, 300, 400, 300) << QSize(705, 150)
                                                   << QSize(705, 150);
  }

  void minimumClientSize() {
    QFETCH(QMargins, margins);
    QFETCH(QSize, controls);
    QFETCH(QSize, least);
    const std::optional<QSize> allowance = window::FrameAllowance(margins);
    // QSize() is -1 x -1 and so counts as empty; such a row expects no allowance, and the minimum
    // is then not computed.
    QCOMPARE(allowance.has_value(), !least.isEmpty());
    if (allowance) QCOMPARE(window::MinimumClientSize(*allowance, controls), least);
  }

  void storedSizeIsCutToTheScreen_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("shown");
    // The slot below passes the same 1280 x 1000 as a literal, so the two must be changed
    // together.
    const QSize screen(1280, 1000);
    QTest::newRow("fits") << QSize(800, 560) << QSize(800, 560);
    QTest::newRow("exactly the screen") << screen << screen;
    QTest::newRow("20,000 square") << QSize(20000, 20000) << screen;
    QTest::newRow("largest integer") << QSize(2147483647, 2147483647) << screen;
    // Width and height are cut independently; the proportions of the stored size are not kept.
    QTest::newRow("only too wide") << QSize(3000, 500) << QSize(1280, 500);
  }

  void storedSizeIsCutToTheScreen() {
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);
    QCOMPARE(window::ClampedToScreen(stored, QSize(1280, 1000)), shown);
  }

  void pictures_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("side");
    QTest::addColumn<QRect>("strip");
    const QRect label(146, 60, 81, 16);
    QTest::newRow("96 dpi") << 96 << label << QRect(0, 0, 100, 368) << QRect(0, 368, 100, 20);
    // Below 96 dpi nothing shrinks. The strip still moves from the template's 323 to 368, directly
    // under the side picture.
    QTest::newRow("72 dpi") << 72 << label << QRect(0, 0, 100, 368) << QRect(0, 368, 100, 20);
    // 146 - 0 - 6 = 140 wide, 368 * 140 / 100 = 515 high; the strip follows at 140 wide.
    QTest::newRow("120 dpi") << 120 << label << QRect(0, 0, 140, 515) << QRect(0, 515, 140, 28);
    // The same result as at 120 dpi: the room before the label sets the width, not the density.
    // The strip's height follows the same ratio, 20 * 140 / 100 = 28.
    QTest::newRow("144 dpi") << 144 << label << QRect(0, 0, 140, 515) << QRect(0, 515, 140, 28);
    // 4 - 0 - 6 is below zero, so the picture keeps its own size instead of shrinking to nothing.
    QTest::newRow("no room before the label") << 144 << QRect(4, 0, 10, 10) << QRect(0, 0, 100, 368)
                                              << QRect(0, 368, 100, 20);
  }

  void pictures() {
    QFETCH(int, dpi);
    QFETCH(QRect, label);
    QFETCH(QRect, side);
    QFETCH(QRect, strip);
    // Side picture 100 x 368 at the top left, strip where the template puts it.
    const window::PicturePlacement got =
        window::PlacePictures(QRect(0, 0, 100, 368), label, QRect(0, 323, 100, 20), dpi);
    QCOMPARE(got.side, side);
    QCOMPARE(got.strip, strip);
  }

  void logo_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("dialogWidth");
    QTest::addColumn<QRect>("placed");
    const QRect logo(88, 16, 160, 106);
    // Without scaling the logo stays at its template position; centring would have put it at (390
    // - 160) / 2 = 115.
    QTest::newRow("96 dpi") << 96 << 390 << logo;
    // The top stays at 16 while the size grows to 160 * 1.5 = 240 by 106 * 1.5 = 159, and the left
    // edge is (390 - 240) / 2 = 75.
    QTest::newRow("144 dpi: one and a half times, centred") << 144 << 390 << QRect(75, 16, 240, 159);
    // Halves are rounded down: 106 * 1.25 = 132.5 gives 132, and (391 - 200) / 2 = 95.5 gives 95.
    QTest::newRow("120 dpi, odd width") << 120 << 391 << QRect(95, 16, 200, 132);
  }

  void logo() {
    QFETCH(int, dpi);
    QFETCH(int, dialogWidth);
    QFETCH(QRect, placed);
    QCOMPARE(window::PlaceLogo(QRect(88, 16, 160, 106), dialogWidth, dpi), placed);
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
