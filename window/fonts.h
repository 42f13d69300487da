// SPDX-License-Identifier: MIT
// The dialog fonts: the user's typeface over the dialog's own size, and the desktop's font.
#pragma once

#include <QFont>

#include <cstdint>
#include <string>

#include "storage/settings.h"

class QWidget;

namespace window {

// What a font setting can say about a font, in the terms the settings file stores:
// a face name, a character-set code, a height (negative: character height in pixels,
// positive: cell height, 0: the base font's size) and a pitch-and-family byte (low
// two bits 1 fixed, 2 variable; high four bits the family: 1 roman, 2 swiss,
// 3 modern, 4 script, 5 decorative). Qt fonts have no character set, so that code is
// carried along but selects nothing.
struct FontDescription {
  std::string faceName;
  std::uint8_t charSet = 0;
  std::int32_t height = 0;
  std::uint8_t pitchAndFamily = 0;
};

// A face name is cut at a character boundary to what the settings file keeps.
inline constexpr std::size_t kMaxFaceNameBytes = storage::kMaxFaceName;

FontDescription DescribeFont(const QFont& font, std::uint8_t charSet = 0);

// `base` with the description's face, height and pitch-and-family put in.
QFont FontFromDescription(const QFont& base, const FontDescription& description);

// The dialog's font with only the face and the pitch and family of `chosen` put in;
// size, weight, slant and everything else stay those of `dialogFont`.
QFont MergeDialogFont(const QFont& dialogFont, const QFont& chosen);

// Gives the dialog and every widget inside it, children of children included, the
// merged font of MergeDialogFont(dialog's font, chosen), and returns that font.
QFont ApplyDialogFont(QWidget* dialog, const QFont& chosen);

// The desktop's general font, as the desktop currently sets it.
QFont GetSystemMessageFont();

}  // namespace window
