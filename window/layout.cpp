// SPDX-License-Identifier: MIT
// Where the main window's controls go when it is resized, and where its pictures go at start-up.
#include "window/layout.h"

#include <algorithm>

namespace window {

namespace {

constexpr int kBaseDpi = 96;
// The side picture ends this many pixels before the label once it is rescaled.
constexpr int kSideGap = 6;

}  // namespace

ResizedControls LayoutOnResize(int w, int h, const ResizedControls& now) {
  if (w <= 0 || h <= 0) return now;
  ResizedControls next = now;
  if (now.pane) {
    const QRect& r = *now.pane;
    next.pane = QRect(r.x(), r.y(), std::max(0, w - r.x()), std::max(0, h - r.y()));
  }
  // The field's width depends on the button's, so a missing button leaves the field alone.
  if (now.solve) {
    const QRect& b = *now.solve;
    const int buttonWidth = b.width();
    next.solve = QRect(w - buttonWidth - kSolveMargin, b.y(), buttonWidth, b.height());
    if (now.field) {
      const QRect& f = *now.field;
      next.field = QRect(f.x(), f.y(), std::max(0, w - buttonWidth - f.x() - 2 * kSolveMargin), f.height());
    }
  }
  if (now.strip) {
    const QRect& s = *now.strip;
    next.strip = QRect(s.x(), 0, s.width(), h);
  }
  return next;
}

std::optional<QRect> MinimumSizeCorrection(const QRect& frame) {
  if (frame.width() >= kMinWindowWidth && frame.height() >= kMinWindowHeight) return std::nullopt;
  return QRect(frame.x(), frame.y(), std::max(frame.width(), kMinWindowWidth),
               std::max(frame.height(), kMinWindowHeight));
}

std::optional<QSize> FrameAllowance(const QMargins& margins) {
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) return std::nullopt;
  return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize MinimumClientSize(const QSize& allowance, const QSize& controls) {
  return QSize(std::max({0, kMinWindowWidth - allowance.width(), controls.width()}),
               std::max({0, kMinWindowHeight - allowance.height(), controls.height()}));
}

QSize ClampedToScreen(const QSize& size, const QSize& available) {
  if (available.isEmpty()) return size;
  return QSize(std::min(size.width(), available.width()), std::min(size.height(), available.height()));
}

namespace {

// One side of a stored rectangle: its start and extent such that start + extent - 1 fits.
void StoredSpan(std::int32_t from, std::int32_t to, int& start, int& extent) {
  const std::int64_t length = std::clamp<std::int64_t>(std::int64_t{to} - from, 0, INT32_MAX);
  const std::int64_t last = INT32_MAX - std::max<std::int64_t>(length, 1) + 1;
  start = static_cast<int>(std::clamp<std::int64_t>(from, std::int64_t{INT32_MIN} + 1, last));
  extent = static_cast<int>(length);
}

}  // namespace

QRect StoredWindowRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  int x = 0, y = 0, width = 0, height = 0;
  StoredSpan(left, right, x, width);
  StoredSpan(top, bottom, y, height);
  return QRect(x, y, width, height);
}

PicturePlacement PlacePictures(const QRect& side, const QRect& label, const QRect& strip, int dpiX) {
  QRect s = side;
  if (dpiX > kBaseDpi && s.width() > 0) {
    const int newWidth = label.x() - s.x() - kSideGap;
    const int newHeight = s.height() * newWidth / s.width();
    // A label left of the picture would give it no size at all; keep it as it is then.
    if (newWidth > 0 && newHeight > 0 && newWidth != s.width() && newHeight != s.height())
      s = QRect(s.x(), s.y(), newWidth, newHeight);
  }
  const int sideRight = s.x() + s.width();
  const int stripHeight = strip.width() > 0 ? (sideRight - strip.x()) * strip.height() / strip.width() : strip.height();
  return {s, QRect(strip.x(), s.y() + s.height(), s.width(), std::max(0, stripHeight))};
}

QRect PlaceLogo(const QRect& logo, int dialogWidth, int dpiX) {
  if (dpiX <= kBaseDpi) return logo;
  const int newWidth = dpiX * logo.width() / kBaseDpi;
  const int newHeight = logo.height() * dpiX / kBaseDpi;
  if (newWidth == logo.width() || newHeight == logo.height()) return logo;
  return QRect(dialogWidth / 2 - newWidth / 2, logo.y(), newWidth, newHeight);
}

}  // namespace window
