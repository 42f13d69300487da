// SPDX-License-Identifier: MIT
// The text catalogue: every translatable text, its built-in default and where it goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace storage {

class CIniFile;

// Where a catalogue text goes. The numeric `id` and `sub` of an entry mean:
//   MenuCommand     id = command identifier (sub unused)
//   PopupCaption    id = position in the menu bar, sub = position inside that
//                   popup, or -1 for the bar popup itself (File 0/-1, Edit 1/-1,
//                   Recent 0/7)
//   ControlCaption  id = control identifier
//   Tooltip         id = control identifier
//   DialogString    id = a DialogString value
//   EngineMessage   id = engine message slot
enum class TargetKind : std::uint8_t {
  MenuCommand,
  PopupCaption,
  ControlCaption,
  Tooltip,
  DialogString,
  EngineMessage,
};

// The catalogue texts the main window keeps for its own use.
enum class DialogString : std::uint8_t {
  FileType,    // m_acMFileType: filter of the equation file dialogs
  Textfile,    // m_acMTextfile: filter of the result save dialog
  Solution,    // m_acMSolution: format of a solution block ("%s" equation, "%s" lines)
  Error,       // m_acMError: caption of the file error boxes
  ReadError,   // m_acMReadError: format with one "%s", the path
  WriteError,  // m_acMWriteError: format with one "%s", the path
  BtnOk,       // m_acMBtnOk: caption of the About dialog's OK button
  Count,
};

struct CatalogueEntry {
  const char* key;          // "FrmMain." and a name
  const char* defaultText;  // built-in English text
  TargetKind kind;
  int id;
  int sub;
};

inline constexpr std::size_t kCatalogueSize = 70;

// The key of the line that follows a solution whose value of x does not satisfy
// its equation (a format: the value, then left minus right). It is not one of
// the table's entries; the window and the command line look it up themselves.
inline constexpr char kCheckLineKey[] = "FrmMain.m_acMCheck";

// The catalogue in the order it is applied.
extern const std::array<CatalogueEntry, kCatalogueSize> kCatalogue;

// Texts that a language file gives like those of the table but that stand
// outside it, so the table stays the 70 texts of every language file: the
// caption of the File menu's language submenu, which stands right behind
// Recent, and the Edit menu's "Show reasons". They are applied after the
// table, in this order.
inline constexpr std::size_t kCatalogueExtraSize = 2;
extern const std::array<CatalogueEntry, kCatalogueExtraSize> kCatalogueExtras;

// The key by which a language file declares the locale it serves, such as
// "de" or "pt_BR" (language, then optionally '_' and territory). It is no
// text and has no target; it chooses the language of a first start and of
// the toolkit's own texts.
inline constexpr const char* kLanguageLocaleKey = "LanguageLocale";

// The built-in default of a catalogue key, or nullptr when the key is not in it.
const char* CatalogueDefault(const std::string& key);

// What a language is applied to. The window implements it on its menus and
// controls; the command line implements only the engine messages; tests record
// the calls. Every text arrives exactly as the language file holds it (bytes;
// the window decodes them), except that a format text whose placeholders differ
// from its default's has already been replaced by the default.
class CCatalogueTarget {
 public:
  virtual ~CCatalogueTarget() = default;

  // A window without its menu takes no language at all (nothing is applied).
  virtual bool HasMenu() const { return true; }

  // Replace the text of the menu item with this command wherever it is; an
  // item that is not on the menu is skipped silently.
  virtual void SetMenuCommandText(int command, const std::string& text) = 0;
  // Replace the caption of a popup (see TargetKind for the positions); the
  // popup keeps its items. A popup that does not exist is skipped silently.
  virtual void SetPopupCaption(int barPosition, int subPosition, const std::string& text) = 0;
  virtual void SetControlCaption(int control, const std::string& text) = 0;
  // Make the text the tooltip of the control, replacing an earlier one.
  virtual void SetTooltip(int control, const std::string& text) = 0;
  virtual void SetDialogString(DialogString which, const std::string& text) = 0;
  // Install the text in the engine's message slot (CEquationEngine::SetMessage).
  virtual void SetEngineMessage(int slot, const std::string& text) = 0;
  // Texts outside the table above (the check line, the words of the step
  // reasons): each target looks up those it uses, with LookupFormat or
  // LookupText, after the table has been applied from the same file.
  virtual void ApplyExtraTexts(CIniFile& /*language*/) {}
};

// What the language selection remembers between calls (dialog members).
struct LanguageState {
  std::string m_acLanguageName;  // name of the language last applied; empty until one is
  std::string m_acLanguageFile;  // path of the language file last chosen
  std::string m_acLanguageLocale;  // the locale the texts in force serve; empty for the built-in ones
};

// The store's value for the key, or the default when the key is missing or empty.
std::string LookupText(CIniFile& language, const char* key, const char* defaultText);

// The store's value for a format text, or the default when the key is missing
// or empty or the value's placeholders differ from the default's.
std::string LookupFormat(CIniFile& language, const char* key, const char* defaultText);

// Whether a translated format text may stand in for its default: the same
// conversions, written the same way, in the same order ("%%" is no conversion).
bool SamePlaceholders(const std::string& text, const std::string& defaultText);

// Whether a language name can be joined into a file name: not empty and free
// of '/', '\\' and "..".
bool IsSafeLanguageName(const std::string& name);

// The language list "Languages.ini": the name of the default language and the
// languages in file order, each a name and a file relative to the program folder.
struct LanguageList {
  struct Language {
    std::string name;
    std::string file;
  };
  std::string defaultName;
  std::vector<Language> languages;
};

// Reads the language list of the program folder (which ends with '/'). Names and
// files alternate: each name is the next `LanguageName` behind the last file, each
// file the next `LanguageFile` behind its name, so a pair must list its name first;
// the first pair with an empty name or file ends the list. False when there is no
// list or it is empty.
bool ReadLanguageList(const std::string& programFolder, LanguageList& list);

// The listed language whose file declares the locale of `desktopLocale` (a
// POSIX locale name such as "de_DE.UTF-8"): one declaring that language and
// territory ("de_DE") comes before one that agrees in the language alone ("de",
// "de_AT"), and the list's order decides between equals. Empty when none does,
// and for the "C" and "POSIX" locales.
std::string LanguageForLocale(const std::string& programFolder, const std::string& desktopLocale);

// Sets every catalogue text, in table order, then the extras, from the language
// file at `path`. A path that names no existing file sets every text to its
// default. Records the path in `state.m_acLanguageFile` when it loads the file,
// and the locale the file declares (empty for none) in `state.m_acLanguageLocale`.
void ApplyLanguageFile(CCatalogueTarget& target, const std::string& path, LanguageState& state);

// Chooses a language by name from "Languages.ini" in the program folder (which
// ends with '/'); an empty name means the list's default language. Every text
// is first reset to its default; a name that is not listed leaves the defaults
// and `state.m_acLanguageName` unchanged.
void SelectLanguage(CCatalogueTarget& target, const std::string& programFolder,
                    const std::string& name, LanguageState& state);

}  // namespace storage
