// SPDX-License-Identifier: MIT
// The catalogue table and the application of language files to its targets.
#include "storage/catalogue.h"

#include <cctype>
#include <cstring>

#include "storage/inifile.h"
#include "storage/locations.h"

namespace storage {

namespace {
using K = TargetKind;
// Such an entry carries the popup's place on the menu bar in its id: File is 0 and Edit is 1. A
// submenu has its position in the sub column instead, as Recent does with id 0 and sub 7.
// SetPopupCaption receives both numbers as they stand here.
constexpr int kBar = -1;  // sub position of a menu-bar popup itself
}  // namespace

// clang-format off
//                      key                              built-in default                                   target              id     sub
const std::array<CatalogueEntry, kCatalogueSize> kCatalogue = {{
    {"FrmMain.ID_MEN_FILE",          "File",                                     K::PopupCaption,   0,     kBar},
    {"FrmMain.ID_MEN_VQLNEW",        "New equation\tCtrl+N",                     K::MenuCommand,    40027, 0},
    {"FrmMain.ID_MEN_VQLOPEN",       "Open equation\tCtrl+O",                    K::MenuCommand,    40005, 0},
    {"FrmMain.ID_MEN_VQLSAVE",       "Save equation\tCtrl+S",                    K::MenuCommand,    40025, 0},
    {"FrmMain.ID_MEN_VQLSAVEAS",     "Save equation as...",                      K::MenuCommand,    40006, 0},
    {"FrmMain.ID_MEN_SAVEAS",        "Save result\tCtrl+R",                      K::MenuCommand,    40004, 0},
    {"FrmMain.ID_MEN_EXIT",          "Exit\tCtrl+Q",                             K::MenuCommand,    40001, 0},
    {"FrmMain.ID_MEN_RECENT",        "Recent",                                   K::PopupCaption,   0,     7},
    {"FrmMain.ID_MEN_CLEARLIST",     "Clear",                                    K::MenuCommand,    40012, 0},
    {"FrmMain.ID_MEN_DEACTIVATE",    "Deactivate",                               K::MenuCommand,    40011, 0},
    {"FrmMain.ID_MEN_EDIT",          "Edit",                                     K::PopupCaption,   1,     kBar},
    {"FrmMain.ID_MEN_SELECTALL",     "Select all\tCtrl+A",                       K::MenuCommand,    40007, 0},
    {"FrmMain.ID_MEN_COPY",          "Copy",                                     K::MenuCommand,    40008, 0},
    {"FrmMain.ID_MEN_CLEAR",         "Clear result(s)\tCtrl+D",                  K::MenuCommand,    40002, 0},
    {"FrmMain.ID_MEN_EQUALCLEAR",    "Clear equation\tCtrl+N",                   K::MenuCommand,    40010, 0},
    {"FrmMain.ID_MEN_HELP",          "Help\tF1",                                 K::MenuCommand,    40009, 0},
    {"FrmMain.ID_MEN_INFO",          "Info",                                     K::MenuCommand,    40019, 0},
    {"FrmMain.ID_MEN_LICENSE",       "License",                                  K::MenuCommand,    40021, 0},
    {"FrmMain.ID_MEN_README",        "Changes",                                  K::MenuCommand,    40020, 0},
    {"FrmMain.m_LBLEquation",        "Equation",                                 K::ControlCaption, 1001,  0},
    {"FrmMain.m_BTNSolve",           "Solve",                                    K::ControlCaption, 1002,  0},
    {"FrmMain.m_CHKAutoClear",       "Clear result(s) before solving equation",  K::ControlCaption, 1005,  0},
    {"FrmMain.m_acMFileType",        "Calvora file (*.vql)|*.vql||",             K::DialogString,   int(DialogString::FileType),   0},
    {"FrmMain.m_acMTextfile",        "Textfile (*.txt)|*.txt||",                 K::DialogString,   int(DialogString::Textfile),   0},
    {"FrmMain.m_acMSolution",        "Solution of '%s'\r\n%s",                   K::DialogString,   int(DialogString::Solution),   0},
    {"FrmMain.m_acMError",           "FEHLER",                                   K::DialogString,   int(DialogString::Error),      0},
    {"FrmMain.m_acMReadError",       "File '%s' cannot be opened.",              K::DialogString,   int(DialogString::ReadError),  0},
    {"FrmMain.m_acMWriteError",      "File '%s' cannot be written.",             K::DialogString,   int(DialogString::WriteError), 0},
    {"FrmMain.m_acMBtnOk",           "OK",                                       K::DialogString,   int(DialogString::BtnOk),      0},
    {"FrmMain.m_BTNX",               "Variable X",                               K::Tooltip,        1026,  0},
    {"FrmMain.m_BTNClearSelection",  "Clear selection",                          K::Tooltip,        1037,  0},
    {"FrmMain.m_BTNClearAll",        "Clear all",                                K::Tooltip,        1038,  0},
    {"FrmMain.m_BTNSin",             "Sinus function",                           K::Tooltip,        1004,  0},
    {"FrmMain.m_BTNCos",             "Cosinus function",                         K::Tooltip,        1006,  0},
    {"FrmMain.m_BTNTan",             "Tangent function",                         K::Tooltip,        1027,  0},
    {"FrmMain.m_BTNSqr",             "Squareroot function",                      K::Tooltip,        1028,  0},
    {"FrmMain.m_BTNLog",             "Logarithm function",                       K::Tooltip,        1030,  0},
    {"FrmMain.m_BTNExp",             "Exponentiell function",                    K::Tooltip,        1029,  0},
    {"FrmMain.m_EDTEquation",        "Enter equation here (e.g. x=10*sin(y))",   K::Tooltip,        1000,  0},
    {"FrmMain.VQLERROR02", "%sERROR 2: Equation line is empty.\r\n", K::EngineMessage, 2, 0},
    {"FrmMain.VQLERROR03", "%sERROR 3: Equation line contains more than 255 characters.\r\n", K::EngineMessage, 3, 0},
    {"FrmMain.VQLERROR04", "%sERROR 4: First character '%c' is wrong.\r\n", K::EngineMessage, 4, 0},
    {"FrmMain.VQLERROR05", "%sERROR 5: CHARACTER %d: Missing characters after '('.\r\n", K::EngineMessage, 5, 0},
    {"FrmMain.VQLERROR06", "%sERROR 6: CHARACTER %d: Illegal character '%c' after '('.\r\n", K::EngineMessage, 6, 0},
    {"FrmMain.VQLERROR07", "%sERROR 7: CHARACTER %d: More ')' than '('.\r\n", K::EngineMessage, 7, 0},
    {"FrmMain.VQLERROR08", "%sERROR 8: CHARACTER %d: Illegal character '%c' after ')'.\r\n", K::EngineMessage, 8, 0},
    {"FrmMain.VQLERROR09", "%sERROR 9: CHARACTER %d: Missing characters after operator '%c'.\r\n", K::EngineMessage, 9, 0},
    {"FrmMain.VQLERROR10", "%sERROR 10: CHARACTER %d: The operator '%c' follows an illegal chracter '%c'.\r\n", K::EngineMessage, 10, 0},
    {"FrmMain.VQLERROR11", "%sERROR 11: CHARACTER %d: Wrong numerical constant.\r\n", K::EngineMessage, 11, 0},
    {"FrmMain.VQLERROR12", "%sERROR 12: CHARACTER %d: Number follows illegal character '%c'.\r\n", K::EngineMessage, 12, 0},
    {"FrmMain.VQLERROR13", "%sERROR 13: CHARACTER %d: More '(' than ')' before '='.\r\n", K::EngineMessage, 13, 0},
    {"FrmMain.VQLERROR14", "%sERROR 14: CHARACTER %d: Missing third character for functionname.\r\n", K::EngineMessage, 14, 0},
    {"FrmMain.VQLERROR15", "%sERROR 15: CHARACTER %d: Character '%c', no third for functionname.\r\n", K::EngineMessage, 15, 0},
    {"FrmMain.VQLERROR16", "%sERROR 16: CHARACTER %d: Unknown function '%.3s'\r\n", K::EngineMessage, 16, 0},
    {"FrmMain.VQLERROR17", "%sERROR 17: CHARACTER %d: Missing '(' after functionnname.\r\n", K::EngineMessage, 17, 0},
    {"FrmMain.VQLERROR18", "%sERROR 18: CHARACTER %d: '(' is required after functionname - not allowed: '%c'.\r\n", K::EngineMessage, 18, 0},
    {"FrmMain.VQLERROR19", "%sERROR 19: CHARACTER %d: Illegal character '%c' after variablename.\r\n", K::EngineMessage, 19, 0},
    {"FrmMain.VQLERROR20", "%sERROR 20: More '(' than ')' after '='.\r\n", K::EngineMessage, 20, 0},
    {"FrmMain.VQLERROR21", "%sERROR 21: Equation contains no 'x'.\r\n", K::EngineMessage, 21, 0},
    {"FrmMain.VQLERROR22", "%sERROR 22: Equation contains no '='.\r\n", K::EngineMessage, 22, 0},
    {"FrmMain.VQLERROR23", "%sERROR 23: Multiple '=' in equation found.\r\n", K::EngineMessage, 23, 0},
    {"FrmMain.VQLERROR25", "%sERROR 25: Equaltion is too long (more than 255 pieces).\r\n", K::EngineMessage, 25, 0},
    {"FrmMain.VQLERROR26", "%sERROR 26: Too much brace levels (more than 30).\r\n", K::EngineMessage, 26, 0},
    {"FrmMain.VQLERROR27", "%sERROR 27: Numerical overflow (greater 10^18).\r\n", K::EngineMessage, 27, 0},
    {"FrmMain.VQLERROR28", "%sERROR 28: Division by '0' is not possible.\r\n", K::EngineMessage, 28, 0},
    {"FrmMain.VQLERROR29", "%sERROR 29: Calculation of 'log(0)' is not possible.\r\n", K::EngineMessage, 29, 0},
    {"FrmMain.VQLERROR30", "%sERROR 30: Calculation of 'lgt(0)' is not possible.\r\n", K::EngineMessage, 30, 0},
    {"FrmMain.VQLERROR31", "%sERROR 31: Calculation of 'atn(sqr(-1))' is not possible.\r\n", K::EngineMessage, 31, 0},
    {"FrmMain.VQLERROR32", "%sERROR 32: Calculation of 'aht(-1)' is not possible.\r\n", K::EngineMessage, 32, 0},
    {"FrmMain.VQLERROR33", "%sERROR 33: Too much output lines (more than 255).\r\n", K::EngineMessage, 33, 0},
}};

// CatalogueDefault and ApplyLanguageFile walk this table after kCatalogue, so a key present in
// both would get its default from the first table but its final text from this one. The size
// constant has to match the number of rows: a row too many does not compile, and a row too few
// leaves an entry without a key.
const std::array<CatalogueEntry, kCatalogueExtraSize> kCatalogueExtras = {{
    {"FrmMain.ID_MEN_LANGUAGE",      "Language",                                 K::PopupCaption,   0,     8},
    {"FrmMain.ID_MEN_SHOWREASONS",   "Show reasons",                             K::MenuCommand,    40028, 0},
}};
// clang-format on

namespace {

// An engine message slot holds 511 bytes and its terminator; a longer text
// would be cut, perhaps inside a conversion, so it is not installed at all.
constexpr std::size_t kEngineTextRoom = 511;

// Whether the text of this entry is used as a format with fixed arguments.
bool IsFormat(const CatalogueEntry& entry) {
  // Even a message without arguments of its own starts with "%s", which takes the output printed
  // so far, so no engine text is exempt from the check.
  if (entry.kind == TargetKind::EngineMessage) return true;
  if (entry.kind != TargetKind::DialogString) return false;
  // The id is a DialogString value only for entries of the DialogString kind; for others it is a
  // command, control or slot number, so the kind must be tested before this cast.
  auto which = static_cast<DialogString>(entry.id);
  // These three are passed to a formatting function. The remaining dialog strings, such as the
  // file filters, are plain text and may hold a percent sign freely.
  return which == DialogString::Solution || which == DialogString::ReadError ||
         which == DialogString::WriteError;
}

// The conversions of a format text, each written out as it stands
// ("%s", "%.3s", "%d"), separated by a zero byte; "%%" is left out. An
// incomplete or unknown conversion makes the whole text unusable (false).
bool Conversions(const std::string& text, std::string& out) {
  // After a false return, out holds only the conversions found before the bad one, so it means
  // something only together with true.
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // start stays on the percent sign while i moves on through flags, width, precision, length and
    // letter, in the order printf reads them.
    std::size_t start = i++;
    // Here i stands on the second percent sign and the loop's own step passes it, so it is not
    // taken for the start of another conversion.
    if (i < text.size() && text[i] == '%') continue;
    while (i < text.size() && std::strchr("-+ #0'", text[i]) != nullptr) ++i;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '*')) ++i;
    // The digits behind the point may be missing, since printf reads "%.s" as precision zero.
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '*')) ++i;
    }
    while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr) ++i;
    // A text that ends inside a conversion, such as "100%", fails here, while "100%%" passes. The
    // flags include the blank, so "5% der" counts as the conversion "% d" and is then turned down
    // by the comparison with the default. The text must hold no zero byte, because strchr would
    // match it with its own terminator; a text looked up in a CIniFile holds none.
    if (i >= text.size() || std::strchr("diouxXeEfFgGaAcspn", text[i]) == nullptr) return false;
    // i is on the final letter, hence the one added: "%.3s" starting at 5 has its letter at 8 and
    // gives 8 - 5 + 1 = 4 characters.
    out.append(text, start, i - start + 1);
    out += '\0';
  }
  return true;
}

}  // namespace

// The comparison is exact, including case. The pointer leads to the table's own text, so the
// caller must not free it, and an unknown key gives a null pointer that has to be tested before
// use.
const char* CatalogueDefault(const std::string& key) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (key == entry.key) return entry.defaultText;
  }
  for (const CatalogueEntry& entry : kCatalogueExtras) {
    if (key == entry.key) return entry.defaultText;
  }
  return nullptr;
}

// The default is returned for a missing key and also for an empty value, so a translation cannot
// blank out a text. A hit moves the store's search position, which matters to a caller that goes
// on with FindNext.
std::string LookupText(CIniFile& language, const char* key, const char* defaultText) {
  return language.GetString(key, defaultText);
}

// For callers that format a text outside the tables' own application. The whole text falls back to
// the default when its conversions differ; nothing is repaired or mixed. Unlike ApplyLanguageFile
// it sets no length limit.
std::string LookupFormat(CIniFile& language, const char* key, const char* defaultText) {
  std::string text = LookupText(language, key, defaultText);
  return SamePlaceholders(text, defaultText) ? text : std::string(defaultText);
}

// Conversions must agree in number, order and spelling, because the arguments are passed by
// position. The default for error 4 yields "%s" then "%c"; a translation with "%c" before "%s",
// with "%5c", or without one of them is refused. Words around the conversions do not count. A
// default that cannot be parsed itself makes the result false.
bool SamePlaceholders(const std::string& text, const std::string& defaultText) {
  std::string mine, theirs;
  return Conversions(text, mine) && Conversions(defaultText, theirs) && mine == theirs;
}

// Both kinds of slash are refused on every platform, and two dots in a row are refused anywhere,
// so "a..b" fails too, while a single dot as in "de.old" passes. The empty name is refused as
// well.
bool IsSafeLanguageName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Gives every catalogue entry a text, from the file or from the built-in defaults, so nothing of a
// previously applied language remains in those entries. A path that does not exist is no error: it
// installs the defaults, which SelectLanguage uses on purpose by passing an empty path.
void ApplyLanguageFile(CCatalogueTarget& target, const std::string& path, LanguageState& state) {
  // Without a menu the state is left as it was too, not just the target.
  if (!target.HasMenu()) return;
  CIniFile language;
  if (FileExists(path)) {
    language.Load(path);
    // SelectLanguage passes this same string as path, so this can be an assignment to itself,
    // which std::string allows. When the file does not exist, the earlier value is kept.
    state.m_acLanguageFile = path;
  } else {
    language.Clear();
  }
  // Set on each run, so applying the defaults empties the locale of the language before.
  state.m_acLanguageLocale = language.GetString(kLanguageLocaleKey, "");
  auto apply = [&](const CatalogueEntry& entry) {
    std::string text = LookupText(language, entry.key, entry.defaultText);
    // A translated format must ask for exactly the arguments its users pass.
    if (IsFormat(entry) && !SamePlaceholders(text, entry.defaultText)) text = entry.defaultText;
    // A text of exactly 511 bytes is still installed. The size counts bytes, not characters, so
    // accented letters in UTF-8 use up the room faster.
    if (entry.kind == TargetKind::EngineMessage && text.size() > kEngineTextRoom) text = entry.defaultText;
    // There is no default branch: a new TargetKind needs its own case, or its entries would be
    // looked up and then dropped.
    switch (entry.kind) {
      case TargetKind::MenuCommand: target.SetMenuCommandText(entry.id, text); break;
      case TargetKind::PopupCaption: target.SetPopupCaption(entry.id, entry.sub, text); break;
      case TargetKind::ControlCaption: target.SetControlCaption(entry.id, text); break;
      case TargetKind::Tooltip: target.SetTooltip(entry.id, text); break;
      case TargetKind::DialogString: target.SetDialogString(static_cast<DialogString>(entry.id), text); break;
      case TargetKind::EngineMessage: target.SetEngineMessage(entry.id, text); break;
    }
  };
  for (const CatalogueEntry& entry : kCatalogue) apply(entry);
  for (const CatalogueEntry& entry : kCatalogueExtras) apply(entry);
  // The store is local to this call, so the target must take what it needs now and keep no
  // reference to it.
  target.ApplyExtraTexts(language);
}

// The list is emptied before loading, so a false return leaves no old entries behind. True only
// says that the file was loaded; it may still name no language. The folder is joined to the name
// without a separator, so it has to bring its own.
bool ReadLanguageList(const std::string& programFolder, LanguageList& list) {
  list = LanguageList();
  CIniFile file;
  if (!file.Load(programFolder + kLanguageListName)) return false;
  list.defaultName = file.GetString("DefautltLanguage", "");
  std::string name = file.GetString("LanguageName", "");
  // GetString searches from the start and leaves the position behind the first file entry, where
  // the FindNext calls below continue. Each pair must therefore have its name in front of its
  // file.
  std::string path = file.GetString("LanguageFile", "");
  // The list ends at the first missing or empty name or file, and pairs behind a gap are not read.
  // Each hit moves the position forward, so the loop comes to an end.
  while (!name.empty() && !path.empty()) {
    list.languages.push_back({name, path});
    // Name before file, as in the list itself: both share one search position, and swapping these
    // calls would skip a name and pair it with the wrong file.
    name = file.FindNext("LanguageName");
    path = file.FindNext("LanguageFile");
  }
  return true;
}

// Works in two steps: the defaults go in first, then the chosen file replaces them. Each early
// return, and a name that is not listed, therefore leaves the built-in texts in place and
// m_acLanguageName unchanged.
void SelectLanguage(CCatalogueTarget& target, const std::string& programFolder, const std::string& name,
                    LanguageState& state) {
  std::string wanted = name;
  ApplyLanguageFile(target, std::string(), state);

  LanguageList list;
  if (!ReadLanguageList(programFolder, list)) return;
  // The list's default is put in before the name check, so it has to pass the same test as a
  // requested name.
  if (wanted.empty()) wanted = list.defaultName;
  // The name ends up in file names (the help file); one that could leave the
  // program folder is never selected.
  if (!IsSafeLanguageName(wanted)) return;

  for (const LanguageList::Language& candidate : list.languages) {
    // The match is exact, and with a name listed twice the first entry wins.
    if (candidate.name == wanted) {
      state.m_acLanguageFile = programFolder + candidate.file;
      ApplyLanguageFile(target, state.m_acLanguageFile, state);
      state.m_acLanguageName = wanted;
      return;
    }
  }
}

namespace {

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and the modifier say nothing of the language.
std::string LanguageAndTerritory(const std::string& locale) {
  return locale.substr(0, locale.find_first_of(".@"));
}

// "de_DE.UTF-8" gives "de". Without a separator the search returns npos and the whole string is
// kept, so "de" stays "de".
std::string LanguageOnly(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@")); }

}  // namespace

// Returns the name of a listed language for SelectLanguage, or an empty string, which makes
// SelectLanguage take the list's default. For "de_AT.UTF-8" a file declaring "de_AT" wins wherever
// it stands in the list; failing that, the first one declaring "de" with any or no territory is
// taken.
std::string LanguageForLocale(const std::string& programFolder, const std::string& desktopLocale) {
  const std::string wanted = LanguageAndTerritory(desktopLocale);
  const std::string language = LanguageOnly(desktopLocale);
  // The codeset is already cut off, so "C.UTF-8" is caught here as well as plain "C".
  if (language.empty() || wanted == "C" || wanted == "POSIX") return std::string();
  std::string byLanguage;
  LanguageList list;
  // The result can be ignored: after a failure the list is empty, the loop does nothing and the
  // answer is an empty string.
  ReadLanguageList(programFolder, list);
  for (const LanguageList::Language& listed : list.languages) {
    if (!IsSafeLanguageName(listed.name)) continue;  // SelectLanguage would refuse it
    CIniFile file;
    // An entry whose file is missing or empty is passed over, so a language without texts is not
    // suggested.
    if (!FileExists(programFolder + listed.file) || !file.Load(programFolder + listed.file)) continue;
    // The declared locale is cut the same way as the desktop's, so a file may state "de_DE.UTF-8"
    // and still match "de_DE".
    const std::string declared = LanguageAndTerritory(file.GetString(kLanguageLocaleKey, ""));
    if (declared.empty()) continue;
    if (declared == wanted) return listed.name;
    // Names that reach this point are not empty, so an empty byLanguage means that nothing was
    // found yet. The search goes on after a hit, since an exact match may still follow.
    if (byLanguage.empty() && LanguageOnly(declared) == language) byLanguage = listed.name;
  }
  return byLanguage;
}

}  // namespace storage
