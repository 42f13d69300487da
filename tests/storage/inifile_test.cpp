// SPDX-License-Identifier: MIT
// CIniFile: lookups in raw text, conversions, lists, the written layout and safe saving.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/inifile.h"
#include "tests/storage/fixture.h"

namespace {

using storage::CIniFile;

// Tests CIniFile from raw bytes to the saved file. Parameterised suites load or add one value and
// compare what the getters return; the plain tests cover the search position shared by GetString
// and FindNext, loads that fail, the bytes written and saves that stop part way. Loaded passes
// bytes through a real file, and Leftovers shows what a save left in the folder. File size limit,
// signal handler and locale belong to the whole process, so tests that change them put them back.
class IniFile : public storage_test::TempFolder {
 protected:
  // A store loaded from a file holding exactly these bytes.
  CIniFile Loaded(const std::string& bytes) {
    Write("t.ini", bytes);
    CIniFile store;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is only
    // reported and the test goes on. The bytes must not be empty, since Load refuses an empty
    // file.
    EXPECT_TRUE(store.Load(PathOf("t.ini")));
    return store;
  }

  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) names.push_back(e.path().filename());
    return names;
  }
};

struct LookupCase {
  const char* name;
  // Not a plain C string, because some cases hold zero bytes and give their length: a="1", a zero
  // and b="2" make 5 + 1 + 5 = 11.
  std::string file;
  const char* key;
  std::string value;  // "D" is the default passed in
};

class Lookup : public IniFile, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, FindsTheValueBehindTheMarker) {
  CIniFile store = Loaded(GetParam().file);
  EXPECT_EQ(store.GetString(GetParam().key, "D"), GetParam().value);
}

// The results are those of a plain search for key, equals sign and quote, with the value running
// to the next quote. So Top finds 5 in WinRectTop="5", and the unclosed b="2 takes in the line end
// and c= as well. In the sixteen-bit case \000 is one complete octal escape, so the 1 behind it is
// a character of its own and the length is 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lookup,
    ::testing::Values(
        LookupCase{"Plain", "a=\"1\"\r\nb=\"2\"\r\n", "b", "2"},
        LookupCase{"TailOfALongerKey", "WinRectTop=\"5\"\r\n", "Top", "5"},
        LookupCase{"CaseSensitive", "Key=\"1\"\r\n", "key", "D"},
        LookupCase{"BlankBeforeEquals", "a =\"1\"\r\n", "a", "D"},
        LookupCase{"BlankAfterEquals", "a= \"1\"\r\n", "a", "D"},
        LookupCase{"EmptyValueIsMissing", "a=\"\"\r\n", "a", "D"},
        LookupCase{"FirstOfDuplicates", "a=\"1\"\r\na=\"2\"\r\n", "a", "1"},
        LookupCase{"ValueSpansLines", "a=\"x\r\ny\"", "a", "x\r\ny"},
        LookupCase{"TabInsideValue", "a=\"x\ty\"", "a", "x\ty"},
        LookupCase{"SectionsCommentsAndBomIgnored", "\xEF\xBB\xBF[Main]\r\n; note\r\n\r\na=\"1\"", "a", "1"},
        LookupCase{"MarkerInsideACommentCounts", "; a=\"c\"\r\na=\"1\"", "a", "c"},
        LookupCase{"UnclosedValueRunsToTheNextQuote", "a=\"1\"\r\nb=\"2\r\nc=\"3\"\r\n", "b", "2\r\nc="},
        LookupCase{"EntryBehindAnUnclosedOneIsIntact", "a=\"1\"\r\nb=\"2\r\nc=\"3\"\r\n", "c", "3"},
        LookupCase{"UnclosedLastEntryIsMissing", "a=\"1\"\r\nb=\"2\r\n", "b", "D"},
        LookupCase{"BytesBehindAZeroAreLost", std::string("a=\"1\"\0b=\"2\"", 11), "b", "D"},
        LookupCase{"BytesBeforeAZeroAreKept", std::string("a=\"1\"\0b=\"2\"", 11), "a", "1"},
        LookupCase{"SixteenBitTextIsNearlyEmpty", std::string("a\0=\0\"\0001\0\"\0", 10), "a", "D"},
        LookupCase{"BytesKeptAsTheyAre", "a=\"\xC3\xA4\xFF\"", "a", "\xC3\xA4\xFF"}),
    [](const auto& p) { return std::string(p.param.name); });

struct IntCase {
  std::string value;
  std::int32_t expected;  // with default 7
};

class IntConversion : public IniFile, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntConversion, ReadsLeadingDecimalDigitsAndSaturates) {
  CIniFile store;
  store.AddString("n", GetParam().value);
  EXPECT_EQ(store.GetInt("n", 7), GetParam().expected) << "'" << GetParam().value << "'";
}

// Here the default 7 stands in for an empty value, while text without leading digits, such as abc,
// gives 0. Reading stops at the first character that does not fit: 0x10 ends at the x, and "- 5"
// at the blank behind the sign.
INSTANTIATE_TEST_SUITE_P(Cases, IntConversion,
                         ::testing::Values(IntCase{"  12a", 12}, IntCase{"", 7}, IntCase{"abc", 0},
                                           IntCase{"-5", -5}, IntCase{"+3", 3}, IntCase{"\t\r\n 4", 4},
                                           IntCase{"0x10", 0}, IntCase{"007", 7}, IntCase{"2147483647", INT32_MAX},
                                           IntCase{"2147483648", INT32_MAX}, IntCase{"-2147483648", INT32_MIN},
                                           IntCase{"-99999999999999999999", INT32_MIN},
                                           IntCase{"99999999999999999999", INT32_MAX}, IntCase{"- 5", 0}));

struct BoolCase {
  std::string file;
  bool defaultValue;
  bool expected;
};

class BoolConversion : public IniFile, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BoolConversion, TrueExactlyWhenTheValueIsOne) {
  // The extra entry keeps the file from being empty where the case has no text of its own, as Load
  // would fail then.
  CIniFile store = Loaded(GetParam().file + "other=\"1\"\r\n");
  EXPECT_EQ(store.GetBool("b", GetParam().defaultValue), GetParam().expected) << GetParam().file;
}

// The value is judged as a number, not as text: 01 and " 1x" both read as 1 and are true, while
// yes reads as 0 and is false whatever the default.
INSTANTIATE_TEST_SUITE_P(Cases, BoolConversion,
                         ::testing::Values(BoolCase{"b=\"2\"", true, false}, BoolCase{"b=\"1\"", false, true},
                                           BoolCase{"", true, true}, BoolCase{"", false, false},
                                           BoolCase{"b=\"\"", true, true}, BoolCase{"b=\"0\"", true, false},
                                           BoolCase{"b=\"01\"", false, true}, BoolCase{"b=\" 1x\"", false, true},
                                           BoolCase{"b=\"yes\"", true, false}, BoolCase{"b=\"-1\"", true, false}));

TEST_F(IniFile, FindNextReadsRepeatedKeysAndContinuesBehindWhateverWasFound) {
  CIniFile store = Loaded("k=\"1\"\r\nk=\"2\"\r\nk=\"3\"\r\n");
  EXPECT_EQ(store.GetString("k", ""), "1");
  EXPECT_EQ(store.FindNext("k"), "2");
  EXPECT_EQ(store.FindNext("k"), "3");
  EXPECT_EQ(store.FindNext("k"), "");
  EXPECT_EQ(store.FindNext("k"), "");  // a failed lookup leaves the position alone

  // Interleaved keys: each search starts behind the value found last.
  CIniFile pairs = Loaded("n=\"A\"f=\"a\"n=\"B\"f=\"b\"f=\"c\"n=\"C\"");
  EXPECT_EQ(pairs.GetString("n", ""), "A");
  EXPECT_EQ(pairs.GetString("f", ""), "a");
  EXPECT_EQ(pairs.FindNext("n"), "B");
  EXPECT_EQ(pairs.FindNext("f"), "b");
  // Going on to C passes f="c", so the next search for f finds nothing, although c was never
  // returned.
  EXPECT_EQ(pairs.FindNext("n"), "C");
  EXPECT_EQ(pairs.FindNext("f"), "");
  // A lookup from the start moves the position back as well.
  EXPECT_EQ(pairs.GetString("n", ""), "A");
  EXPECT_EQ(pairs.FindNext("f"), "a");

  // After Clear the search starts at the beginning again.
  pairs.Clear();
  EXPECT_EQ(pairs.Text(), "");
  pairs.AddString("f", "z");
  // The last hit, f="a" behind n="A", left the position at least 9 bytes in, and the new text has
  // only 7 with its line end. A position that outlived Clear would miss z.
  EXPECT_EQ(pairs.FindNext("f"), "z");
}

TEST_F(IniFile, MissingEmptyAndFolderPathsDoNotLoadAndKeepTheText) {
  Write("empty.ini", "");
  std::filesystem::create_directory(PathOf("dir"));
  for (const std::string& path : {PathOf("missing.ini"), PathOf("empty.ini"), PathOf("dir"), std::string("/dev/null")}) {
    CIniFile store;
    // Filled first, so that a failed Load that emptied the store would show: GetInt would then
    // give 9 instead of 3.
    store.AddInt("n", 3);
    EXPECT_FALSE(store.Load(path)) << path;
    EXPECT_EQ(store.GetInt("n", 9), 3) << path;
    EXPECT_EQ(store.GetString("x", "dflt"), "dflt") << path;
  }
}

TEST_F(IniFile, EntriesAreWrittenByteForByteInAppendOrder) {
  CIniFile store;
  store.AddString("Name", "v a\tl");
  store.AddInt("Neg", -42);
  store.AddInt("Max", INT32_MAX);
  store.AddInt("Zero", 0);
  store.AddBool("On", true);
  store.AddBool("Off", false);
  store.AddString("Quote", "a\"b");
  ASSERT_TRUE(store.Save(PathOf("out.ini")));
  EXPECT_EQ(Read("out.ini"),
            "Name=\"v a\tl\"\r\nNeg=\"-42\"\r\nMax=\"2147483647\"\r\nZero=\"0\"\r\nOn=\"1\"\r\nOff=\"0\"\r\n"
            "Quote=\"a\"b\"\r\n");

  CIniFile back;
  ASSERT_TRUE(back.Load(PathOf("out.ini")));
  EXPECT_EQ(back.GetInt("Neg", 0), -42);
  EXPECT_EQ(back.GetString("Quote", ""), "a");  // a quote in a value cuts it on reading
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"out.ini"});
}

TEST_F(IniFile, ASaveThatCannotCompleteKeepsTheOldFile) {
  Write("keep.ini", "Old=\"1\"\r\n");
  CIniFile store;
  store.AddString("New", std::string(4096, 'x'));

  // The disk "fills up" after 64 bytes: the write fails part way.
  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 64;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that Save can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = store.Save(PathOf("keep.ini"));
  // Lifted before the checks, because the limit would also hit anything the test run itself writes
  // to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Read("keep.ini"), "Old=\"1\"\r\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"keep.ini"});

  // Targets that can never be written report failure and create nothing.
  std::filesystem::create_directory(PathOf("dir"));
  EXPECT_FALSE(store.Save(PathOf("no/such/folder.ini")));
  EXPECT_FALSE(store.Save(PathOf("dir")));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("dir")));

  // With room again, the same save replaces the file whole.
  ASSERT_TRUE(store.Save(PathOf("keep.ini")));
  EXPECT_EQ(Read("keep.ini"), "New=\"" + std::string(4096, 'x') + "\"\r\n");
}

// Numbers are read and written the same whatever the process's locale: a
// window started under a decimal-comma locale sets it for the whole process.
TEST_F(IniFile, NumbersDoNotDependOnTheLocale) {
  // Copied, because a later setlocale may overwrite the string it returned.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  struct Case {
    std::string value;
    std::int32_t expected;
  };
  // The literal is split after \xA0 because a hex escape takes in the hex digits that follow, here
  // the 7. The two bytes are a no-break space in UTF-8, which is not skipped like a blank, so the
  // result is 0.
  const Case cases[] = {{"1.234", 1}, {"1,234", 1}, {"-1.234,5", -1}, {"  42", 42},
                        {"\xC2\xA0" "7", 0}, {"2147483648", INT32_MAX}, {"-77", -77}};
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) {
      // GTEST_SKIP leaves the test at once, and the round before may have set C, so the locale is
      // restored first.
      std::setlocale(LC_ALL, before.c_str());
      GTEST_SKIP() << locale << " is not available on this machine (scripts/test.sh generates de_DE.UTF-8)";
    }
    SCOPED_TRACE(locale);
    for (const Case& c : cases) {
      CIniFile store;
      store.AddString("n", c.value);
      EXPECT_EQ(store.GetInt("n", 9), c.expected) << c.value;
    }
    CIniFile written;
    written.AddInt("Big", -1234567);
    written.AddInt("Max", INT32_MAX);
    EXPECT_EQ(written.Text(), "Big=\"-1234567\"\r\nMax=\"2147483647\"\r\n");
    EXPECT_EQ(written.GetInt("Big", 0), -1234567);
  }
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
