// SPDX-License-Identifier: MIT
// The program's texts are bytes; these turn them into what Qt shows and back.
#pragma once

#include <QString>
#include <string>

namespace window {

// Bytes as shown: UTF-8 when they are valid UTF-8, else Latin-1 (every byte
// is then one character), so no byte text is ever rejected.
QString FromBytes(const std::string& bytes);
bool IsValidUtf8(const char* bytes, std::size_t n);

// The first `maxChars` characters of a field, one byte per character as the
// equation reader takes them: a character below 128 is its own byte, any other
// becomes 0x80, a byte that blank removal drops.
std::string FieldBytes(const QString& text, int maxChars);

// A text entered by the user as bytes (UTF-8).
std::string ToBytes(const QString& text);

// A text as bytes in the encoding FromBytes found in the bytes it came from:
// Latin-1 when `latin1` is set and every character has a Latin-1 byte, else
// UTF-8. So bytes that were shown and not changed come back as they were.
std::string ToBytesAs(const QString& text, bool latin1);

}  // namespace window
