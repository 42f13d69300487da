// SPDX-License-Identifier: MIT
// The output pane: a read-only, fixed-pitch text that colours function names and numbers.
#include "window/syn_script_edit.h"

#include <QClipboard>
#include <QMimeData>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "window/text_bytes.h"

namespace window {

namespace {

// Shown units of the bytes [0, upto) of a piece: a CR LF pair, a lone CR and a
// lone LF are one paragraph break each; in UTF-8 every character counts its
// UTF-16 units; in Latin-1 every byte is one character.
int DisplayUnits(const char* p, std::size_t upto, bool utf8) {
  int units = 0;
  for (std::size_t i = 0; i < upto; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c == '\n' && i > 0 && p[i - 1] == '\r') continue;  // the LF of a CR LF
    if (utf8 && (c & 0xC0) == 0x80) continue;               // a continuation byte
    units += (utf8 && c >= 0xF0) ? 2 : 1;                   // beyond the BMP: two units
  }
  return units;
}

// The shown text of a run of bytes: decoded, every line break one '\n'.
QString ShownText(const char* p, std::size_t n, bool utf8) {
  QString s = utf8 ? QString::fromUtf8(p, static_cast<qsizetype>(n))
                   : QString::fromLatin1(p, static_cast<qsizetype>(n));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Writes the bytes [seg start, end) of a segment into the document at the
// cursor, each run with the format of the token that covers it or the plain
// format. `ti` walks the tokens (byte offsets in the whole text) in order.
template <typename FormatFn>
void EmitRuns(const std::string& text, std::size_t from, std::size_t end, bool utf8,
              const std::vector<Token>& tokens, std::size_t& ti, QTextCursor& cursor,
              const QTextCharFormat& plain, FormatFn formatOf) {
  std::size_t pos = from;
  while (pos < end) {
    while (ti < tokens.size() && tokens[ti].begin + tokens[ti].length <= pos) ++ti;
    std::size_t runEnd;
    QTextCharFormat format;
    if (ti < tokens.size() && tokens[ti].begin <= pos) {
      runEnd = std::min(tokens[ti].begin + tokens[ti].length, end);
      format = formatOf(tokens[ti].kind);
    } else {
      runEnd = ti < tokens.size() ? std::min(tokens[ti].begin, end) : end;
      format = plain;
    }
    cursor.insertText(ShownText(text.data() + pos, runEnd - pos, utf8), format);
    pos = runEnd;
  }
}

}  // namespace

bool IsFixedPitch(const QFont& font) {
  // Font files do not always declare their pitch, so the widths decide.
  const QFontMetricsF fm(font);
  const qreal w = fm.horizontalAdvance(QLatin1Char('W'));
  for (QChar c : QStringLiteral("il.m0 "))
    if (fm.horizontalAdvance(c) != w) return false;
  return w > 0;
}

CSynScriptEdit::CSynScriptEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The pane is a log that only grows or is cleared: nothing to undo.
  document()->setUndoRedoEnabled(false);
  m_Rules.stringQuotes.assign(1, '"');
  m_Segments.push_back({0, 0, true});
}

void CSynScriptEdit::InitFormat() {
  // When the face is missing, the font matcher's substitute is kept if its
  // letters are all of one width, else the desktop's fixed-pitch face is taken.
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!IsFixedPitch(font)) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
  }
  setFont(font);
  document()->setDefaultFont(font);
  // A tab stop every 0.2 inch.
  setTabStopDistance(logicalDpiX() * 0.2);
  ColourAll();
}

// The pane takes the rules every front end scans the solution text by.
void ConfigureSolutionPane(CSynScriptEdit& pane) {
  pane.InitFormat();
  const ScanRules rules = SolutionPaneRules();
  pane.SetKeywords(rules.keywords);
  pane.SetStringQuotes(rules.stringQuotes);
  pane.SetCommentMarks(rules.commentOpen, rules.commentClose);
}

void CSynScriptEdit::SetKeywords(const std::string& keywords) {
  m_Rules.keywords += keywords;
  m_Rules.Fold();
}

void CSynScriptEdit::SetStringQuotes(const std::string& quotes) { m_Rules.stringQuotes = quotes; }

void CSynScriptEdit::SetCommentMarks(const std::string& open, const std::string& close) {
  m_Rules.commentOpen = open;
  m_Rules.commentClose = close;
}

void CSynScriptEdit::SetCaseSensitive(bool on) {
  m_Rules.caseSensitive = on;
  m_Rules.Fold();
}

void CSynScriptEdit::SetFixCase(bool on) { m_bFixCase = on; }
void CSynScriptEdit::SetColouring(bool on) { m_bColouring = on; }

CSynScriptEdit::Style CSynScriptEdit::StyleOf(TokenKind kind) const {
  switch (kind) {
    case TokenKind::Comment: return m_Comment;
    case TokenKind::String: return m_String;
    case TokenKind::Number: return m_Number;
    case TokenKind::Keyword: return m_Keyword;
  }
  return m_Comment;
}

QTextCharFormat CSynScriptEdit::FormatOf(TokenKind kind) const {
  const Style style = StyleOf(kind);
  QTextCharFormat format;
  format.setForeground(style.colour);
  format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  return format;
}

namespace {

QTextCharFormat PlainFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(0, 0, 0));
  format.setFontWeight(QFont::Normal);
  return format;
}

}  // namespace

std::size_t CSynScriptEdit::SegmentEnd(const Segment& s) const {
  const std::size_t i = static_cast<std::size_t>(&s - m_Segments.data());
  return i + 1 < m_Segments.size() ? m_Segments[i + 1].byteStart : m_acText.size();
}

void CSynScriptEdit::SetText(const std::string& bytes) {
  m_acText = bytes;
  m_Segments.assign(1, Segment{0, 0, IsValidUtf8(bytes.data(), bytes.size())});
  ColourAll();
}

void CSynScriptEdit::ColourAll() {
  std::vector<Token> tokens;
  m_ScanEnd = ScanState{};
  if (m_bColouring) {
    ScanText(m_acText.data(), m_acText.size(), m_Rules, m_ScanEnd, tokens);
    if (m_bFixCase) frontend::FixKeywordCase(m_acText, tokens, m_Rules);
  }
  document()->clear();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  const QTextCharFormat plain = PlainFormat();
  std::size_t ti = 0;
  for (Segment& seg : m_Segments) {
    seg.displayStart = cursor.position();
    EmitRuns(m_acText, seg.byteStart, SegmentEnd(seg), seg.utf8, tokens, ti, cursor, plain,
             [this](TokenKind k) { return FormatOf(k); });
  }
  cursor.endEditBlock();
  m_nDisplayLength = cursor.position();
}

void CSynScriptEdit::AppendText(const std::string& bytes) {
  if (bytes.empty()) return;
  const std::size_t start = m_acText.size();
  m_acText += bytes;
  const bool utf8 = IsValidUtf8(bytes.data(), bytes.size());
  if (start == 0) {
    // An empty pane: the piece is the whole text.
    m_Segments.assign(1, Segment{0, 0, utf8});
    ColourAll();
    return;
  }
  m_Segments.push_back({start, m_nDisplayLength, utf8});
  // A number or a word of the old text could run on into bytes that do not
  // begin with a line break, and a mark of two bytes could straddle the
  // joint; then the whole text is coloured again. Otherwise the scan goes on
  // from the state the old text left: an open comment or string continues,
  // and nothing before the joint can change.
  const bool joint = bytes[0] == '\r' || bytes[0] == '\n';
  if (!joint || m_Rules.commentOpen.size() > 1 || m_Rules.commentClose.size() > 1) {
    ColourAll();
    return;
  }
  std::vector<Token> tokens;
  if (m_bColouring) {
    ScanText(m_acText.data() + start, bytes.size(), m_Rules, m_ScanEnd, tokens);
    if (m_bFixCase) frontend::FixKeywordCase(m_acText, tokens, m_Rules, start);
    for (Token& t : tokens) t.begin += start;
  }
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  std::size_t ti = 0;
  EmitRuns(m_acText, start, m_acText.size(), utf8, tokens, ti, cursor, PlainFormat(),
           [this](TokenKind k) { return FormatOf(k); });
  cursor.endEditBlock();
  m_nDisplayLength = cursor.position();
}

const CSynScriptEdit::Segment& CSynScriptEdit::SegmentOfByte(std::size_t byte) const {
  auto it = std::upper_bound(m_Segments.begin(), m_Segments.end(), byte,
                             [](std::size_t b, const Segment& s) { return b < s.byteStart; });
  return *(it == m_Segments.begin() ? it : it - 1);
}

const CSynScriptEdit::Segment& CSynScriptEdit::SegmentOfDisplay(int display) const {
  auto it = std::upper_bound(m_Segments.begin(), m_Segments.end(), display,
                             [](int d, const Segment& s) { return d < s.displayStart; });
  return *(it == m_Segments.begin() ? it : it - 1);
}

int CSynScriptEdit::DisplayPosition(std::size_t byte) const {
  byte = std::min(byte, m_acText.size());
  const Segment& seg = SegmentOfByte(byte);
  return seg.displayStart + DisplayUnits(m_acText.data() + seg.byteStart, byte - seg.byteStart, seg.utf8);
}

std::size_t CSynScriptEdit::BytePosition(int display) const {
  display = std::clamp(display, 0, m_nDisplayLength);
  const Segment& seg = SegmentOfDisplay(display);
  const std::size_t end = SegmentEnd(seg);
  std::size_t b = seg.byteStart;
  int d = seg.displayStart;
  const char* p = m_acText.data();
  while (b < end && d < display) {
    // Step over one shown unit: a line break, a character, or a byte.
    const auto c = static_cast<unsigned char>(p[b]);
    if (c == '\r' && b + 1 < end && p[b + 1] == '\n') {
      b += 2;
    } else if (seg.utf8 && c >= 0xC0) {
      const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      b = std::min(end, b + len);
      if (len == 4) ++d;
    } else {
      ++b;
    }
    ++d;
  }
  return b;
}

void CSynScriptEdit::SetSel(std::size_t start, std::size_t end) {
  QTextCursor cursor(document());
  cursor.setPosition(DisplayPosition(start));
  cursor.setPosition(DisplayPosition(end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);  // which scrolls the caret into view as well
}

void CSynScriptEdit::GetSel(std::size_t& start, std::size_t& end) const {
  const QTextCursor cursor = textCursor();
  start = BytePosition(cursor.selectionStart());
  end = BytePosition(cursor.selectionEnd());
}

std::string CSynScriptEdit::SelectedText() const {
  std::size_t start = 0, end = 0;
  GetSel(start, end);
  return m_acText.substr(start, end - start);
}

QString CSynScriptEdit::ClipboardText() const {
  std::size_t start = 0, end = 0;
  GetSel(start, end);
  // Decoded piece by piece, each in its own encoding.
  QString text;
  std::size_t pos = start;
  while (pos < end) {
    const Segment& seg = SegmentOfByte(pos);
    const std::size_t stop = std::min(end, SegmentEnd(seg));
    const char* p = m_acText.data() + pos;
    const auto n = static_cast<qsizetype>(stop - pos);
    text += seg.utf8 ? QString::fromUtf8(p, n) : QString::fromLatin1(p, n);
    pos = stop;
  }
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return text;
}

void CSynScriptEdit::CopySelection() {
  if (!textCursor().hasSelection()) return;
  QGuiApplication::clipboard()->setText(ClipboardText());
}

QMimeData* CSynScriptEdit::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(ClipboardText());
  return mime;
}

bool CSynScriptEdit::focusNextPrevChild(bool next) {
  // The pane takes Tab for itself: the focus stays. Shift+Tab leaves backwards.
  return next ? false : QPlainTextEdit::focusNextPrevChild(false);
}

void CSynScriptEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
    // Ctrl+Tab, and Ctrl+Shift+Tab backwards, take the focus out of the pane.
    QPlainTextEdit::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
  } else if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Escape &&
             e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
    QPlainTextEdit::keyPressEvent(e);
  }
  // The pane wants every key: Escape does not end the dialog and Enter does
  // not press the default button while the focus is here.
  e->accept();
}

}  // namespace window
