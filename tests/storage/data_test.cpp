// SPDX-License-Identifier: MIT
// The shipped language list and language files: complete, and usable as they stand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/explain.h"
#include "frontend/solution_text.h"
#include "frontend/page_texts.h"
#include "frontend/speech_texts.h"
#include "storage/catalogue.h"
#include "storage/engine_texts.h"
#include "storage/inifile.h"
#include "tests/storage/recording_target.h"

namespace {

using storage::CatalogueEntry;
using storage::kCatalogue;
using storage_test::RecordingTarget;
using storage_test::TargetName;

// Ends with a slash because file names are appended directly. CALVORA_TEST_DATA has to be a string
// literal, since it is joined with the next one at compile time.
const std::string kData = CALVORA_TEST_DATA "/../../data/";

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& s) {
  // The loop header has no step of its own; the end of the body moves on by the length of the
  // whole sequence.
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // Number of bytes that must follow the lead byte, or -1 when the byte cannot start a
    // character, as with a stray continuation byte.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also refuses a sequence the end of the text cuts off, so the inner loop never reads past it.
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) return false;
    // Keeps the payload bits of the lead byte. For the bytes C3 B6, n is 1 and the mask 1F, which
    // leaves 3; the next byte adds 36 hex, giving F6, the letter ö.
    std::uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
    for (int k = 1; k <= n; ++k) {
      auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs each length. C0 80 would decode to 0, below 80 hex, and is
    // refused as overlong.
    static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

// FindNext continues behind the entry found before, so the calls follow the order of the lines in
// the file. The empty result at the end shows there is no third language.
TEST(ShippedLanguages, TheListOffersEnglishByDefaultAndGerman) {
  storage::CIniFile list;
  ASSERT_TRUE(list.Load(kData + "Languages.ini"));
  EXPECT_EQ(list.GetString("DefautltLanguage", ""), "English");
  EXPECT_EQ(list.GetString("LanguageName", ""), "English");
  EXPECT_EQ(list.GetString("LanguageFile", ""), "English.ini");
  EXPECT_EQ(list.FindNext("LanguageName"), "Deutsch");
  EXPECT_EQ(list.FindNext("LanguageFile"), "Deutsch.ini");
  EXPECT_EQ(list.FindNext("LanguageName"), "");
}

// Checks the file and the shown text separately. A key missing from English.ini would still show
// the right text through the default, so only reading the file directly reveals the gap.
TEST(ShippedLanguages, EnglishRestatesTheBuiltInTexts) {
  RecordingTarget target;
  storage::LanguageState state;
  storage::SelectLanguage(target, kData, "", state);
  EXPECT_EQ(state.m_acLanguageName, "English");
  EXPECT_EQ(state.m_acLanguageFile, kData + "English.ini");
  storage::CIniFile english;
  ASSERT_TRUE(english.Load(kData + "English.ini"));
  std::vector<CatalogueEntry> entries(kCatalogue.begin(), kCatalogue.end());
  entries.insert(entries.end(), storage::kCatalogueExtras.begin(), storage::kCatalogueExtras.end());
  for (const CatalogueEntry& e : entries) {
    EXPECT_EQ(english.GetString(e.key, ""), e.defaultText) << e.key;
    EXPECT_EQ(target.shown[TargetName(e)], e.defaultText) << e.key;
  }
  EXPECT_EQ(state.m_acLanguageLocale, "en");
}

// Compares the text in the file with the text shown. A format whose conversions do not fit its
// default would be replaced by that default, and the two would differ.
TEST(ShippedLanguages, GermanTranslatesEveryTextAndEveryFormatIsAccepted) {
  storage::CIniFile german;
  ASSERT_TRUE(german.Load(kData + "Deutsch.ini"));
  EXPECT_TRUE(IsUtf8(german.Text()));

  RecordingTarget target;
  storage::LanguageState state;
  storage::SelectLanguage(target, kData, "Deutsch", state);
  EXPECT_EQ(state.m_acLanguageName, "Deutsch");
  int same = 0;
  for (const CatalogueEntry& e : kCatalogue) {
    std::string text = german.GetString(e.key, "");
    // Ends the test at a missing text, before the check of the line ending takes the last two
    // characters of an empty string.
    ASSERT_FALSE(text.empty()) << e.key;
    // Nothing fell back to its default: every format kept its conversions.
    EXPECT_EQ(target.shown[TargetName(e)], text) << e.key;
    if (e.kind == storage::TargetKind::EngineMessage) {
      EXPECT_NE(text, e.defaultText) << e.key;
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << e.key;
    }
    if (text == e.defaultText) ++same;
  }
  // Only words that are the same in both languages ("OK", "Info", "Variable X", "FEHLER").
  EXPECT_LE(same, 4);
  EXPECT_EQ(target.shown["popup:0/8"], "Sprache");
  EXPECT_EQ(state.m_acLanguageLocale, "de");
}

// The files declare only a language, so de_DE and de_AT both lead to Deutsch. French is served by
// neither file and gives an empty name, not the list's default.
TEST(ShippedLanguages, EachServesTheLocaleOfItsLanguage) {
  EXPECT_EQ(storage::LanguageForLocale(kData, "de_DE.UTF-8"), "Deutsch");
  EXPECT_EQ(storage::LanguageForLocale(kData, "de_AT"), "Deutsch");
  EXPECT_EQ(storage::LanguageForLocale(kData, "en_GB.UTF-8"), "English");
  EXPECT_EQ(storage::LanguageForLocale(kData, "fr_FR.UTF-8"), "");
}

// The texts outside the table: the check line, the words of the step
// reasons, what screen readers say for keys and pane, and Show reasons.
// English restates each default; German translates each, keeping its
// placeholders, and reaches a program without a window.
TEST(ShippedLanguages, BothLanguagesGiveTheTextsOutsideTheTable) {
  std::vector<std::pair<std::string, std::string>> keys = {{storage::kCheckLineKey, frontend::kDefaultCheckFormat}};
  for (const engine::ReasonTextEntry& e : engine::kReasonTexts) keys.emplace_back(e.key, e.defaultText);
  for (const frontend::SpeechTextEntry& e : frontend::kSpeechTexts) keys.emplace_back(e.key, e.defaultText);
  for (const frontend::PageTextEntry& e : frontend::kPageTexts) keys.emplace_back(e.key, e.defaultText);
  // Picked by position, so reordering the extras changes which text is checked here.
  keys.emplace_back(storage::kCatalogueExtras[1].key, storage::kCatalogueExtras[1].defaultText);
  storage::CIniFile english;
  storage::CIniFile german;
  ASSERT_TRUE(english.Load(kData + "English.ini"));
  ASSERT_TRUE(german.Load(kData + "Deutsch.ini"));

  storage::CEngineTexts texts(nullptr);
  // The keys are announced with their defaults before the selection, which is expected to replace
  // them with the German texts.
  for (const auto& [key, text] : keys) texts.WantText(key, text);
  storage::LanguageState state;
  storage::SelectLanguage(texts, kData, "Deutsch", state);
  for (const auto& [key, text] : keys) {
    EXPECT_EQ(english.GetString(key.c_str(), ""), text) << key;
    const std::string translated = german.GetString(key.c_str(), "");
    EXPECT_FALSE(translated.empty()) << key;
    EXPECT_NE(translated, text) << key;
    // A translation may word things freely but must keep the placeholders of the default.
    EXPECT_TRUE(storage::SamePlaceholders(translated, text)) << key;
    EXPECT_EQ(texts.Text(key), translated) << key;
  }
  // A key that was never announced gives an empty text.
  EXPECT_EQ(texts.Text("FrmMain.NoSuchKey"), "");
}

}  // namespace
