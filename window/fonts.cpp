// SPDX-License-Identifier: MIT
// The dialog fonts: the user's typeface over the dialog's own size, and the desktop's font.
#include "window/fonts.h"

#include <QFontDatabase>
#include <QWidget>

#include <cstdint>

#include "window/text_bytes.h"

namespace window {

namespace {

constexpr std::uint8_t kFixedPitch = 1;

struct FamilyHint {
  std::uint8_t family;  // high four bits of the pitch-and-family byte
  QFont::StyleHint hint;
};

constexpr FamilyHint kFamilies[] = {
    {0x10, QFont::Serif},     {0x20, QFont::SansSerif},  {0x30, QFont::Monospace},
    {0x40, QFont::Cursive},   {0x50, QFont::Decorative},
};

QFont::StyleHint HintOf(std::uint8_t pitchAndFamily) {
  for (const FamilyHint& f : kFamilies)
    if ((pitchAndFamily & 0xF0) == f.family) return f.hint;
  return QFont::AnyStyle;
}

std::uint8_t FamilyOf(QFont::StyleHint hint) {
  for (const FamilyHint& f : kFamilies)
    if (f.hint == hint) return f.family;
  if (hint == QFont::TypeWriter) return 0x30;
  return 0;
}

// The face name as a fixed field of 32 bytes would hold it: at most 31 bytes, and
// never half a UTF-8 character.
std::string CutFaceName(const std::string& name) {
  if (name.size() <= kMaxFaceNameBytes) return name;
  std::size_t n = kMaxFaceNameBytes;
  while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n);
}

}  // namespace

FontDescription DescribeFont(const QFont& font, std::uint8_t charSet) {
  FontDescription d;
  d.faceName = CutFaceName(ToBytes(font.family()));
  d.charSet = charSet;
  d.height = font.pixelSize() > 0 ? -font.pixelSize() : 0;
  const std::uint8_t pitch = font.fixedPitch() ? kFixedPitch : 0;
  d.pitchAndFamily = static_cast<std::uint8_t>(FamilyOf(font.styleHint()) | pitch);
  return d;
}

QFont FontFromDescription(const QFont& base, const FontDescription& description) {
  QFont f = base;
  const std::string face = CutFaceName(description.faceName);
  if (!face.empty()) f.setFamily(FromBytes(face));
  // The height is a pixel size either way: a negative one is the characters' own
  // height, a positive one the cell's, which is the nearest Qt can take.
  if (description.height != 0 && description.height != INT32_MIN)
    f.setPixelSize(description.height < 0 ? -description.height : description.height);
  const std::uint8_t pitch = description.pitchAndFamily & 0x03;
  f.setFixedPitch(pitch == kFixedPitch);
  f.setStyleHint(HintOf(description.pitchAndFamily));
  return f;
}

QFont MergeDialogFont(const QFont& dialogFont, const QFont& chosen) {
  QFont merged = dialogFont;
  merged.setFamily(chosen.family());
  merged.setFixedPitch(chosen.fixedPitch());
  merged.setStyleHint(chosen.styleHint(), dialogFont.styleStrategy());
  return merged;
}

QFont ApplyDialogFont(QWidget* dialog, const QFont& chosen) {
  if (dialog == nullptr) return chosen;
  const QFont merged = MergeDialogFont(dialog->font(), chosen);
  dialog->setFont(merged);
  // Every widget gets the font itself, so one that had set a font of its own takes
  // the user's face as well.
  for (QWidget* child : dialog->findChildren<QWidget*>()) child->setFont(merged);
  return merged;
}

QFont GetSystemMessageFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

}  // namespace window
