// SPDX-License-Identifier: MIT
// Text catalogue: the table, language selection through the list, placeholder checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "storage/catalogue.h"
#include "storage/engine_texts.h"
#include "storage/inifile.h"
#include "tests/storage/fixture.h"
#include "tests/storage/recording_target.h"

namespace {

using storage::CatalogueEntry;
using storage::kCatalogue;
using storage::LanguageState;
using storage::TargetKind;
using storage_test::RecordingTarget;
using storage_test::TargetName;

// Collects the built-in text of every target, keyed by TargetName, from the table first and the
// extras after it. Tests compare this whole map with what a target was shown, so a missing text, a
// wrong text and an unexpected extra target all fail. Tests that expect translations overwrite
// single entries of the copy they get.
std::map<std::string, std::string> Defaults() {
  std::map<std::string, std::string> shown;
  for (const CatalogueEntry& e : kCatalogue) shown[TargetName(e)] = e.defaultText;
  for (const CatalogueEntry& e : storage::kCatalogueExtras) shown[TargetName(e)] = e.defaultText;
  return shown;
}

// Makes one line in the form the ini files use, closing quote and CRLF included, so calls can be
// joined with + into a whole file. The value goes in as it stands, without any escaping.
std::string Entry(const std::string& key, const std::string& value) {
  return key + "=\"" + value + "\"\r\n";
}

// Walks the table once and gathers keys, target names, counts per kind and engine slots, then
// checks the totals. The sets catch duplicates, because insert reports false in its second member
// when the value is already there.
TEST(Catalogue, TableHasSeventyDistinctKeysAndTheEngineSlotsOfItsMessages) {
  std::set<std::string> keys;
  std::set<std::string> targets;
  std::map<TargetKind, int> perKind;
  std::vector<int> slots;
  for (const CatalogueEntry& e : kCatalogue) {
    std::string key = e.key;
    // rfind with start position 0 can match only at the very beginning, so this is a prefix check
    // that does not search the rest of the key.
    EXPECT_EQ(key.rfind("FrmMain.", 0), 0u) << key;
    EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    EXPECT_TRUE(targets.insert(TargetName(e)).second) << "two keys for " << TargetName(e);
    EXPECT_NE(std::string(e.defaultText), "") << key;
    ++perKind[e.kind];
    if (e.kind == TargetKind::EngineMessage) {
      slots.push_back(e.id);
      // The number in the key is padded to two digits: id 9 must be FrmMain.VQLERROR09 and id 16
      // FrmMain.VQLERROR16.
      EXPECT_EQ(key, "FrmMain.VQLERROR" + std::string(e.id < 10 ? "0" : "") + std::to_string(e.id));
      std::string text = e.defaultText;
      EXPECT_EQ(text.rfind("%s", 0), 0u) << key;
      // Needs a text of at least two characters. With fewer, the unsigned subtraction wraps round
      // and substr throws instead of reporting a failed check.
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << key;
    }
  }
  EXPECT_EQ(keys.size(), 70u);
  // Slots 2 to 33 without 24 are 31 messages. Vectors compare in order, so the table must also
  // list its engine messages by ascending slot.
  std::vector<int> expectedSlots;
  for (int s = 2; s <= 33; ++s)
    if (s != 24) expectedSlots.push_back(s);
  EXPECT_EQ(slots, expectedSlots);
  // These five kinds add up to 16 + 3 + 3 + 10 + 7 = 39, and with the 31 engine messages that
  // makes the 70 keys checked above. A new table entry therefore changes its kind's count and the
  // total together.
  EXPECT_EQ(perKind[TargetKind::MenuCommand], 16);
  EXPECT_EQ(perKind[TargetKind::PopupCaption], 3);
  EXPECT_EQ(perKind[TargetKind::ControlCaption], 3);
  EXPECT_EQ(perKind[TargetKind::Tooltip], 10);
  EXPECT_EQ(perKind[TargetKind::DialogString], 7);
  EXPECT_EQ(std::string(storage::CatalogueDefault("FrmMain.ID_MEN_EXIT")), "Exit\tCtrl+Q");
  // An unknown key gives a null pointer, not an empty text, so a caller has to test the result
  // before making a string of it.
  EXPECT_EQ(storage::CatalogueDefault("FrmMain.Nothing"), nullptr);
}

class Languages : public storage_test::TempFolder {};

// The folder is empty, so no list can be found. The test pins three things for that case: each
// text arrives exactly once, the calls come in table order, and the stored language name is left
// alone.
TEST_F(Languages, WithoutAListEveryTargetGetsItsDefaultInTableOrder) {
  RecordingTarget target;
  // The name starts out filled so that the last check of this test can tell a name left untouched
  // from one that was cleared.
  LanguageState state{"Previous", "", ""};
  storage::SelectLanguage(target, Folder(), "", state);

  // The table in its order, then the language submenu's caption and Show reasons.
  ASSERT_EQ(target.calls.size(), kCatalogue.size() + 2);
  // The ASSERT on the size has to come first: it ends the test before this loop could index past
  // the end of the recorded calls.
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) EXPECT_EQ(target.calls[i], TargetName(kCatalogue[i]));
  EXPECT_EQ(target.calls[kCatalogue.size()], "popup:0/8");
  EXPECT_EQ(target.calls.back(), "menu:40028");
  EXPECT_EQ(target.shown, Defaults());
  EXPECT_EQ(target.shown["popup:0/8"], "Language");
  EXPECT_EQ(target.shown["menu:40028"], "Show reasons");
  // Spot checks of targets written out independently of the table.
  EXPECT_EQ(target.shown["caption:1002"], "Solve");
  EXPECT_EQ(target.shown["popup:0/7"], "Recent");
  EXPECT_EQ(target.shown["popup:1/-1"], "Edit");
  EXPECT_EQ(target.shown["tip:1000"], "Enter equation here (e.g. x=10*sin(y))");
  EXPECT_EQ(target.shown["string:2"], "Solution of '%s'\r\n%s");
  EXPECT_EQ(target.shown["engine:9"], "%sERROR 9: CHARACTER %d: Missing characters after operator '%c'.\r\n");
  EXPECT_EQ(state.m_acLanguageName, "Previous");
}

// One language list scenario: the files in the program folder, the name asked
// for, and what must be in force afterwards.
struct SelectCase {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::map<std::string, std::string> files;
  // An empty name asks for the default the list itself declares.
  std::string wanted;
  std::string languageName;                   // m_acLanguageName afterwards ("-" before)
  std::map<std::string, std::string> changed;  // targets that differ from their default
};

// The default names the second pair on purpose, so a selection that simply took the first language
// would be noticed. The key DefautltLanguage is spelled the same way in the shipped list; the
// spelling is part of the file format and has to stay.
const std::string kList2 = Entry("DefautltLanguage", "Beta") + Entry("LanguageName", "Alpha") +
                           Entry("LanguageFile", "alpha.ini") + Entry("LanguageName", "Beta") +
                           Entry("LanguageFile", "beta.ini");
const std::string kAlpha = Entry("FrmMain.m_BTNSolve", "Alpha-Solve");
// Two texts instead of one, so that a row using this file shows a button caption and a menu
// caption changing together.
const std::string kBeta = Entry("FrmMain.m_BTNSolve", "Beta-Solve") + Entry("FrmMain.ID_MEN_FILE", "Beta-File");

class SelectLanguageTable : public storage_test::TempFolder, public ::testing::WithParamInterface<SelectCase> {};

// Writes the row's files into a fresh folder, selects the language and compares everything shown
// with the defaults plus the row's changes. A row thus has to name each target that differs, and a
// change it does not name fails the test.
TEST_P(SelectLanguageTable, AppliesTheListedLanguage) {
  const SelectCase& c = GetParam();
  for (const auto& [file, bytes] : c.files) Write(file, bytes);
  RecordingTarget target;
  // The dash stands for a name from before. When a row expects it afterwards, no language was
  // selected and the state kept its old name.
  LanguageState state{"-", "", ""};
  storage::SelectLanguage(target, Folder(), c.wanted, state);

  std::map<std::string, std::string> expected = Defaults();
  for (const auto& [name, text] : c.changed) expected[name] = text;
  EXPECT_EQ(target.shown, expected);
  EXPECT_EQ(state.m_acLanguageName, c.languageName);
}

// Two outcomes look alike on screen but differ in the state. A name that is unlisted, refused or
// written in other letter case leaves the dash, while a listed language whose file is missing
// still becomes the current name; both show only defaults. An empty value in a language file
// counts as no translation, so the default stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectLanguageTable,
    ::testing::Values(
        SelectCase{"DefaultNamesTheSecondPair", {{"Languages.ini", kList2}, {"alpha.ini", kAlpha}, {"beta.ini", kBeta}},
                   "", "Beta", {{"caption:1002", "Beta-Solve"}, {"popup:0/-1", "Beta-File"}}},
        SelectCase{"NamedLanguage", {{"Languages.ini", kList2}, {"alpha.ini", kAlpha}, {"beta.ini", kBeta}},
                   "Alpha", "Alpha", {{"caption:1002", "Alpha-Solve"}}},
        SelectCase{"LetterCaseCounts", {{"Languages.ini", kList2}, {"alpha.ini", kAlpha}}, "alpha", "-", {}},
        SelectCase{"UnlistedName", {{"Languages.ini", kList2}, {"alpha.ini", kAlpha}}, "Gamma", "-", {}},
        SelectCase{"MissingLanguageFileStillCountsAsSelected", {{"Languages.ini", kList2}}, "Alpha", "Alpha", {}},
        SelectCase{"EmptyListFile", {{"Languages.ini", ""}, {"alpha.ini", kAlpha}}, "Alpha", "-", {}},
        SelectCase{"DefaultMissingFromTheList",
                   {{"Languages.ini", Entry("LanguageName", "Alpha") + Entry("LanguageFile", "alpha.ini")},
                    {"alpha.ini", kAlpha}},
                   "", "-", {}},
        // A pair written file first shifts the pairing: Beta is read with the
        // file of the pair behind it, and the reader does not repair that.
        SelectCase{"PairInTheWrongOrder",
                   {{"Languages.ini", Entry("LanguageName", "Alpha") + Entry("LanguageFile", "alpha.ini") +
                                          Entry("LanguageFile", "beta.ini") + Entry("LanguageName", "Beta") +
                                          Entry("LanguageName", "Gamma") + Entry("LanguageFile", "gamma.ini")},
                    {"beta.ini", kBeta},
                    {"gamma.ini", Entry("FrmMain.m_BTNSolve", "Gamma-Solve")}},
                   "Beta", "Beta", {{"caption:1002", "Gamma-Solve"}}},
        // A name is joined into file names later, so one that could leave the
        // program folder is never selected, even when the list holds it.
        SelectCase{"NameWithAPathIsRefused",
                   {{"Languages.ini", Entry("DefautltLanguage", "../Alpha") + Entry("LanguageName", "../Alpha") +
                                          Entry("LanguageFile", "alpha.ini")},
                    {"alpha.ini", kAlpha}},
                   "", "-", {}},
        SelectCase{"AFileDefiningOneKeyChangesOnlyThatText",
                   {{"Languages.ini", kList2}, {"beta.ini", Entry("FrmMain.m_BTNSolve", "Lösen")}}, "Beta", "Beta",
                   {{"caption:1002", "Lösen"}}},
        SelectCase{"TheLanguageSubmenuCaptionIsReadLikeTheTable",
                   {{"Languages.ini", kList2}, {"beta.ini", Entry("FrmMain.ID_MEN_LANGUAGE", "Sprache")}}, "Beta",
                   "Beta", {{"popup:0/8", "Sprache"}}},
        SelectCase{"EmptyValueKeepsTheDefaultAndTabsStay",
                   {{"Languages.ini", kList2},
                    {"beta.ini", Entry("FrmMain.m_BTNSolve", "") + Entry("FrmMain.ID_MEN_EXIT", "Ende\tStrg+Q")}},
                   "Beta", "Beta", {{"menu:40001", "Ende\tStrg+Q"}}}),
    [](const auto& p) { return std::string(p.param.name); });

// The list as the selection and the language menu both read it.
TEST_F(Languages, TheListReadsNamesAndFilesInTurn) {
  struct Case {
    const char* name;
    // A pointer and not a string, because a missing file and an empty file are separate rows; both
    // must make the reader return false.
    const char* list;  // nullptr: no list file
    bool read;
    std::string defaultName;
    std::vector<std::pair<std::string, std::string>> languages;
  };
  // The rows keep only c_str() pointers, so these lists have to be named strings that live until
  // the loop ends. A temporary would be destroyed before its text is written to the file.
  const std::string twoPairs = kList2;
  // Beta is a complete pair but stands behind an empty name, so it must not appear in the result:
  // the empty name ends the reading, it is not skipped.
  const std::string stopsAtEmpty = Entry("LanguageName", "Alpha") + Entry("LanguageFile", "alpha.ini") +
                                   Entry("LanguageName", "") + Entry("LanguageFile", "x.ini") +
                                   Entry("LanguageName", "Beta") + Entry("LanguageFile", "beta.ini");
  // Names and files are looked up in turn, moving forward through the file. After Alpha and
  // alpha.ini the next name is Beta, which passes over beta.ini; the next file behind Beta is
  // gamma.ini. That makes the pair Beta with gamma.ini, and no name is left for Gamma.
  const std::string fileFirst = Entry("LanguageName", "Alpha") + Entry("LanguageFile", "alpha.ini") +
                                Entry("LanguageFile", "beta.ini") + Entry("LanguageName", "Beta") +
                                Entry("LanguageName", "Gamma") + Entry("LanguageFile", "gamma.ini");
  // The default is still reported and the read still counts as successful, but a name with no file
  // behind it is not listed as a language.
  const std::string nameWithoutFile = Entry("DefautltLanguage", "Alpha") + Entry("LanguageName", "Alpha");
  const Case cases[] = {
      {"no list", nullptr, false, "", {}},
      {"empty list", "", false, "", {}},
      {"two pairs", twoPairs.c_str(), true, "Beta", {{"Alpha", "alpha.ini"}, {"Beta", "beta.ini"}}},
      {"an empty name ends it", stopsAtEmpty.c_str(), true, "", {{"Alpha", "alpha.ini"}}},
      {"a file before its name shifts the pairs", fileFirst.c_str(), true, "",
       {{"Alpha", "alpha.ini"}, {"Beta", "gamma.ini"}}},
      {"a name without a file", nameWithoutFile.c_str(), true, "Alpha", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one folder, so the list of the row before is removed first. Removing a file
    // that does not exist is no error here, which the first row relies on.
    std::filesystem::remove(PathOf("Languages.ini"));
    if (c.list != nullptr) Write("Languages.ini", c.list);
    // The result starts with old content that matches no row, so the reader must clear it, also
    // when it returns false.
    storage::LanguageList list{"stale", {{"stale", "stale.ini"}}};
    EXPECT_EQ(storage::ReadLanguageList(Folder(), list), c.read);
    EXPECT_EQ(list.defaultName, c.defaultName);
    // Copied into plain pairs, which can be compared with the expected ones in a single check.
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& l : list.languages) got.emplace_back(l.name, l.file);
    EXPECT_EQ(got, c.languages);
  }
}

// Alpha translates every table text and Beta only one. Target and state are the same for both
// selections, so any text Beta does not define must go back to its default instead of staying in
// Alpha's wording.
TEST_F(Languages, SwitchingLanguagesLeavesNothingOfTheFirst) {
  std::string full;
  // Putting a word in front adds no conversion, so format texts keep the arguments of their
  // defaults and are accepted like the plain ones.
  for (const CatalogueEntry& e : kCatalogue) full += Entry(e.key, std::string("Alpha ") + e.defaultText);
  Write("Languages.ini", kList2);
  Write("alpha.ini", full);
  Write("beta.ini", Entry("FrmMain.m_BTNSolve", "Beta-Solve"));

  RecordingTarget target;
  LanguageState state;
  storage::SelectLanguage(target, Folder(), "Alpha", state);
  for (const CatalogueEntry& e : kCatalogue)
    EXPECT_EQ(target.shown[TargetName(e)], std::string("Alpha ") + e.defaultText) << e.key;
  // The state keeps the folder and the listed file name joined, not the bare name from the list.
  EXPECT_EQ(state.m_acLanguageFile, PathOf("alpha.ini"));

  storage::SelectLanguage(target, Folder(), "Beta", state);
  std::map<std::string, std::string> expected = Defaults();
  expected["caption:1002"] = "Beta-Solve";
  EXPECT_EQ(target.shown, expected);
  EXPECT_EQ(state.m_acLanguageName, "Beta");
  EXPECT_EQ(state.m_acLanguageFile, PathOf("beta.ini"));
}

// The locale has to follow the texts in force. It is cleared when the next file declares none, and
// also when the built-in texts return because the name is not listed.
TEST_F(Languages, TheLocaleAFileDeclaresIsKeptWithItsTexts) {
  Write("Languages.ini", kList2);
  Write("alpha.ini", Entry("LanguageLocale", "pt_BR") + kAlpha);
  Write("beta.ini", kBeta);
  RecordingTarget target;
  LanguageState state;
  storage::SelectLanguage(target, Folder(), "Alpha", state);
  EXPECT_EQ(state.m_acLanguageLocale, "pt_BR");
  storage::SelectLanguage(target, Folder(), "Beta", state);
  EXPECT_EQ(state.m_acLanguageLocale, "");
  // Alpha is chosen again only to fill the locale. Without this step it would still be empty from
  // Beta, and the last check would pass without showing anything.
  storage::SelectLanguage(target, Folder(), "Alpha", state);
  storage::SelectLanguage(target, Folder(), "Gamma", state);  // not listed: the built-in texts
  EXPECT_EQ(state.m_acLanguageLocale, "");
}

// A desktop locale as the environment would give it, and the listed language it should lead to.
struct LocaleCase {
  const char* name;
  std::string desktop;
  std::string language;  // chosen, or empty
};

class LocaleTable : public storage_test::TempFolder, public ::testing::WithParamInterface<LocaleCase> {};

// The order of the list matters. Portugues with pt stands before Brasileiro with pt_BR, so the
// exact match has to win over the earlier entry. English comes last, behind an unusable name, a
// file without a locale and a file that does not exist, so the search must get past all three to
// reach it.
TEST_P(LocaleTable, TheDesktopLocaleFindsTheLanguageThatServesIt) {
  Write("Languages.ini", Entry("LanguageName", "Portugues") + Entry("LanguageFile", "pt.ini") +
                             Entry("LanguageName", "Brasileiro") + Entry("LanguageFile", "br.ini") +
                             Entry("LanguageName", "../Deutsch") + Entry("LanguageFile", "de.ini") +
                             Entry("LanguageName", "Nothing") + Entry("LanguageFile", "none.ini") +
                             Entry("LanguageName", "Gone") + Entry("LanguageFile", "gone.ini") +
                             Entry("LanguageName", "English") + Entry("LanguageFile", "en.ini"));
  Write("pt.ini", Entry("LanguageLocale", "pt"));
  Write("br.ini", Entry("LanguageLocale", "pt_BR"));
  Write("de.ini", Entry("LanguageLocale", "de"));
  Write("none.ini", Entry("FrmMain.m_BTNSolve", "Solve"));
  // The codeset in the file's own value must be ignored too. The desktop value en_IE@euro loses
  // its modifier, finds no en_IE, and then matches this entry by en alone.
  Write("en.ini", Entry("LanguageLocale", "en.UTF-8"));
  EXPECT_EQ(storage::LanguageForLocale(Folder(), GetParam().desktop), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleTable,
    ::testing::Values(LocaleCase{"LanguageAndTerritoryComeFirst", "pt_BR.UTF-8", "Brasileiro"},
                      LocaleCase{"TheLanguageAloneOtherwise", "pt_PT.UTF-8", "Portugues"},
                      LocaleCase{"NoTerritory", "pt", "Portugues"},
                      LocaleCase{"AModifier", "en_IE@euro", "English"},
                      LocaleCase{"ANameThatIsNoNameIsNeverChosen", "de_DE.UTF-8", ""},
                      LocaleCase{"NoLanguageServesIt", "fr_FR.UTF-8", ""},
                      LocaleCase{"TheCLocale", "C", ""}, LocaleCase{"ThePosixLocale", "POSIX", ""},
                      LocaleCase{"CWithACodeset", "C.UTF-8", ""}, LocaleCase{"Unset", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The list and a valid default language are in place, so only the missing menu can explain that no
// text arrives, not even a default.
TEST_F(Languages, AWindowWithoutMenuTakesNoText) {
  Write("Languages.ini", kList2);
  Write("beta.ini", kBeta);
  RecordingTarget target;
  target.hasMenu = false;
  LanguageState state;
  storage::SelectLanguage(target, Folder(), "", state);
  EXPECT_TRUE(target.calls.empty());
}

// A translated format text and whether it is used (else its default is).
struct FormatCase {
  // Must be a key of the table, since the test looks up its target there.
  const char* key;
  std::string text;
  bool used;
};

class PlaceholderTable : public storage_test::TempFolder, public ::testing::WithParamInterface<FormatCase> {};

// Applies a file holding this one text directly, without a language list, and checks whether the
// translation or the default reached the target.
TEST_P(PlaceholderTable, AFormatKeepsItsConversions) {
  const FormatCase& c = GetParam();
  Write("lang.ini", Entry(c.key, c.text));
  RecordingTarget target;
  LanguageState state;
  storage::ApplyLanguageFile(target, PathOf("lang.ini"), state);

  std::string targetName;
  for (const CatalogueEntry& e : kCatalogue)
    if (c.key == std::string(e.key)) targetName = TargetName(e);
  // Stops at a key the table does not hold. Going on, a row that expects the default would build a
  // string from the null pointer CatalogueDefault returns.
  ASSERT_FALSE(targetName.empty());
  EXPECT_EQ(target.shown[targetName], c.used ? c.text : std::string(storage::CatalogueDefault(c.key)));
}

// A format is used only when it asks for the same arguments in the same order as its default. A
// precision such as %.3s is fine and %% takes no argument, but a swapped %d and %c or a lone % at
// the end is refused. Length counts for engine messages: 2 + 500 + 2 = 504 bytes are accepted, 604
// are not. The button caption is no format, so its bare % stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderTable,
    ::testing::Values(
        FormatCase{"FrmMain.m_acMSolution", "Lösung von '%s'\r\n%s", true},
        FormatCase{"FrmMain.m_acMSolution", "Lösung von '%s'", false},
        FormatCase{"FrmMain.m_acMSolution", "%s %s %s", false},
        FormatCase{"FrmMain.m_acMReadError", "Datei '%d' fehlt.", false},
        FormatCase{"FrmMain.m_acMReadError", "100%% sicher: '%s'", true},
        FormatCase{"FrmMain.m_acMWriteError", "'%s' kaputt zu 100%", false},
        FormatCase{"FrmMain.m_acMWriteError", "Datei kann nicht geschrieben werden.", false},
        FormatCase{"FrmMain.VQLERROR16", "%sFEHLER 16: ZEICHEN %d: Unbekannte Funktion '%s'\r\n", false},
        FormatCase{"FrmMain.VQLERROR16", "%sFEHLER 16: ZEICHEN %d: Unbekannte Funktion '%.3s'\r\n", true},
        FormatCase{"FrmMain.VQLERROR10", "%sF10: %d '%c' nach '%c'\r\n", true},
        FormatCase{"FrmMain.VQLERROR10", "%sF10: '%c' %d '%c'\r\n", false},
        FormatCase{"FrmMain.VQLERROR02", "%sLeer.%n\r\n", false},
        FormatCase{"FrmMain.VQLERROR02", "%s" + std::string(600, 'L') + "\r\n", false},
        FormatCase{"FrmMain.VQLERROR02", "%s" + std::string(500, 'L') + "\r\n", true},
        FormatCase{"FrmMain.m_BTNSolve", "100%", true}));

// A single dot inside a name is allowed, but two in a row are refused wherever they stand, as are
// both kinds of slash and the empty name.
TEST(Catalogue, LanguageNamesAreNamesNotPaths) {
  for (const char* good : {"Deutsch", "English", "Português", "a.b"}) EXPECT_TRUE(storage::IsSafeLanguageName(good)) << good;
  for (const char* bad : {"", "../Deutsch", "de/ch", "de\\ch", "..", "x..y"})
    EXPECT_FALSE(storage::IsSafeLanguageName(bad)) << bad;
}

}  // namespace

namespace {

// The receiver here is CEngineTexts instead of a window. Beta also translates a button and a menu
// caption, and comparing the whole slot map shows that neither turns up among the engine's
// messages.
TEST_F(Languages, WithoutAWindowOnlyTheEngineTextsAndTheSolutionFormatArrive) {
  Write("Languages.ini", kList2);
  Write("beta.ini", kBeta + Entry("FrmMain.VQLERROR09", "%sF9 %d '%c'\r\n") +
                        Entry("FrmMain.m_acMSolution", "Lösung '%s'\r\n%s"));
  // Declared before the receiver, whose callback writes into it by reference, so that it outlives
  // the receiver.
  std::map<int, std::string> slots;
  storage::CEngineTexts texts([&](int slot, const std::string& text) { slots[slot] = text; });
  // Checked before any selection: the built-in format is available from the start, so a solution
  // can be shown even if no language is ever chosen.
  EXPECT_EQ(texts.SolutionFormat(), "Solution of '%s'\r\n%s");
  LanguageState state;
  storage::SelectLanguage(texts, Folder(), "", state);

  std::map<int, std::string> expected;
  for (const CatalogueEntry& e : kCatalogue)
    if (e.kind == TargetKind::EngineMessage) expected[e.id] = e.defaultText;
  expected[9] = "%sF9 %d '%c'\r\n";
  EXPECT_EQ(slots, expected);
  EXPECT_EQ(texts.SolutionFormat(), "Lösung '%s'\r\n%s");
  EXPECT_EQ(state.m_acLanguageName, "Beta");
}

}  // namespace

namespace {

// The engine and the catalogue each hold these texts. This check keeps them in step: whoever
// changes a message in one place has to change it in the other.
TEST(Catalogue, EngineDefaultsAreTheEnginesOwnTexts) {
  for (const CatalogueEntry& e : kCatalogue) {
    if (e.kind == TargetKind::EngineMessage) {
      EXPECT_STREQ(e.defaultText, engine::DefaultMessage(e.id)) << e.key;
    }
  }
}

}  // namespace
