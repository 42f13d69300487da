// SPDX-License-Identifier: MIT
// The language submenu: one checkable item per language of the program folder's list.
#pragma once

#include <string>
#include <vector>

class QAction;
class QMenu;
class QTranslator;
class QWidget;

namespace window {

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
// showing the name itself (so every language appears in its own name). Its
// caption is the catalogue's default until a language file gives another.
QMenu* CreateLanguageMenu(QWidget* parent, const std::vector<std::string>& names);

// The command an item carries, or 0 for an action that is no language item.
int LanguageCommand(const QAction* action);

// The language name an item stands for, as the list's bytes.
std::string LanguageOfItem(const QAction* action);

// Puts the check mark on the item of `current` and takes it off every other;
// a name that has no item leaves none checked.
void CheckLanguage(QMenu* menu, const std::string& current);

// Gives Qt's own texts (file dialogs, message box buttons, the context menus of
// fields) the language of `locale` ("de", "pt_BR"): loads Qt's translation of
// that locale from Qt's translations folder, where the distribution's
// translation package puts it, replacing what `translator` held, and installs
// it. An empty locale, or one without such a translation, leaves Qt's texts in
// English. True when a translation is in force.
bool InstallQtTranslation(QTranslator& translator, const std::string& locale);

}  // namespace window
