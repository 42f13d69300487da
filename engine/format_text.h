// SPDX-License-Identifier: MIT
// Format texts with '%' conversions: finding them, and filling them with ready-made texts.
// Every format of the program (messages, reasons, check lines, file messages) is read here.
#pragma once

#include <cstddef>

#include "engine/text_writer.h"

namespace engine {

// Finds the next conversion in [t, end), passing over "%%". Returns its '%'
// (nullptr when there is none) and sets *length to the bytes from the '%'
// through the conversion character: flags "-+ #0'", a width, a precision
// after '.', length letters "hlLqjzt", then one character. A conversion cut
// off by the end has no conversion character and ends at `end`.
const char* NextConversion(const char* t, const char* end, int* length);

// The same in a zero-terminated text.
const char* NextConversion(const char* t, int* length);

// Whether a conversion found above ends in a conversion character that printf knows.
bool IsKnownConversion(const char* conversion, int length);

// Writes `format` with each conversion replaced by the next of the argument
// texts (a null one, or one beyond `count`, gives nothing, so no format can
// make this read past its arguments); "%%" gives one '%', and a '%' that the
// end cuts off before its conversion character stands as it is.
void FillText(TextWriter& w, const char* format, const char* const* args, int count);

}  // namespace engine
