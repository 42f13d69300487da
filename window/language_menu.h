// SPDX-License-Identifier: MIT
// The language submenu: one checkable item per language of the program folder's list.
#pragma once

#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace window {

// The submenu's caption. It is not a catalogue text, so it reads the same in
// every language and a user who cannot read the current one still finds it.
inline constexpr char kLanguageMenuCaption[] = "Language";

// The item at position p (from 0, top first) carries the command kFirstLanguageCommand + p;
// the range lies clear of the menu commands and of the recent-file entries.
inline constexpr int kMaxLanguages = 100;
inline constexpr int kFirstLanguageCommand = 58000;
inline constexpr int kLastLanguageCommand = kFirstLanguageCommand + kMaxLanguages - 1;

// The names the language list "Languages.ini" of the program folder (ending with
// '/') offers, in list order: the pairs read as the language selection reads them,
// up to the first empty name or file. Names that are not safe as file names are
// left out, a name listed twice is kept once (the first pair wins in the
// selection too), and at most kMaxLanguages are returned. No list, no names.
std::vector<std::string> ListedLanguages(const std::string& programFolder);

// A new submenu of `parent` with one exclusive, checkable item per name, each
// showing the name itself (so every language appears in its own name).
QMenu* CreateLanguageMenu(QWidget* parent, const std::vector<std::string>& names);

// The command an item carries, or 0 for an action that is no language item.
int LanguageCommand(const QAction* action);

// The language name an item stands for, as the list's bytes.
std::string LanguageOfItem(const QAction* action);

// Puts the check mark on the item of `current` and takes it off every other;
// a name that has no item leaves none checked.
void CheckLanguage(QMenu* menu, const std::string& current);

}  // namespace window
