// SPDX-License-Identifier: MIT
// The documents of the "?" menu: help, licence and changes, all in the program folder.
#pragma once

#include <string>

namespace window {

// The help document to open for a language. The compiled help file
// "Calvora_<language>.chm" comes first, then "Calvora_English.chm". A desktop without
// either gets the HTML help the program ships, "Calvora_<language>.html", then
// "Calvora_English.html". When nothing exists the English compiled help file is
// named, whose opening then fails silently.
std::string HelpDocumentPath(const std::string& programFolder, const std::string& languageName);

}  // namespace window
