// SPDX-License-Identifier: MIT
// The texts only the web page shows, as language texts outside the catalogue's table:
// each a key of the language files and its English default.
#pragma once

#include <array>
#include <cstddef>

namespace frontend {

struct PageTextEntry {
  const char* name;  // how the page knows it
  const char* key;
  const char* defaultText;
};

inline constexpr std::size_t kPageTextCount = 4;

// clang-format off
inline constexpr std::array<PageTextEntry, kPageTextCount> kPageTexts = {{
    {"link",       "FrmMain.WEB_LINK",        "Copy link"},
    {"linkCopied", "FrmMain.WEB_LINK_COPIED", "Link copied"},
    {"copied",     "FrmMain.WEB_COPIED",      "Copied"},
    {"copyBlock",  "FrmMain.WEB_COPY_BLOCK",  "Copy this solution"},
}};
// clang-format on

}  // namespace frontend
