// SPDX-License-Identifier: MIT
// The output pane: its token scanner, the colours at every position, and appending versus recolouring.
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "engine/pieces.h"
#include "frontend/syn_scanner.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {

// The scanner's rules as the main window's solution pane has them.
ScanRules PaneRules() {
  // The rules are read from a configured pane rather than written out here, so the scanner tests
  // follow whatever ConfigureSolutionPane sets. They are returned by value because the pane ends
  // with this function.
  CSynScriptEdit pane;
  ConfigureSolutionPane(pane);
  return pane.Rules();
}

// Tokens as "K0+3 N7+5": kind letter, begin, length.
std::string Describe(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += ' ';
    // The kind's number is the index into these letters, so the enumerators must keep the order
    // comment, string, number, keyword; a fifth kind needs a letter here.
    out += "CSNK"[static_cast<int>(t.kind)];
    out += std::to_string(t.begin) + "+" + std::to_string(t.length);
  }
  return out;
}

std::string Scan(const std::string& text, const ScanRules& rules) {
  // A fresh state makes each scan start outside a comment.
  ScanState state;
  std::vector<Token> tokens;
  ScanText(text.data(), text.size(), rules, state, tokens);
  return Describe(tokens);
}

// The shown class of every character of the pane: k keyword, n number,
// _ plain black; anything else (another colour, bold plain text) is '?'.
std::string Classes(const CSynScriptEdit& pane) {
  // The result has one letter for each UTF-16 unit and one '|' for each line break, so an index
  // into toPlainText() is also an index into this string. The appending test relies on that.
  std::string out;
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next()) {
    // A fragment is a run of characters with one format, so its colour and weight hold for its
    // whole length.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      const QColor c = f.foreground().color();
      const bool bold = f.fontWeight() == QFont::Bold;
      char k = '?';
      // Colour and weight must both match; a keyword in the right blue but not bold comes out as
      // '?'.
      if (c == QColor(0, 0, 128) && bold) k = 'k';
      else if (c == QColor(0, 100, 100) && bold) k = 'n';
      else if (c == QColor(0, 0, 0) && !bold) k = '_';
      out.append(static_cast<std::size_t>(frag.length()), k);
    }
    if (b.next().isValid()) out += '|';
  }
  return out;
}

}  // namespace

class PaneTest : public QObject {
  Q_OBJECT

 private slots:
  void scannerFindsTheTokensOfTheRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    // Latin-1 turns each byte of the literal into one character, and toLatin1 in the test turns it
    // back, so even bytes that are not valid UTF-8 reach the scanner unchanged.
    auto row = [](const char* name, const char* text, const char* tokens) {
      QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(tokens);
    };
    row("keyword and number", "sin(x)=2.5e3", "K0+3 N7+5");
    row("keyword in capitals", "SIN(x)", "K0+3");
    // A word is taken whole, with its digits and underscores, before it is looked up. So x2 holds
    // no number, and _sin and sin_ hold no keyword.
    row("words that are no keyword", "sinx x2 _sin sin_", "");
    row("signs stay outside numbers", "-5+3", "N1+1 N3+1");
    // An exponent counts only if a digit follows it: 1e and 1e+ give just the 1. A point needs no
    // digit after it, so 1.e5 is one number of length 4.
    row("exponent sign needs a digit", "1.5e-7 1e 1e+ 1.e5", "N0+6 N7+1 N10+1 N14+4");
    // The number ends at the x, and x1F is then read as a word.
    row("no hexadecimal numbers", "0x1F", "N0+1");
    // The number is 1.2; the second point is plain, and the 3 at offset 4 starts a new number.
    row("second point ends a number", "1.2.3", "N0+3 N4+1");
    row("comment hides what it holds", "[sin 2] cos 3", "C0+7 K8+3 N12+1");
    row("unclosed comment runs to the end", "2 [sin 2 cos", "N0+1 C2+10");
    row("empty comment", "[]1", "C0+2 N2+1");
    row("close mark alone is plain", "] sin", "K2+3");
    row("line breaks", "x=1\r\nsqr(4)\r\n", "N2+1 K5+3 N9+1");
    // Offsets count bytes, so the two-byte letter puts the 1 at offset 7. Unlike an underscore, a
    // byte beyond ASCII does not join a word, and the sin after it is still a keyword. The literal
    // is split so that the 1 is not read as part of the hexadecimal escape.
    row("bytes beyond ASCII are plain", "\xe4sin \xc3\xa4" "1", "K1+3 N7+1");
    row("empty", "", "");
  }
  void scannerFindsTheTokensOfTheRules() {
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(QString::fromStdString(Scan(text.toLatin1().toStdString(), PaneRules())), tokens);
  }

  void scannerReadsStringsWhenQuotesAreSet() {
    ScanRules rules = PaneRules();
    rules.stringQuotes = "\"'";
    // The escaped quote does not end the first string, which is 6 bytes long; the keyword inside
    // single quotes is not reported, and the unclosed string runs to the end of the text.
    QCOMPARE(Scan("\"a\\\"b\" 5 'sin' \"open", rules), std::string("S0+6 N7+1 S9+5 S15+5"));
  }

  void scanningOnFromAJointGivesTheTokensOfTheWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain lines") << QStringLiteral("x=sin(2)\r\n<=> x = 0.909297\r\n");
    QTest::newRow("comment across lines") << QStringLiteral("a [sin\r\n2 cos] 3\r\ntan 4\r\n");
    QTest::newRow("comment never closed") << QStringLiteral("1 [\r\nsin 2\r\n\r\ncos");
    QTest::newRow("close mark at a line start") << QStringLiteral("[\r\n]5\r\n");
  }
  void scanningOnFromAJointGivesTheTokensOfTheWhole() {
    QFETCH(QString, text);
    const std::string t = text.toStdString();
    const ScanRules rules = PaneRules();
    const std::string whole = Scan(t, rules);
    // Tries a joint in front of each line break except one at offset 0, which would leave the
    // first part empty.
    for (std::size_t cut = 1; cut < t.size(); ++cut) {
      if (t[cut] != '\r') continue;
      ScanState state;
      std::vector<Token> tokens;
      ScanText(t.data(), cut, rules, state, tokens);
      std::vector<Token> rest;
      // The same state goes into the second scan; it is what carries an open comment across the
      // joint.
      ScanText(t.data() + cut, t.size() - cut, rules, state, rest);
      // A comment cut in two is one token of the whole.
      for (Token tok : rest) {
        // The second scan counts from its own start, so its offsets are moved to those of the
        // whole text.
        tok.begin += cut;
        // The second part starts with a carriage return, so a comment token at its very start can
        // only continue the one before. In "a [sin\r\n2 cos] 3" cut at 6, C2+4 and a rest of 8
        // bytes become C2+12.
        if (!tokens.empty() && tok.kind == TokenKind::Comment && tok.begin == cut &&
            tokens.back().kind == TokenKind::Comment && tokens.back().begin + tokens.back().length == cut)
          tokens.back().length += tok.length;
        else
          tokens.push_back(tok);
      }
      QCOMPARE(Describe(tokens), whole);
    }
  }

  void coloursEveryCharacterByItsToken_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("classes");
    auto row = [](const char* name, const char* text, const char* classes) {
      QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(classes);
    };
    row("function and number", "sin(x)=2.5e3", "kkk____nnnnn");
    row("signs are plain", "x=-12+sqr(+3)", "___nn_kkk__n_");
    row("comment is plain", "[sin 2]cos(3)", "_______kkk_n_");
    // The open comment carries over the line break, so the sin and the 3 on the next line stay
    // plain.
    row("unclosed comment", "1[cos 2\r\nsin 3", "n______|_____");
    row("not keywords", "sinx x2 SINE", "____________");
    // A CR LF is one '|', and the one at the end opens an empty last line.
    row("lines", "x=1\r\n<=> x = 2\r\n", "__n|________n|");
  }
  void coloursEveryCharacterByItsToken() {
    QFETCH(QString, text);
    QFETCH(QString, classes);
    CSynScriptEdit pane;
    ConfigureSolutionPane(pane);
    pane.SetText(text.toStdString());
    QCOMPARE(QString::fromStdString(Classes(pane)), classes);
  }

  // The keywords are the engine's function names: all sixteen and nothing else.
  void keywordsAreTheEngineFunctions() {
    std::string names, classes;
    // The table is a run of four-byte entries, one leading byte and then the three letters of a
    // name, ended by a null byte where the next entry would begin.
    for (const char* p = engine::kFunctionLookup; *p != 0; p += 4) {
      names += std::string(p + 1, 3) + ' ';
      classes += "kkk_";
    }
    QCOMPARE(classes.size(), std::size_t{16 * 4});
    CSynScriptEdit pane;
    ConfigureSolutionPane(pane);
    pane.SetText(names);
    QCOMPARE(Classes(pane), classes);
    std::size_t blanks = 0;
    // The colours show that the sixteen names are in the list; the number of blanks shows that no
    // further word is.
    for (char c : pane.Rules().keywords) blanks += c == ' ';
    QCOMPARE(blanks, std::size_t{17});  // one before each of the sixteen and one after the last
  }

  void fixesTheCaseOfKeywordsInTheText() {
    CSynScriptEdit pane;
    ConfigureSolutionPane(pane);
    pane.SetText("SIN(x)+Cos(1)=LGT\r\n");
    // The stored text changes only in the case of its keywords and keeps its CR LF; the shown text
    // below has a single line feed for it.
    QCOMPARE(pane.Text(), std::string("sin(x)+cos(1)=lgt\r\n"));
    QCOMPARE(pane.toPlainText(), QStringLiteral("sin(x)+cos(1)=lgt\n"));
    QCOMPARE(QString::fromStdString(Classes(pane)), QStringLiteral("kkk____kkk_n__kkk|"));
  }

  void appendingShowsWhatRecolouringTheWholeShows() {
    // Pieces as Solve appends them, with a comment opened in one piece and
    // closed two pieces later, a Latin-1 piece and a UTF-8 piece.
    const std::vector<std::string> pieces = {
        "\r\nSolution of 'x=sin(2)'\r\nx = sin(2)\r\n",
        "\r\n[ note: cos 1.5\r\n",
        "\r\nL\xf6sung 'x=3' exp(2) = 7.38906\r\n",
        "\r\n] tan 4 [\xc3\xa4 sqr 9]\r\nSQR(16) = 4\r\n",
        "\r\nhsn(1e-3)\r\n",
    };
    CSynScriptEdit appended;
    ConfigureSolutionPane(appended);
    std::string bytes;
    for (const std::string& p : pieces) {
      appended.AppendText(p);
      bytes += p;
    }
    // Keyword case is fixed in the text itself.
    const std::size_t sqr = bytes.find("SQR");
    // The replacement has the same length, so no offset moves. This is the only keyword in
    // capitals in the pieces.
    bytes.replace(sqr, 3, "sqr");
    QCOMPARE(appended.Text(), bytes);

    CSynScriptEdit recoloured;
    ConfigureSolutionPane(recoloured);
    for (const std::string& p : pieces) recoloured.AppendText(p);
    // Colours the whole text again in one go; the other pane keeps the colours it got piece by
    // piece.
    recoloured.ColourAll();
    QCOMPARE(appended.toPlainText(), recoloured.toPlainText());
    QCOMPARE(Classes(appended), Classes(recoloured));
    // The comment really spans pieces: cos, 1.5, exp, 2 and 7.38906 inside it stay plain.
    const QString shown = appended.toPlainText();
    QVERIFY(shown.contains(QStringLiteral("L\u00f6sung")));
    QVERIFY(shown.contains(QStringLiteral("[\u00e4 sqr 9]")));
    const std::string classes = Classes(appended);
    const int exp = static_cast<int>(shown.indexOf(QStringLiteral("exp(2)")));
    // These are keyword and number characters that stay plain because the comment was opened in an
    // earlier piece.
    QCOMPARE(classes.substr(static_cast<std::size_t>(exp), 6), std::string("______"));
    const int tan = static_cast<int>(shown.indexOf(QStringLiteral("tan 4")));
    QCOMPARE(classes.substr(static_cast<std::size_t>(tan), 5), std::string("kkk_n"));
  }

  void countsAndSelectsInBytes() {
    CSynScriptEdit pane;
    ConfigureSolutionPane(pane);
    pane.AppendText("\r\nab\r\n");
    // The same letter takes two bytes here and one in the next piece, but one shown character in
    // both, so byte and display offsets drift apart by different amounts.
    pane.AppendText("\r\n\xc3\xa4" "1\r\n");  // UTF-8
    pane.AppendText("\r\n\xe4" "2\r\n");      // Latin-1
    const std::string text = pane.Text();
    QCOMPARE(pane.TextLength(), text.size());
    QCOMPARE(pane.toPlainText(), QStringLiteral("\nab\n\n\u00e41\n\n\u00e42\n"));
    struct Case { std::size_t from, to; };
    // The ranges cover the whole text, a plain word, a line break with the letter after it, the
    // two-byte letter alone, the Latin-1 letter, and a stretch across two pieces.
    for (Case c : {Case{0, text.size()}, Case{2, 4}, Case{6, 10}, Case{8, 10}, Case{13, 17}, Case{3, 13}}) {
      pane.SetSel(c.from, c.to);
      QCOMPARE(pane.SelectedText(), text.substr(c.from, c.to - c.from));
    }
    // Every line break is one shown character; both halves of a CR LF and
    // both bytes of a UTF-8 letter lie in front of the same shown position.
    QCOMPARE(pane.DisplayPosition(2), 1);
    QCOMPARE(pane.DisplayPosition(6), 4);
    QCOMPARE(pane.DisplayPosition(8), 5);
    QCOMPARE(pane.DisplayPosition(10), 6);
    QCOMPARE(pane.BytePosition(6), std::size_t{10});
    // characterCount includes the document's final paragraph separator, so one less is the
    // position at the end of the text.
    QCOMPARE(pane.BytePosition(pane.document()->characterCount() - 1), text.size());
    // An end beyond the text is its end.
    pane.SetSel(text.size(), text.size() + 1);
    std::size_t s = 0, e = 0;
    pane.GetSel(s, e);
    QCOMPARE(s, text.size());
    QCOMPARE(e, text.size());
  }

  void clearingLeavesNothingToColour() {
    CSynScriptEdit pane;
    ConfigureSolutionPane(pane);
    pane.AppendText("\r\nsin(1)\r\n");
    pane.ClearText();
    QVERIFY(pane.Text().empty());
    // An empty document still counts its one paragraph separator.
    QCOMPARE(pane.document()->characterCount(), 1);
    pane.AppendText("\r\ncos 2\r\n");
    // Colouring starts over at offset 0 after clearing; positions left from the old text would put
    // the colours in the wrong place.
    QCOMPARE(QString::fromStdString(Classes(pane)), QStringLiteral("|kkk_n|"));
  }

  void usesAFixedPitchTenPointFontWithFifthInchTabs() {
    CSynScriptEdit pane;
    pane.InitFormat();
    QVERIFY(IsFixedPitch(pane.document()->defaultFont()));
    QVERIFY(IsFixedPitch(pane.font()));
    // QFontInfo describes the font actually in use, not just the one requested.
    QCOMPARE(QFontInfo(pane.document()->defaultFont()).pointSize(), 10);
    // A fifth of an inch at the pane's own density, for example 19.2 pixels at 96 dpi.
    QCOMPARE(pane.tabStopDistance(), pane.logicalDpiX() * 0.2);
  }
};

}  // namespace window

QTEST_MAIN(window::PaneTest)
#include "pane_test.moc"
