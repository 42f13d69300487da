// SPDX-License-Identifier: MIT
// The language submenu: one checkable item per language of the program folder's list.
#include "window/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>
#include <QVariant>

#include <algorithm>

#include "storage/catalogue.h"
#include "window/text_bytes.h"

namespace window {

namespace {

constexpr char kNameProperty[] = "calvoraLanguageName";

}  // namespace

std::vector<std::string> ListedLanguages(const std::string& programFolder) {
  std::vector<std::string> names;
  // The list the selection reads, so every name offered here is one it finds.
  storage::LanguageList list;
  storage::ReadLanguageList(programFolder, list);
  for (const storage::LanguageList::Language& language : list.languages) {
    if (names.size() >= static_cast<std::size_t>(kMaxLanguages)) break;
    if (storage::IsSafeLanguageName(language.name) &&
        std::find(names.begin(), names.end(), language.name) == names.end())
      names.push_back(language.name);
  }
  return names;
}

QMenu* CreateLanguageMenu(QWidget* parent, const std::vector<std::string>& names) {
  auto* menu = new QMenu(FromBytes(storage::kCatalogueExtras[0].defaultText), parent);
  // An exclusive group draws its items as radio items: one language at a time.
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const std::size_t count = std::min(names.size(), static_cast<std::size_t>(kMaxLanguages));
  for (std::size_t p = 0; p < count; ++p) {
    const std::string& name = names[p];
    QString shown = FromBytes(name);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));  // an ampersand is shown, not a mnemonic
    QAction* item = menu->addAction(shown);
    item->setCheckable(true);
    item->setActionGroup(group);
    // The name keeps its bytes: the list compares bytes, and a Latin-1 name
    // would not survive a trip through the shown text.
    item->setProperty(kNameProperty, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    // The command travels in the action's data, as every menu command of the dialog does.
    item->setData(kFirstLanguageCommand + static_cast<int>(p));
  }
  return menu;
}

int LanguageCommand(const QAction* action) {
  if (action == nullptr || !action->property(kNameProperty).isValid()) return 0;
  const int id = action->data().toInt();
  return id >= kFirstLanguageCommand && id <= kLastLanguageCommand ? id : 0;
}

std::string LanguageOfItem(const QAction* action) {
  if (action == nullptr) return std::string();
  return action->property(kNameProperty).toByteArray().toStdString();
}

void CheckLanguage(QMenu* menu, const std::string& current) {
  if (menu == nullptr) return;
  // Unchecking first lets the group end with no item checked when the current
  // name has none.
  for (QAction* item : menu->actions())
    if (LanguageCommand(item) != 0 && LanguageOfItem(item) != current) item->setChecked(false);
  for (QAction* item : menu->actions())
    if (LanguageCommand(item) != 0 && LanguageOfItem(item) == current) item->setChecked(true);
}

bool InstallQtTranslation(QTranslator& translator, const std::string& locale) {
  QCoreApplication::removeTranslator(&translator);
  if (locale.empty()) return false;
  // "qt_de.qm" names the translations of every Qt module that has one.
  if (!translator.load(QLocale(FromBytes(locale)), QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace window
