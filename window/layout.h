// SPDX-License-Identifier: MIT
// Where the main window's controls go when it is resized, and where its pictures go at start-up.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

namespace window {

// The whole window, frame included, never stays smaller than this.
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 450;
// Gap between the Solve button and the right edge, and between the field and the button.
inline constexpr int kSolveMargin = 5;

// Client rectangles of the controls that follow the window's size. A control that
// does not exist (yet) is empty and stays empty.
struct ResizedControls {
  std::optional<QRect> pane;
  std::optional<QRect> solve;
  std::optional<QRect> field;
  std::optional<QRect> strip;
};

// The controls' new rectangles for a client area of w by h pixels. A minimised window
// (w or h not positive) moves nothing and gets `now` back unchanged.
ResizedControls LayoutOnResize(int w, int h, const ResizedControls& now);

// The window rectangle (frame included) grown to the minimum size with its top-left
// corner kept, or nothing when it is large enough already.
std::optional<QRect> MinimumSizeCorrection(const QRect& frame);

// What the frame adds to the client size, from the frame margins the desktop reports.
// A negative margin is a frame not laid out yet (reported smaller than the window it
// holds, for a moment, by some window managers): such a frame tells nothing.
std::optional<QSize> FrameAllowance(const QMargins& margins);

// The smallest client size: the whole window's minimum less the frame allowance, and
// never less than `controls`, the extent of the controls that stay in place, so that
// every control shows at the minimum.
QSize MinimumClientSize(const QSize& allowance, const QSize& controls);

// A stored window size cut to the screen's available area.
QSize ClampedToScreen(const QSize& size, const QSize& available);

// The window rectangle of the settings' four edges: left and top as stored,
// width right minus left and height bottom minus top, each at least 0. A
// rectangle keeps its far edge as left + width - 1 in an int, so an extent is
// cut to what the int holds and an edge is moved only as far as it must for
// its far edge to fit (a left of -2147483648 with no width becomes -2147483647).
QRect StoredWindowRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

struct PicturePlacement {
  QRect side;
  QRect strip;
};

// The start-up placement of the side picture and the strip below it. Above 96 pixels
// per logical inch the side picture is rescaled to end 6 pixels before the label,
// keeping its proportions; the strip always goes directly below the side picture at
// its width, keeping the strip's own proportions.
PicturePlacement PlacePictures(const QRect& side, const QRect& label, const QRect& strip, int dpiX);

// The About dialog's logo: above 96 pixels per logical inch it grows by dpiX / 96 and is
// centred in a dialog `dialogWidth` pixels wide; otherwise it stays where it is.
QRect PlaceLogo(const QRect& logo, int dialogWidth, int dpiX);

}  // namespace window
