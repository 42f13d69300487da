// SPDX-License-Identifier: MIT
// The page's way into the engine, the solution block, the catalogue, the keypad table and the
// pane's scanner: plain C functions over fixed buffers, called from calvora.js.
//
// Texts cross as bytes. The page writes the equation field into the buffer of
// calvora_field() and reads every answer as a zero-terminated byte text (or, for the pane, a
// length and a token list), decoding it itself as the window does: UTF-8 when valid, else
// one character per byte.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/solution_text.h"
#include "storage/catalogue.h"
#include "engine/explain.h"
#include "frontend/all_solutions.h"
#include "frontend/error_mark.h"
#include "frontend/identifiers.h"
#include "frontend/input_history.h"
#include "frontend/keypad_rules.h"
#include "frontend/keypad_table.h"
#include "frontend/page_texts.h"
#include "frontend/plot.h"
#include "frontend/reason_lines.h"
#include "frontend/speech_texts.h"
#include "frontend/syn_scanner.h"

namespace {

// The language list and its files are embedded in the module under this folder.
constexpr const char kProgramFolder[] = "/calvora/";

// Which table of the page a catalogue text goes to (calvora_text's `kind`).
// A popup caption is known by its position in the File popup (Recent 7, Language 8).
enum PageText { kCaption = 0, kTooltip = 1, kMenu = 2, kFilePopup = 3 };

// The page's half of a catalogue target: captions, tooltips and menu texts by
// identifier for the page to show, the solution format and the engine's
// messages for the solve.
class CPageTexts : public storage::CCatalogueTarget {
 public:
  explicit CPageTexts(engine::CEquationEngine& engine) : m_Engine(engine), m_Speech(frontend::DefaultSpeechTexts()) {
    for (std::size_t i = 0; i < frontend::kPageTextCount; ++i) m_Page[i] = frontend::kPageTexts[i].defaultText;
    for (int i = 0; i < engine::kReasonTextCount; ++i) m_ReasonWords.text[i] = engine::kReasonTexts[i].defaultText;
  }

  void SetMenuCommandText(int command, const std::string& text) override { m_Texts[{kMenu, command}] = text; }
  void SetPopupCaption(int bar, int sub, const std::string& text) override {
    if (bar == 0 && sub >= 0) m_Texts[{kFilePopup, sub}] = text;
  }
  void SetControlCaption(int control, const std::string& text) override { m_Texts[{kCaption, control}] = text; }
  void SetTooltip(int control, const std::string& text) override { m_Texts[{kTooltip, control}] = text; }
  void SetDialogString(storage::DialogString which, const std::string& text) override {
    if (which == storage::DialogString::Solution) m_Solution = text;
  }
  void SetEngineMessage(int slot, const std::string& text) override { m_Engine.SetMessage(slot, text.c_str()); }
  // The lines under the engine's lines (the check, the numerical solution)
  // in the language, as the window and the command line show them.
  void ApplyExtraTexts(storage::CIniFile& language) override {
    for (int i = 0; i < frontend::kCheckTextCount; ++i) {
      const frontend::CheckTextEntry& e = frontend::kCheckTexts[i];
      m_Check[static_cast<std::size_t>(i)] = storage::LookupFormat(language, e.key, e.defaultText);
      m_CheckWords.text[i] = m_Check[static_cast<std::size_t>(i)].c_str();
    }
    // The reasons of "Show reasons", as calvora-cli --explain words them.
    for (int i = 0; i < engine::kReasonTextCount; ++i) {
      const engine::ReasonTextEntry& e = engine::kReasonTexts[i];
      m_Reasons[static_cast<std::size_t>(i)] = storage::LookupFormat(language, e.key, e.defaultText);
      m_ReasonWords.text[i] = m_Reasons[static_cast<std::size_t>(i)].c_str();
    }
    m_Speech = frontend::LookupSpeechTexts(language);
    for (std::size_t i = 0; i < frontend::kPageTextCount; ++i)
      m_Page[i] = storage::LookupText(language, frontend::kPageTexts[i].key, frontend::kPageTexts[i].defaultText);
  }

  const std::string& SolutionFormat() const { return m_Solution; }
  const frontend::CheckWords& CheckWords() const { return m_CheckWords; }
  const engine::ReasonWords& ReasonWords() const { return m_ReasonWords; }
  // What assistive tools say for a control: its name or its description, "" for none.
  const char* Speech(int control, frontend::SpeechRole role) const {
    for (std::size_t i = 0; i < frontend::kSpeechTextCount; ++i)
      if (frontend::kSpeechTexts[i].control == control && frontend::kSpeechTexts[i].role == role)
        return m_Speech[i].c_str();
    return "";
  }
  const char* Text(int kind, int id) const {
    const auto it = m_Texts.find({kind, id});
    return it == m_Texts.end() ? "" : it->second.c_str();
  }

 private:
  engine::CEquationEngine& m_Engine;
  std::map<std::pair<int, int>, std::string> m_Texts;
  std::string m_Solution = frontend::kDefaultSolutionFormat;
  std::array<std::string, frontend::kCheckTextCount> m_Check;
  frontend::CheckWords m_CheckWords;
  std::array<std::string, engine::kReasonTextCount> m_Reasons;
  engine::ReasonWords m_ReasonWords;
  frontend::SpeechTexts m_Speech;
  std::array<std::string, frontend::kPageTextCount> m_Page;

 public:
  // The page's own texts, one a line: its name, a tab and the text.
  std::string PageTexts() const {
    std::string out;
    for (std::size_t i = 0; i < frontend::kPageTextCount; ++i)
      out += std::string(frontend::kPageTexts[i].name) + "\t" + m_Page[i] + "\n";
    return out;
  }
};

// One pane token as the page reads it: kind, byte offset in the piece, length.
struct PageToken {
  int kind;
  int begin;
  int length;
};

struct Page {
  engine::CEquationEngine engine;
  frontend::SolutionBuffers buffers;
  CPageTexts texts{engine};
  storage::LanguageState language;
  std::vector<std::string> languages;
  frontend::ScanRules rules;          // the window's solution pane's
  frontend::ScanState scan;           // what the pane's text so far leaves open
  char field[frontend::kEquationRoom];
  std::string piece;                // the text the last Solve appended to the pane
  std::vector<PageToken> tokens;    // its tokens
  std::string keypad;
  int code = 0;                     // what the last solve returned
  frontend::CInputHistory<std::u16string> history;  // the equations solved in this visit
  frontend::CAllSolutions all;      // every solution of the last solve, when asked for
  bool allFound = false;            // whether `all` holds the last solve's
  std::string picture;              // the last picture, as SVG
};

Page& ThePage() {
  static Page* page = [] {
    auto* p = new Page;
    p->rules = frontend::SolutionPaneRules();
    p->engine.SetRecording(true);  // the reasons are at hand whenever "Show reasons" is on
    std::memset(p->field, 0, sizeof p->field);
    return p;
  }();
  return *page;
}

// The language names of the list, in its order, each once, as the window's
// language menu offers them.
std::vector<std::string> ListLanguages() {
  std::vector<std::string> names;
  storage::LanguageList list;
  storage::ReadLanguageList(kProgramFolder, list);
  for (const storage::LanguageList::Language& language : list.languages) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == language.name;
    if (!seen && storage::IsSafeLanguageName(language.name)) names.push_back(language.name);
  }
  return names;
}

}  // namespace

extern "C" {

// The buffer the page writes the equation field into: at most 499 bytes and a terminator.
EMSCRIPTEN_KEEPALIVE char* calvora_field() { return ThePage().field; }
EMSCRIPTEN_KEEPALIVE int calvora_field_room() { return static_cast<int>(frontend::kEquationRoom); }

// Solves the field and makes the piece the pane appends: a line break, the
// separator, a line break and the solution block. The piece is scanned on
// from where the pane's text so far left off; a keyword written in other
// letter case is put in the keyword list's spelling, as the pane shows it.
// With `reasons` not 0, each line after the first is followed by its reason, in
// square brackets (which the pane's scanner leaves plain), as the window shows them;
// with `all` not 0, the other inverses' blocks and the list of every solution follow
// the block, as calvora-cli --all prints them. Returns the piece's length.
EMSCRIPTEN_KEEPALIVE int calvora_solve(int reasons, int all) {
  Page& p = ThePage();
  p.field[frontend::kEquationRoom - 1] = 0;
  // The engine files the reasons only when they are shown.
  p.engine.SetRecording(reasons != 0);
  // An error arrives as the engine's message in its lines; its code only marks the field.
  p.code = frontend::SolveField(p.engine, p.field, p.buffers);
  const char* format = p.texts.SolutionFormat().c_str();
  frontend::FormatBlock(format, p.buffers.equation, p.buffers, p.texts.CheckWords());
  if (reasons != 0) {
    p.piece = frontend::PanePiece(frontend::ExplainedBlock(format, p.buffers.equation, p.buffers, p.texts.CheckWords(),
                                                            p.engine, p.texts.ReasonWords(), frontend::kSquareBrackets)
                                      .c_str());
  } else {
    p.piece = frontend::PanePiece(p.buffers.block);
  }
  p.allFound = false;
  if (all != 0) {
    const frontend::SolutionWords words{&p.texts.CheckWords(), reasons != 0 ? &p.texts.ReasonWords() : nullptr,
                                        frontend::kSquareBrackets};
    p.all.Find(p.engine, p.buffers.equation, p.buffers, words);
    p.allFound = true;
    p.piece += p.all.Text();
  }

  std::vector<frontend::Token> tokens;
  frontend::ScanText(p.piece.data(), p.piece.size(), p.rules, p.scan, tokens);
  p.tokens.clear();
  frontend::FixKeywordCase(p.piece, tokens, p.rules);
  for (const frontend::Token& t : tokens) {
    p.tokens.push_back({static_cast<int>(t.kind), static_cast<int>(t.begin), static_cast<int>(t.length)});
  }
  return static_cast<int>(p.piece.size());
}

// The picture of the last solved equation as SVG (empty when it has none: an
// input error, letters other than x), from the list of every solution, which is
// searched now when the solve did not ask for it.
EMSCRIPTEN_KEEPALIVE const char* calvora_picture() {
  Page& p = ThePage();
  if (!p.allFound) {
    p.all.Find(p.engine, p.buffers.equation, p.buffers, frontend::SolutionWords{&p.texts.CheckWords(), nullptr});
    p.allFound = true;
  }
  // The page's sheet styles it: its policy allows no inline style.
  p.picture = frontend::PlotSvg(frontend::MakePlot(p.buffers.program, p.all.Solutions()), 640, 400, false);
  return p.picture.c_str();
}

// What the last solve returned (0, or the number of the message that ended it), and
// for an input error the character its message names (from 1, in the equation
// without blanks; 0 when the message names none).
EMSCRIPTEN_KEEPALIVE int calvora_result() { return ThePage().code; }
EMSCRIPTEN_KEEPALIVE int calvora_error_character() {
  const Page& p = ThePage();
  if (p.code < frontend::kFirstInputError || p.code > frontend::kLastInputError) return 0;
  return frontend::MessageCharacter(p.engine.Message(p.code), p.buffers.output);
}

// Where in the last piece the line of the message that ended the solve begins (a
// byte offset), or -1 when the solve ended without one.
EMSCRIPTEN_KEEPALIVE int calvora_error_offset() {
  const Page& p = ThePage();
  if (p.code == 0) return -1;
  // The message is the engine's last line, as the block shows it: the formatted copy's.
  std::string last(p.buffers.formatted);
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  const std::size_t lineStart = last.rfind('\n');
  if (lineStart != std::string::npos) last.erase(0, lineStart + 1);
  if (last.empty()) return -1;
  const std::size_t at = p.piece.rfind(last);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// For the page's benchmark of the engine against the native build: only the engine on
// the field (blanks removed), and the engine with the check of its value (and the
// numerical search where that fails), as every front end solves. The result code.
EMSCRIPTEN_KEEPALIVE int calvora_checked_solve() {
  Page& p = ThePage();
  p.field[frontend::kEquationRoom - 1] = 0;
  p.engine.SetRecording(false);
  return frontend::SolveField(p.engine, p.field, p.buffers);
}
EMSCRIPTEN_KEEPALIVE int calvora_engine_solve() {
  Page& p = ThePage();
  p.engine.SetRecording(false);
  p.field[frontend::kEquationRoom - 1] = 0;
  std::memcpy(p.buffers.equation, p.field, sizeof p.buffers.equation);
  frontend::RemoveBlanks(p.buffers.equation);
  p.buffers.output[0] = 0;
  return p.engine.Solve(p.buffers.equation, p.buffers.output, sizeof p.buffers.output);
}

// The texts only the page shows, in the language in force: one a line, a name, a tab
// and the text.
EMSCRIPTEN_KEEPALIVE const char* calvora_page_texts() {
  static std::string text;
  text = ThePage().texts.PageTexts();
  return text.c_str();
}

// The last piece's bytes (calvora_solve gave their number) and its tokens:
// calvora_token_count() triples of kind (0 comment, 1 string, 2 number,
// 3 keyword), byte offset and length.
EMSCRIPTEN_KEEPALIVE const char* calvora_piece() { return ThePage().piece.c_str(); }
EMSCRIPTEN_KEEPALIVE int calvora_token_count() { return static_cast<int>(ThePage().tokens.size()); }
EMSCRIPTEN_KEEPALIVE const int* calvora_tokens() {
  static_assert(sizeof(PageToken) == 3 * sizeof(int));
  return ThePage().tokens.empty() ? nullptr : &ThePage().tokens[0].kind;
}

// How the pane shows each kind of token, one a line: kind (0 comment, 1 string,
// 2 number, 3 keyword), red, green, blue and 1 for bold, separated by blanks;
// the window shows them so.
EMSCRIPTEN_KEEPALIVE const char* calvora_pane_styles() {
  static std::string styles;
  if (styles.empty()) {
    char line[64];
    for (const frontend::PaneStyle& s : frontend::kPaneStyles) {
      std::snprintf(line, sizeof line, "%d %d %d %d %d\n", static_cast<int>(s.kind), s.red, s.green, s.blue,
                    s.bold ? 1 : 0);
      styles += line;
    }
  }
  return styles.c_str();
}

// The pane was emptied: nothing is left open for the next piece.
EMSCRIPTEN_KEEPALIVE void calvora_clear_pane() { ThePage().scan = frontend::ScanState{}; }

// The keypad, one key a line in the window's order: identifier, action
// (0 insert, 1 "=" insert, 2 C, 3 AC), x, y and width in dialog units, the
// caption and the inserted text, separated by tabs.
EMSCRIPTEN_KEEPALIVE const char* calvora_keypad() {
  Page& p = ThePage();
  if (p.keypad.empty()) {
    char line[96];
    for (const frontend::KeypadKey& k : frontend::kKeypad) {
      std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\t%d\t%s\t%s\n", k.id, static_cast<int>(k.action), k.x, k.y,
                    k.cx, k.label, k.inserts ? k.inserts : "");
      p.keypad += line;
    }
  }
  return p.keypad.c_str();
}
// A key press on the field, with the window's rules: the page writes the field's
// first characters (at most calvora_key_room(), UTF-16) into calvora_key_field(),
// calls calvora_key_press with the key's identifier, their number and the
// selection, and reads back the new text (the length returned) and the new
// selection from calvora_key_selection(). -1 when the press changes nothing.
namespace {
constexpr int kKeyFieldRoom = frontend::kFieldReadChars + 16;
char16_t g_KeyField[kKeyFieldRoom];
int g_KeySelection[2];
}  // namespace
EMSCRIPTEN_KEEPALIVE char16_t* calvora_key_field() { return g_KeyField; }
EMSCRIPTEN_KEEPALIVE int calvora_key_room() { return frontend::kFieldReadChars; }
EMSCRIPTEN_KEEPALIVE const int* calvora_key_selection() { return g_KeySelection; }
EMSCRIPTEN_KEEPALIVE int calvora_key_press(int id, int length, int selStart, int selEnd) {
  const frontend::KeypadKey* key = frontend::FindKey(id);
  if (key == nullptr || length < 0 || length > frontend::kFieldReadChars) return -1;
  frontend::FieldText field{std::u16string(g_KeyField, static_cast<std::size_t>(length)), selStart, selEnd};
  frontend::FieldText result;
  if (!frontend::PressKey(*key, field, result) || result.text.size() >= kKeyFieldRoom) return -1;
  std::copy(result.text.begin(), result.text.end(), g_KeyField);
  g_KeySelection[0] = result.selStart;
  g_KeySelection[1] = result.selEnd;
  return static_cast<int>(result.text.size());
}

// The equations solved in this visit, walked with Up and Down as in the window. Texts
// cross as UTF-16 through calvora_key_field(): calvora_history_add takes the field's
// first `length` characters; calvora_history_older (given the field's text, kept
// as the text being typed) and calvora_history_newer write an entry there and
// return its length, or -1 when there is none to go to.
}  // extern "C"
namespace {
int HistoryEntry(const std::optional<std::u16string>& entry) {
  if (!entry || entry->size() >= kKeyFieldRoom) return -1;
  std::copy(entry->begin(), entry->end(), g_KeyField);
  return static_cast<int>(entry->size());
}
std::u16string KeyFieldText(int length) {
  return std::u16string(g_KeyField, static_cast<std::size_t>(std::clamp(length, 0, frontend::kFieldReadChars)));
}
}  // namespace
extern "C" {
EMSCRIPTEN_KEEPALIVE void calvora_history_add(int length) { ThePage().history.Add(KeyFieldText(length)); }
EMSCRIPTEN_KEEPALIVE int calvora_history_older(int length) {
  return HistoryEntry(ThePage().history.Older(KeyFieldText(length)));
}
EMSCRIPTEN_KEEPALIVE int calvora_history_newer() { return HistoryEntry(ThePage().history.Newer()); }

// What assistive tools say for a control whose label does not say it, in the
// language in force: role 0 its name, 1 its description; "" for none.
EMSCRIPTEN_KEEPALIVE const char* calvora_speech(int control, int role) {
  return ThePage().texts.Speech(control, role == 0 ? frontend::SpeechRole::kName : frontend::SpeechRole::kDescription);
}

// The identifiers the page's texts are filed under, one a line: a name, a blank and
// the number (the window's control and command identifiers).
EMSCRIPTEN_KEEPALIVE const char* calvora_identifiers() {
  static std::string text;
  if (text.empty()) {
    const std::pair<const char*, int> ids[] = {
        {"equation", frontend::id::kEquation},         {"equation-label", frontend::id::kLabelEquation},
        {"solve", frontend::id::kSolve},               {"autoclear", frontend::id::kAutoClear},
        {"clear", frontend::id::kClearResult},         {"copy", frontend::id::kCopy},
        {"language-popup", frontend::id::kLanguagePopup}, {"reasons", frontend::id::kShowReasons},
        {"allsolutions", frontend::id::kAllSolutions},  {"picture", frontend::id::kPicture},
        {"pane", frontend::id::kOutput},
    };
    for (const auto& [name, value] : ids) text += std::string(name) + " " + std::to_string(value) + "\n";
  }
  return text.c_str();
}

// The languages of the embedded list.
EMSCRIPTEN_KEEPALIVE int calvora_language_count() {
  Page& p = ThePage();
  if (p.languages.empty()) p.languages = ListLanguages();
  return static_cast<int>(p.languages.size());
}
EMSCRIPTEN_KEEPALIVE const char* calvora_language_name(int i) {
  Page& p = ThePage();
  if (i < 0 || i >= calvora_language_count()) return "";
  return p.languages[static_cast<std::size_t>(i)].c_str();
}

// Applies a language of the list by name (an empty name: the list's
// default) to every text; returns the name now applied ("" when none is).
EMSCRIPTEN_KEEPALIVE const char* calvora_select_language(const char* name) {
  Page& p = ThePage();
  storage::SelectLanguage(p.texts, kProgramFolder, name ? name : "", p.language);
  return p.language.m_acLanguageName.c_str();
}

// The locale the language in force declares ("de", "pt_BR"), or "" for the built-in texts.
EMSCRIPTEN_KEEPALIVE const char* calvora_language_locale() { return ThePage().language.m_acLanguageLocale.c_str(); }

// The listed language whose file declares the locale `locale` ("de_DE"), or
// "": the choice of a first visit, as of a first start of the window.
EMSCRIPTEN_KEEPALIVE const char* calvora_language_for_locale(const char* locale) {
  static std::string name;
  name = storage::LanguageForLocale(kProgramFolder, locale ? locale : "");
  return name.c_str();
}

// A text of the current language: kind 0 a control caption, 1 a tooltip,
// 2 a menu command's text, by identifier, 3 a caption in the File popup, by
// position; "" when the catalogue has none.
EMSCRIPTEN_KEEPALIVE const char* calvora_text(int kind, int id) { return ThePage().texts.Text(kind, id); }

}  // extern "C"
