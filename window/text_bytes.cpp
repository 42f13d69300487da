// SPDX-License-Identifier: MIT
// The program's texts are bytes; these turn them into what Qt shows and back.
#include "window/text_bytes.h"

#include <algorithm>

namespace window {

// Converts between byte strings and QString. The strict check here alone picks the encoding for
// FromBytes, UTF-8 if it passes and Latin-1 if not; ToBytes and ToBytesAs go the other way, while
// FieldBytes is a lossy one-way reduction.
bool IsValidUtf8(const char* bytes, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    std::size_t follow = 0;
    unsigned int cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // C0 and C1 are rejected because they could only begin overlong forms of values below 0x80,
      // so the range check below needs no two-byte case.
      follow = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + follow >= n) return false;  // the sequence is cut off
    for (std::size_t k = 1; k <= follow; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += follow + 1;
  }
  return true;
}

QString FromBytes(const std::string& bytes) {
  if (IsValidUtf8(bytes.data(), bytes.size()))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // A lone E9 fails as a cut-off sequence and becomes U+00E9 here.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FieldBytes(const QString& text, int maxChars) {
  std::string out;
  const qsizetype n = std::min<qsizetype>(text.size(), maxChars);
  out.reserve(static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    // Works per UTF-16 unit, so a character beyond the BMP gives two 0x80 bytes and uses up two of
    // maxChars.
    out.push_back(c < 0x80 ? static_cast<char>(c) : static_cast<char>(0x80));
  }
  return out;
}

std::string ToBytes(const QString& text) { return text.toStdString(); }

std::string ToBytesAs(const QString& text, bool latin1) {
  if (!latin1) return ToBytes(text);
  // A single character above 0xFF turns the whole text to UTF-8, so the result never mixes
  // encodings.
  for (const QChar c : text)
    if (c.unicode() > 0xFF) return ToBytes(text);
  return text.toLatin1().toStdString();
}

}  // namespace window
