// SPDX-License-Identifier: MIT
// The output pane's token scanner: comments, strings, numbers and keywords of a byte text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

enum class TokenKind : std::uint8_t { Comment, String, Number, Keyword };

struct Token {
  TokenKind kind;
  std::size_t begin;   // byte offset in the scanned text
  std::size_t length;  // bytes
  // Keywords only: offset of the keyword's own spelling in ScanRules::keywords.
  std::size_t spelling = 0;
};

struct ScanRules {
  std::string commentOpen, commentClose;  // empty open mark: no comments
  std::string stringQuotes;               // each byte opens and closes a string
  std::string keywords;                   // " cos sin ... " (blank before and after each)
  std::string foldedKeywords;             // the same in lower case unless case-sensitive
  bool caseSensitive = false;

  // Recomputes foldedKeywords from keywords.
  void Fold();
};

// What a scan leaves open at the end of its text, so that a text appended
// later can be scanned on its own with exactly the tokens a scan of the whole
// would give it. A number or a word never runs across the end: the pane only
// scans an appended text on its own when it begins with a line break.
struct ScanState {
  enum class Open : std::uint8_t { None, Comment, String } open = Open::None;
  char quote = 0;     // the quote of an open string
  char lastByte = 0;  // the byte before the text (a backslash escapes a quote)
};

// The solution pane's marks: the engine's sixteen function names as keywords,
// no string tokens, comments from "[" to "]". Every front end that shows
// solution blocks colours them by these.
inline constexpr char kSolutionKeywords[] = " cos sin tan exp sqr log lgt asn acs atn hsn hcs htn ahs ahc aht ";
inline constexpr char kSolutionCommentOpen[] = "[";
inline constexpr char kSolutionCommentClose[] = "]";

// The rules of the solution pane, folded.
ScanRules SolutionPaneRules();

// How the solution pane shows a kind of token, in the window and in the page.
struct PaneStyle {
  TokenKind kind;
  unsigned char red, green, blue;
  bool bold;
};

// Function names bold navy, numbers bold dark cyan; comments and the rest plain.
inline constexpr PaneStyle kPaneStyles[] = {
    {TokenKind::Comment, 0, 0, 0, false},
    {TokenKind::String, 0, 0, 0, false},
    {TokenKind::Number, 0, 100, 100, true},
    {TokenKind::Keyword, 0, 0, 128, true},
};

constexpr PaneStyle PaneStyleOf(TokenKind kind) {
  for (const PaneStyle& s : kPaneStyles)
    if (s.kind == kind) return s;
  return kPaneStyles[0];
}

// Puts each keyword among `tokens` (offsets counted from `offset` in text) in
// the keyword list's spelling: a function name typed in other letter case is
// shown as the list writes it. Nothing when the rules are case-sensitive.
void FixKeywordCase(std::string& text, const std::vector<Token>& tokens, const ScanRules& rules,
                    std::size_t offset = 0);

// Offset of " word " (folded unless case-sensitive) in the folded keyword
// list, or -1.
long FindKeyword(const ScanRules& rules, const char* word, std::size_t length);

// Scans text[0, n) and appends its tokens in order. A comment or string left
// open by the state continues from offset 0. An unclosed comment or string
// runs to the end of the text and stays open in the state.
void ScanText(const char* text, std::size_t n, const ScanRules& rules, ScanState& state,
              std::vector<Token>& tokens);

}  // namespace frontend
