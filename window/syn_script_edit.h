// SPDX-License-Identifier: MIT
// The output pane: a read-only, fixed-pitch text that colours function names and numbers.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/syn_scanner.h"

namespace window {

// The shared front-end pieces this part of the window is built on.
using frontend::ScanRules;
using frontend::ScanState;
using frontend::Token;
using frontend::TokenKind;
using frontend::ScanText;
using frontend::SolutionPaneRules;


// Whether every character of the font has one width.
bool IsFixedPitch(const QFont& font);

// The pane's text is the program's own byte text with CR LF line breaks: the
// Solve command builds it, Save result writes it, and lengths and selections
// count its bytes. The widget only shows it: every line break is one paragraph
// break there, and a piece of text is shown as UTF-8 when it is valid UTF-8,
// else as Latin-1. Positions are mapped between the two where needed.
class CSynScriptEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  struct Style {
    QColor colour;
    bool bold;
  };

  explicit CSynScriptEdit(QWidget* parent = nullptr);

  // Tab stops every 0.2 inch, the face "Courier New" at 10 points (another
  // fixed-pitch face when that one is missing), plain black text.
  void InitFormat();
  // Appends to the keyword list (" sin cos ... ") and refolds it.
  void SetKeywords(const std::string& keywords);
  void SetStringQuotes(const std::string& quotes);
  void SetCommentMarks(const std::string& open, const std::string& close);
  void SetCaseSensitive(bool on);
  void SetFixCase(bool on);
  void SetColouring(bool on);

  const ScanRules& Rules() const { return m_Rules; }
  Style StyleOf(TokenKind kind) const;

  // The text, in bytes.
  const std::string& Text() const { return m_acText; }
  std::size_t TextLength() const { return m_acText.size(); }

  // Replaces the whole text and colours it whole.
  void SetText(const std::string& bytes);
  // Appends bytes. The shown text and its colours are exactly those SetText
  // of the old text plus the bytes would give, at a cost that does not grow
  // with the old text when the bytes begin with a line break (a solution
  // piece always does); any other text is coloured whole.
  void AppendText(const std::string& bytes);
  void ClearText() { SetText(std::string()); }
  // Colours the whole text again.
  void ColourAll();

  // Selection in byte positions; an end beyond the text means its end, and a
  // position inside a line break or a multi-byte character means the shown
  // position behind it.
  void SetSel(std::size_t start, std::size_t end);
  void GetSel(std::size_t& start, std::size_t& end) const;
  std::string SelectedText() const;
  // The selected text as the clipboard gets it: decoded as it is shown, each
  // CR LF a line feed, as text on this desktop has its line breaks. The pane's
  // own text keeps CR LF.
  QString ClipboardText() const;
  // Puts ClipboardText on the clipboard (Edit > Copy and Ctrl+C); the context
  // menu's Copy and a drag take the same text.
  void CopySelection();

  // Position in the shown document of a byte position, and back.
  int DisplayPosition(std::size_t byte) const;
  std::size_t BytePosition(int display) const;

 protected:
  bool focusNextPrevChild(bool next) override;
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // One appended piece of text with the encoding it is shown in.
  struct Segment {
    std::size_t byteStart;
    int displayStart;
    bool utf8;
  };

  void AppendSegment(std::size_t byteStart);
  const Segment& SegmentOfByte(std::size_t byte) const;
  const Segment& SegmentOfDisplay(int display) const;
  std::size_t SegmentEnd(const Segment& s) const;
  QTextCharFormat FormatOf(TokenKind kind) const;

  ScanRules m_Rules;
  bool m_bFixCase = true;
  bool m_bColouring = true;
  // The shared pane styles, until the program sets others.
  static Style Shared(TokenKind kind) {
    const frontend::PaneStyle s = frontend::PaneStyleOf(kind);
    return {QColor(s.red, s.green, s.blue), s.bold};
  }
  Style m_Comment = Shared(TokenKind::Comment);
  Style m_Number = Shared(TokenKind::Number);
  Style m_String = Shared(TokenKind::String);
  Style m_Keyword = Shared(TokenKind::Keyword);

  std::string m_acText;
  std::vector<Segment> m_Segments;
  int m_nDisplayLength = 0;
  ScanState m_ScanEnd;  // what the scan of the whole text left open
};

// Sets `pane` up as the main window's solution pane: InitFormat, the engine's
// sixteen function names as keywords, no string tokens, comments from "[" to "]".
void ConfigureSolutionPane(CSynScriptEdit& pane);

}  // namespace window
