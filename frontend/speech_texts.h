// SPDX-License-Identifier: MIT
// What assistive tools say for the controls whose labels do not say it: the names of the
// sign keys, the descriptions of the function keys that have no tooltip, and the pane's
// name. Each is a text of the language files, outside the catalogue's table.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "frontend/identifiers.h"

namespace storage {
class CIniFile;
}

namespace frontend {

enum class SpeechRole : unsigned char {
  kName,         // what the control is called
  kDescription,  // what it does, said after the name
};

struct SpeechTextEntry {
  int control;  // control identifier (keypad key, pane)
  SpeechRole role;
  const char* key;
  const char* defaultText;
};

inline constexpr std::size_t kSpeechTextCount = 16;

// clang-format off
// Control      role                   key                          English
inline constexpr std::array<SpeechTextEntry, kSpeechTextCount> kSpeechTexts = {{
    {1025,        SpeechRole::kName,        "FrmMain.ACC_KEY_POINT",     "point"},
    {1007,        SpeechRole::kName,        "FrmMain.ACC_KEY_PLUS",      "plus"},
    {1008,        SpeechRole::kName,        "FrmMain.ACC_KEY_MINUS",     "minus"},
    {1009,        SpeechRole::kName,        "FrmMain.ACC_KEY_TIMES",     "times"},
    {1010,        SpeechRole::kName,        "FrmMain.ACC_KEY_DIVIDED",   "divided by"},
    {1011,        SpeechRole::kName,        "FrmMain.ACC_KEY_EQUALS",    "equals"},
    {1012,        SpeechRole::kName,        "FrmMain.ACC_KEY_POWER",     "power"},
    {1013,        SpeechRole::kName,        "FrmMain.ACC_KEY_OPENING",   "opening bracket"},
    {1014,        SpeechRole::kName,        "FrmMain.ACC_KEY_CLOSING",   "closing bracket"},
    {1031,        SpeechRole::kDescription, "FrmMain.ACC_KEY_ASN",       "inverse sine"},
    {1032,        SpeechRole::kDescription, "FrmMain.ACC_KEY_ACS",       "inverse cosine"},
    {1033,        SpeechRole::kDescription, "FrmMain.ACC_KEY_ATN",       "inverse tangent"},
    {1034,        SpeechRole::kDescription, "FrmMain.ACC_KEY_HSN",       "hyperbolic sine"},
    {1035,        SpeechRole::kDescription, "FrmMain.ACC_KEY_HCS",       "hyperbolic cosine"},
    {1036,        SpeechRole::kDescription, "FrmMain.ACC_KEY_HTN",       "hyperbolic tangent"},
    {id::kOutput, SpeechRole::kName,        "FrmMain.ACC_PANE",          "Result"},
}};
// clang-format on

// The texts in force, in the order of kSpeechTexts.
using SpeechTexts = std::array<std::string, kSpeechTextCount>;

// The built-in English texts.
SpeechTexts DefaultSpeechTexts();

// The texts of a language file: each key's value, or its default when the key
// is missing or empty.
SpeechTexts LookupSpeechTexts(storage::CIniFile& language);

}  // namespace frontend
