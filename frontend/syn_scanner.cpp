// SPDX-License-Identifier: MIT
// The output pane's token scanner: comments, strings, numbers and keywords of a byte text.
#include "frontend/syn_scanner.h"

#include <cstring>

namespace frontend {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordByte(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWith(const char* text, std::size_t n, std::size_t p, const std::string& mark) {
  return !mark.empty() && n - p >= mark.size() && std::memcmp(text + p, mark.data(), mark.size()) == 0;
}

// Where a decimal conversion of the text at p stops: digits, a point and more
// digits, then an exponent only when at least one digit follows its sign.
// The conversion is written out rather than delegated to strtod, whose
// hexadecimal forms and locale-dependent point would change the tokens.
std::size_t NumberEnd(const char* text, std::size_t n, std::size_t p) {
  while (p < n && IsDigit(text[p])) ++p;
  if (p < n && text[p] == '.') {
    ++p;
    while (p < n && IsDigit(text[p])) ++p;
  }
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < n && (text[q] == '+' || text[q] == '-')) ++q;
    if (q < n && IsDigit(text[q])) {
      while (q < n && IsDigit(text[q])) ++q;
      p = q;
    }
  }
  return p;
}

// Moves p on to the end of the comment that is open at p: behind the close
// mark, or to the end of the text when there is none (the comment stays open).
std::size_t CommentEnd(const char* text, std::size_t n, std::size_t p, const ScanRules& rules,
                       ScanState& state) {
  while (p < n && !StartsWith(text, n, p, rules.commentClose)) ++p;
  if (p < n) {
    state.open = ScanState::Open::None;
    return p + rules.commentClose.size();
  }
  state.open = ScanState::Open::Comment;
  return n;
}

// The same for a string: the same quote byte not preceded by a backslash.
std::size_t StringEnd(const char* text, std::size_t n, std::size_t p, char before,
                      ScanState& state) {
  for (; p < n; before = text[p], ++p) {
    if (text[p] == state.quote && before != '\\') {
      state.open = ScanState::Open::None;
      return p + 1;
    }
  }
  state.open = ScanState::Open::String;
  return n;
}

}  // namespace

void ScanRules::Fold() {
  foldedKeywords = keywords;
  if (!caseSensitive)
    for (char& c : foldedKeywords) c = Lower(c);
}

long FindKeyword(const ScanRules& rules, const char* word, std::size_t length) {
  std::string probe;
  probe.reserve(length + 2);
  probe.push_back(' ');
  for (std::size_t i = 0; i < length; ++i) probe.push_back(rules.caseSensitive ? word[i] : Lower(word[i]));
  probe.push_back(' ');
  const std::size_t at = rules.foldedKeywords.find(probe);
  return at == std::string::npos ? -1 : static_cast<long>(at);
}

void ScanText(const char* text, std::size_t n, const ScanRules& rules, ScanState& state,
              std::vector<Token>& tokens) {
  std::size_t p = 0;
  if (n == 0) return;
  // A comment or string left open by the text before continues here.
  if (state.open == ScanState::Open::Comment) {
    p = CommentEnd(text, n, 0, rules, state);
    tokens.push_back({TokenKind::Comment, 0, p});
  } else if (state.open == ScanState::Open::String) {
    p = StringEnd(text, n, 0, state.lastByte, state);
    tokens.push_back({TokenKind::String, 0, p});
  }
  while (p < n) {
    const std::size_t t = p;
    const char c = text[p];
    if (StartsWith(text, n, p, rules.commentOpen)) {
      // The close mark is looked for from the byte after the open mark's first.
      p = CommentEnd(text, n, p + 1, rules, state);
      tokens.push_back({TokenKind::Comment, t, p - t});
    } else if (c != 0 && rules.stringQuotes.find(c) != std::string::npos) {
      state.quote = c;
      p = StringEnd(text, n, p + 1, c, state);
      tokens.push_back({TokenKind::String, t, p - t});
    } else if (IsDigit(c)) {
      p = NumberEnd(text, n, p);
      tokens.push_back({TokenKind::Number, t, p - t});
    } else if (IsLetter(c) || c == '_') {
      while (p < n && IsWordByte(text[p])) ++p;
      const long k = FindKeyword(rules, text + t, p - t);
      if (k >= 0) tokens.push_back({TokenKind::Keyword, t, p - t, static_cast<std::size_t>(k) + 1});
    } else {
      ++p;
    }
  }
  state.lastByte = text[n - 1];
}

void FixKeywordCase(std::string& text, const std::vector<Token>& tokens, const ScanRules& rules, std::size_t offset) {
  if (rules.caseSensitive) return;
  for (const Token& t : tokens)
    if (t.kind == TokenKind::Keyword) text.replace(offset + t.begin, t.length, rules.keywords, t.spelling, t.length);
}

ScanRules SolutionPaneRules() {
  ScanRules rules;
  rules.keywords = kSolutionKeywords;
  rules.commentOpen = kSolutionCommentOpen;
  rules.commentClose = kSolutionCommentClose;
  rules.Fold();
  return rules;
}

}  // namespace frontend
