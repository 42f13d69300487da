// SPDX-License-Identifier: MIT
// The documents of the "?" menu: help, licence and changes, all in the program folder.
#include "window/documents.h"

#include "storage/locations.h"

namespace window {

std::string HelpDocumentPath(const std::string& programFolder, const std::string& languageName) {
  const std::string stem = programFolder + "Calvora_";
  const std::string candidates[] = {
      stem + languageName + ".chm",
      stem + "English.chm",
      stem + languageName + ".html",
      stem + "English.html",
  };
  for (const std::string& path : candidates)
    if (storage::FileExists(path)) return path;
  return candidates[1];
}

}  // namespace window
