// SPDX-License-Identifier: MIT
// Any bytes as a configuration file, looked up with keys taken from the input
// and the system's own keys. Every lookup is compared with a plain reference
// search, and a store rebuilt from the values found must save and load back
// byte for byte.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "storage/inifile.h"

namespace {

using fuzzing::Fail;

// The reference: the text up to its first zero byte, searched position by
// position for key=" and the next double quote behind it.
struct Reference {
  std::string text;
  std::size_t position = 0;

  bool Find(const std::string& key, std::size_t start, std::string& value) {
    const std::string marker = key + "=\"";
    for (std::size_t at = start; at + marker.size() <= text.size(); ++at) {
      if (text.compare(at, marker.size(), marker) != 0) continue;
      const std::size_t begin = at + marker.size();
      for (std::size_t end = begin; end < text.size(); ++end) {
        if (text[end] != '"') continue;
        value = text.substr(begin, end - begin);
        position = end + 1;
        return true;
      }
      return false;  // no closing quote behind the first marker: missing
    }
    return false;
  }

  std::string Next(const std::string& key) {
    std::string value;
    return Find(key, position, value) ? value : std::string();
  }
  std::string First(const std::string& key) {
    std::string value;
    return Find(key, 0, value) ? value : std::string();
  }
};

// Decimal conversion written out digit by digit, saturating at 32 bits.
std::int32_t ReferenceInt(const std::string& v) {
  std::size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || (v[i] >= '\t' && v[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  long long magnitude = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (v[i] - '0');
    if (magnitude > 1LL << 32) magnitude = 1LL << 32;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

const char* const kSystemKeys[] = {
    "Recent", "LanguageName", "LanguageFile", "DefautltLanguage", "WinRectTop", "Top",
    "AlwaysClearSolution", "ProgramRuns", "ApplicationStorage", "FrmMain.VQLERROR02", "",
};

std::string NoQuotes(std::string s) {
  for (char& c : s)
    if (c == '"' || c == 0) c = '_';
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: a count of keys, each key as a length byte and its bytes, then the file.
  std::vector<std::string> keys;
  std::size_t i = 0;
  if (size > 0) {
    const int count = data[i++] % 6;
    for (int k = 0; k < count && i < size; ++k) {
      const std::size_t n = data[i++] % 24;
      const std::size_t take = n < size - i ? n : size - i;
      keys.emplace_back(reinterpret_cast<const char*>(data + i), take);
      i += take;
    }
  }
  for (const char* key : kSystemKeys) keys.emplace_back(key);

  const std::string path = fuzzing::WriteScratch("input.ini", data + i, size - i);
  storage::CIniFile store;
  const bool loaded = store.Load(path);
  if (loaded != (size > i)) Fail("Load must succeed exactly for a non-empty file");

  Reference ref;
  ref.text.assign(reinterpret_cast<const char*>(data + i), size - i);
  ref.text.resize(ref.text.find('\0') == std::string::npos ? ref.text.size() : ref.text.find('\0'));
  if (store.Text() != ref.text) Fail("the text must be the file up to its first zero byte");

  // First lookups, with defaults that show whether the value was found.
  for (const std::string& key : keys) {
    const std::string want = ref.First(key);
    if (store.GetString(key, "\x01") != (want.empty() ? "\x01" : want)) Fail("GetString differs");
    const std::int32_t wantInt = want.empty() ? -77 : ReferenceInt(want);
    if (store.GetInt(key, -77) != wantInt) Fail("GetInt differs");
    const bool wantBool = want.empty() ? true : ReferenceInt(want) == 1;
    if (store.GetBool(key, true) != wantBool) Fail("GetBool differs");
  }

  // Lists: the store's search position follows every found value, whichever
  // key found it, so two keys read in turn continue behind each other.
  for (std::size_t a = 0; a < keys.size(); ++a) {
    const std::string& k1 = keys[a];
    const std::string& k2 = keys[(a + 1) % keys.size()];
    ref.First(k1);
    store.GetString(k1, "");
    for (int round = 0; round < 64; ++round) {
      const std::string& key = round % 2 ? k2 : k1;
      const std::string got = store.FindNext(key);
      if (got != ref.Next(key)) Fail("FindNext differs");
      if (got.empty() && round % 2 == 0) break;
    }
  }
  store.Clear();
  if (!store.Text().empty() || !store.FindNext(keys[0]).empty()) Fail("Clear must empty the store");

  // Rebuild: every key with a value cut from the file, saved and loaded again.
  storage::CIniFile built;
  std::string firstValue;
  std::size_t from = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::size_t n = k + 1 < ref.text.size() - from ? k + 1 : ref.text.size() - from;
    const std::string key = NoQuotes(keys[k]);
    const std::string piece = ref.text.substr(from, n);
    switch (k % 3) {
      case 0: built.AddString(key, NoQuotes(piece)); break;
      case 1: built.AddInt(key, ReferenceInt(piece)); break;
      default: built.AddBool(key, n % 2 == 1); break;
    }
    if (k == 0) firstValue = NoQuotes(piece);
    from += n;
  }
  const std::string saved = fuzzing::ScratchFolder() + "saved.ini";
  if (!built.Save(saved)) Fail("Save into the scratch folder failed");
  storage::CIniFile reread;
  if (!reread.Load(saved) || reread.Text() != built.Text()) Fail("a saved text must load back unchanged");
  // The first entry's marker starts the text and its value holds no quote,
  // so whatever the key, the value reads back exactly.
  if (reread.GetString(NoQuotes(keys[0]), "\x01") != (firstValue.empty() ? "\x01" : firstValue))
    Fail("the first value of a rebuilt text must read back");
  Reference check{reread.Text()};
  for (const std::string& key : keys) {
    const std::string want = check.First(NoQuotes(key));
    if (reread.GetString(NoQuotes(key), "\x01") != (want.empty() ? "\x01" : want))
      Fail("GetString differs on a rebuilt text");
  }
  return 0;
}
