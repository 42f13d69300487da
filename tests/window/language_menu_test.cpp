// SPDX-License-Identifier: MIT
// Choosing the language from the File menu: the items, the texts it applies and what is kept.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_shown.h"
#include "dialog_fixture.h"
#include "storage/catalogue.h"
#include "storage/inifile.h"
#include "window/language_menu.h"
#include "window/recent_files.h"
#include "window/syn_script_edit.h"
#include "window/text_bytes.h"

// Checks the File menu's language submenu end to end: which languages it offers, what a choice
// changes on screen, and which choice reaches the settings file. Each test writes its input files
// into a DialogFixture's folder first and calls Start() afterwards, because the window's language
// and menu are compared with those files right after the start. Choices are made by triggering the
// menu's actions, and results are read back from the widgets, the dialog's language members and
// the raw bytes of the settings file. The data tables carry std::string columns, so that type is
// made known to Qt's metatype system here.
Q_DECLARE_METATYPE(std::string)

namespace window {
namespace {

// Binary mode keeps the "\r\n" line ends that the tests compare. A file that cannot be opened
// gives an empty string, since nothing is inserted into the stream.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}


// Must run before Start() for the window to begin with these settings. It replaces the whole file,
// so the text given is the full content.
void PutSettings(const DialogFixture& f, const std::string& text) {
  // An ofstream creates a file but no folders, so the path has to exist first.
  QDir().mkpath(QString::fromStdString(f.folder + "config/Ostrelle/Calvora"));
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before the window starts.
  std::ofstream(f.SettingsFile(), std::ios::binary) << text;
}

// Relies on File being the first menu of the bar. The position is used instead of the caption
// because the caption changes with the language.
QMenu* FileMenu(const CCalvoraDlg& d) { return d.MenuBar()->actions()[0]->menu(); }

// The language items' texts, and the text of the one that is checked ("" for none).
QStringList ItemTexts(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions()) out << a->text();
  return out;
}

// Joins all checked items with "|", so a second mark cannot go unnoticed: with both marked the
// result is "English|Deutsch", which equals no single expected name.
QString CheckedText(const QMenu* menu) {
  QString checked;
  for (const QAction* a : menu->actions())
    if (a->isChecked()) checked += (checked.isEmpty() ? "" : "|") + a->text();
  return checked;
}

// The match is exact and made on the shown text, so a name with an ampersand would have to be
// given doubled, as "R&&D". Gives nullptr when no item has the text.
QAction* Item(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}


}  // namespace

// Each test function builds its own DialogFixture, so no window or settings are handed from one
// row to the next. A slot ending in _data fills the table for the slot of the same name, which
// then runs once per row.
class LanguageMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void offersTheListedLanguagesInOrder_data() {
    QTest::addColumn<std::string>("list");        // "Languages.ini", or "" for none
    QTest::addColumn<std::string>("settings");    // the settings file at start-up
    QTest::addColumn<QStringList>("shown");       // the items' texts; empty: no submenu
    // Byte arrays, because the stored name is compared byte for byte: the row with \xe7 expects
    // that single byte here, but the decoded letter in the shown column. Its literal is split
    // because a hex escape would otherwise take in the following "a" as another digit.
    QTest::addColumn<QList<QByteArray>>("names");  // the names the items choose
    QTest::addColumn<QString>("checked");         // the item checked at start-up

    // Builds one entry of the list: the name line followed by its file line. The order of the
    // calls is the order in which the items are expected.
    auto pair = [](const std::string& name, const std::string& file) {
      return "LanguageName=\"" + name + "\"\r\nLanguageFile=\"" + file + "\"\r\n";
    };
    const std::string alphaBeta = pair("Alpha", "alpha.ini") + pair("Beta", "beta.ini");
    QTest::newRow("the list's default")
        << "DefautltLanguage=\"Alpha\"\r\n" + alphaBeta << std::string() << QStringList{"Alpha", "Beta"}
        << QList<QByteArray>{"Alpha", "Beta"} << QString("Alpha");
    // The list says Alpha and the settings say Beta; the check on Beta shows that the stored name
    // wins.
    QTest::newRow("the stored language")
        << "DefautltLanguage=\"Alpha\"\r\n" + alphaBeta << std::string("LanguageName=\"Beta\"\r\n")
        << QStringList{"Alpha", "Beta"} << QList<QByteArray>{"Alpha", "Beta"} << QString("Beta");
    // Names that could leave the program folder are not offered; a name listed
    // twice once; an ampersand is shown as itself; Latin-1 bytes stay bytes.
    QTest::newRow("unsafe, repeated and odd names")
        << "DefautltLanguage=\"R&D\"\r\n" + pair("Alpha", "alpha.ini") + pair("a/b", "ab.ini") +
               pair("..", "up.ini") + pair("c\\d", "cd.ini") + pair("R&D", "rd.ini") + pair("Alpha", "other.ini") +
               pair("Fran\xe7" "ais", "fr.ini")
        << std::string() << QStringList{"Alpha", "R&&D", QString::fromUtf8("Fran\u00e7ais")}
        << QList<QByteArray>{"Alpha", "R&D", "Fran\xe7" "ais"} << QString("R&&D");
    // Beta has no file, so neither it nor Gamma behind it is offered. Gamma is also the list's
    // default, which therefore leaves no item checked.
    QTest::newRow("an empty file ends the list")
        << "DefautltLanguage=\"Gamma\"\r\n" + pair("Alpha", "alpha.ini") + pair("Beta", "") +
               pair("Gamma", "gamma.ini")
        << std::string() << QStringList{"Alpha"} << QList<QByteArray>{"Alpha"} << QString();
    // An unknown default does not shorten the menu: both languages stay on offer, but neither is
    // marked.
    QTest::newRow("a default that is not listed")
        << "DefautltLanguage=\"Klingon\"\r\n" + alphaBeta << std::string() << QStringList{"Alpha", "Beta"}
        << QList<QByteArray>{"Alpha", "Beta"} << QString();
    QTest::newRow("no language list") << std::string() << std::string() << QStringList{} << QList<QByteArray>{}
                                      << QString();
    // When every name is refused the result is the same as without a list: no submenu at all, not
    // an empty one.
    QTest::newRow("only unsafe names") << "DefautltLanguage=\"../x\"\r\n" + pair("../x", "x.ini") << std::string()
                                       << QStringList{} << QList<QByteArray>{} << QString();
  }

  void offersTheListedLanguagesInOrder() {
    QFETCH(std::string, list);
    QFETCH(std::string, settings);
    QFETCH(QStringList, shown);
    QFETCH(QList<QByteArray>, names);
    QFETCH(QString, checked);
    DialogFixture f;
    // An empty column means that the file is not created, which is a different case from an empty
    // file.
    if (!list.empty()) f.Write("Languages.ini", list);
    if (!settings.empty()) PutSettings(f, settings);
    CCalvoraDlg& d = f.Start();
    QMenu* file = FileMenu(d);
    // Recent keeps its place whether or not the languages follow it.
    QCOMPARE(file->actions()[7]->text(), QStringLiteral("Recent"));
    QCOMPARE(file->actions().last()->data().toInt(), int(ID_APP_EXIT));
    if (shown.isEmpty()) {
      QVERIFY(d.LanguagePopup() == nullptr);
      // Recent is at index 7 and Exit comes last at index 9. With languages, index 8 belongs to
      // their submenu.
      QCOMPARE(file->actions().size(), 10);
      return;
    }
    QMenu* languages = d.LanguagePopup();
    QVERIFY(languages != nullptr);
    QCOMPARE(file->actions()[8], languages->menuAction());
    QCOMPARE(languages->title(), QStringLiteral("Language"));
    // This comparison also fixes the number of items, which the loop below needs before it indexes
    // them by the position of a name.
    QCOMPARE(ItemTexts(languages), shown);
    QCOMPARE(CheckedText(languages), checked);

    // Every catalogue command still finds its own item, not a language item.
    for (const storage::CatalogueEntry& e : storage::kCatalogue)
      if (e.kind == storage::TargetKind::MenuCommand)
        if (QAction* a = d.FindMenuItem(e.id)) QCOMPARE(LanguageCommand(a), 0);

    // Each item chooses its own name, bytes and all, and the check follows.
    for (qsizetype i = 0; i < names.size(); ++i) {
      QAction* item = languages->actions()[i];
      // A language item's command number must lead back to that same item; a number shared with
      // another item could return the wrong one.
      QCOMPARE(d.FindMenuItem(LanguageCommand(item)), item);
      // Set again for each item, since the first trigger already clears it. Without this the check
      // at the end of the loop would prove nothing for the later items.
      d.m_bNoStoredLanguage = true;
      item->trigger();
      QCOMPARE(QByteArray::fromStdString(d.m_acLanguageName), names[i]);
      // Also shows that the previous item lost its mark, because a second one would appear in the
      // joined text.
      QCOMPARE(CheckedText(languages), shown[i]);
      QVERIFY(!d.m_bNoStoredLanguage);
    }
  }

  void choosingDeutschAppliesEveryGermanText() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    f.Write("License.txt", "MIT");
    f.Write("ReadMe.txt", "changes");
    f.Write("a.vql", "x=1");
    CCalvoraDlg& d = f.Start();
    // Loading the file gives the Recent menu an entry. Together with the deactivated mark set
    // next, this is state that a change of language could lose, and it is checked again after the
    // switch.
    QVERIFY(d.LoadEquationFile(f.folder + "a.vql"));
    d.FindMenuItem(ID_RECENT_DEACTIVATE)->trigger();
    QVERIFY(RecentDeactivated(FileMenu(d)->actions()[7]->menu()));
    QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Solve"));

    QMenu* languages = d.LanguagePopup();
    QVERIFY(languages != nullptr);
    Item(languages, QStringLiteral("Deutsch"))->trigger();
    QCOMPARE(d.m_acLanguageName, std::string("Deutsch"));
    QCOMPARE(CheckedText(languages), QStringLiteral("Deutsch"));

    // All 70 targets show the German file's texts.
    storage::CIniFile german;
    // The expected texts come from the German file itself, with the catalogue's default as the
    // fallback, so rewording a translation does not break this loop.
    QVERIFY(german.Load(f.folder + "Deutsch.ini"));
    int compared = 0;
    for (const storage::CatalogueEntry& e : storage::kCatalogue) {
      QCOMPARE(QString::fromStdString(Shown(d, e)), QString::fromStdString(AsShown(e, german.GetString(e.key, e.defaultText))));
      ++compared;
    }
    // Guards the loop above: with an empty or shortened catalogue it would pass without having
    // compared everything.
    QCOMPARE(compared, 70);
    QCOMPARE(d.m_BTNSolve->text(), QString::fromUtf8("L\u00f6sen"));

    // The engine speaks German too.
    d.m_EDTEquation->setText(QStringLiteral("x="));
    // Solves an incomplete equation on purpose, as the error message is text that comes from the
    // engine and not from a widget.
    d.OnCommand(IDC_SOLVE);
    const std::string pane = d.m_EDTOutput->Text();
    // The '=' is the second character; the pane spaces the operator in the message.
    QVERIFY2(pane.find("FEHLER 9: ZEICHEN 2: Nach dem Operator ' = ' fehlen Zeichen.") != std::string::npos,
             pane.c_str());
    QVERIFY2(pane.find("ERROR") == std::string::npos, pane.c_str());

    // The menus that the texts were applied to keep their items and marks.
    QMenu* file = FileMenu(d);
    // Compares the action itself and not its caption, so a submenu that was rebuilt or moved
    // during the switch would fail here.
    QCOMPARE(file->actions()[8], languages->menuAction());
    QCOMPARE(ItemTexts(languages), (QStringList{"English", "Deutsch"}));
    QMenu* recent = file->actions()[7]->menu();
    QCOMPARE(file->actions()[7]->text(), QStringLiteral("Zuletzt verwendet"));
    QVERIFY(RecentEntries(recent) == std::vector<std::string>{f.folder + "a.vql"});
    QVERIFY(RecentDeactivated(recent));
    QCOMPARE(d.FindMenuItem(ID_RECENT_DEACTIVATE)->text(), QStringLiteral("Deaktivieren"));

    // And back: every target shows the English file's text again.
    Item(languages, QStringLiteral("English"))->trigger();
    QCOMPARE(CheckedText(languages), QStringLiteral("English"));
    storage::CIniFile english;
    QVERIFY(english.Load(f.folder + "English.ini"));
    // Going back catches texts that are set for German but not reset, which the first switch alone
    // could not show.
    for (const storage::CatalogueEntry& e : storage::kCatalogue)
      QCOMPARE(QString::fromStdString(Shown(d, e)), QString::fromStdString(AsShown(e, english.GetString(e.key, e.defaultText))));
    QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Solve"));
  }

  void theChoiceIsKeptByACloseOnly_data() {
    QTest::addColumn<bool>("close");            // else Exit
    QTest::addColumn<QString>("choice");
    // An empty value stands for a file that must stay byte for byte as it was.
    QTest::addColumn<std::string>("stored");    // the LanguageName line written; "" when the file stays
    QTest::addColumn<QString>("nextFile");      // the File caption of the next start
    QTest::addColumn<QString>("nextChecked");
    QTest::newRow("close after Deutsch") << true << QString("Deutsch") << std::string("LanguageName=\"Deutsch\"\r\n")
                                         << QString("Datei") << QString("Deutsch");
    // The list's default, chosen by the user, is kept even if the list's default changes.
    QTest::newRow("close after the default") << true << QString("English")
                                             << std::string("LanguageName=\"English\"\r\n") << QString("File")
                                             << QString("English");
    // Exit drops the choice: the settings still hold an empty name, so the next start is back to
    // English although Deutsch was chosen.
    QTest::newRow("exit after Deutsch") << false << QString("Deutsch") << std::string() << QString("File")
                                        << QString("English");
  }

  void theChoiceIsKeptByACloseOnly() {
    QFETCH(bool, close);
    QFETCH(QString, choice);
    QFETCH(std::string, stored);
    QFETCH(QString, nextFile);
    QFETCH(QString, nextChecked);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    // The empty name is what makes the window report that no language is stored. The test relies
    // on that before it makes its choice.
    const std::string before = "AlwaysClearSolution=\"0\"\r\nLanguageName=\"\"\r\n";
    PutSettings(f, before);
    {
      // The block ends the use of this window before the fixture is started a second time below.
      CCalvoraDlg& d = f.Start();
      QVERIFY(d.m_bNoStoredLanguage);
      Item(d.LanguagePopup(), choice)->trigger();
      if (close) QVERIFY(d.close());
      else d.FindMenuItem(ID_APP_EXIT)->trigger();
    }
    const std::string written = Read(f.SettingsFile());
    if (stored.empty()) {
      QCOMPARE(written, before);
    } else {
      // Searching for both lines in one piece also pins the place of the name: it has to follow
      // directly after the WinMax line.
      QVERIFY2(written.find("WinMax=\"0\"\r\n" + stored) != std::string::npos, written.c_str());
    }
    CCalvoraDlg& again = f.Start();
    QCOMPARE(again.MenuBar()->actions()[0]->text(), nextFile);
    QCOMPARE(CheckedText(again.LanguagePopup()), nextChecked);
    // Ties the flag to the file: after Exit nothing was stored, so the second start must report
    // that again.
    QCOMPARE(again.m_bNoStoredLanguage, stored.empty());
  }

  void theSubmenuCaptionAndQtsOwnTextsFollowTheLanguage() {
    // The Copy and Cancel texts belong to Qt, not to the program's language files, so this test
    // needs Qt's own German translation to be installed.
    const QString german = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    QVERIFY2(QFile::exists(german), "Qt's German texts come with the package qt6-translations-l10n");
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    QMenu* languages = d.LanguagePopup();
    // The copy items of the field's and the pane's context menus, without their shortcuts.
    auto copyTexts = [&] {
      QStringList out;
      // The menus are made anew on each call, because a standard context menu takes its texts when
      // it is created. The caller owns them, hence the unique_ptr.
      std::unique_ptr<QMenu> field(d.m_EDTEquation->createStandardContextMenu());
      std::unique_ptr<QMenu> pane(d.m_EDTOutput->createStandardContextMenu());
      for (QMenu* menu : {field.get(), pane.get()})
        for (QAction* a : menu->actions()) {
          // Qt appends the shortcut after a tab, as in "&Copy\tCtrl+C"; the part before the tab is
          // "&Copy".
          const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
          // An item in neither language is left out, so the list gets shorter than two and the
          // comparison fails.
          if (text == QStringLiteral("&Copy") || text == QStringLiteral("&Kopieren")) out << text;
        }
      return out;
    };
    QCOMPARE(languages->title(), QStringLiteral("Language"));
    QCOMPARE(copyTexts(), (QStringList{"&Copy", "&Copy"}));

    Item(languages, QStringLiteral("Deutsch"))->trigger();
    QCOMPARE(languages->title(), QStringLiteral("Sprache"));
    QCOMPARE(copyTexts(), (QStringList{"&Kopieren", "&Kopieren"}));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));

    Item(languages, QStringLiteral("English"))->trigger();
    QCOMPARE(languages->title(), QStringLiteral("Language"));
    QCOMPARE(copyTexts(), (QStringList{"&Copy", "&Copy"}));
    // Without a matching translation, translate() returns its source text. "Cancel" here therefore
    // shows that the German texts are no longer in effect.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  }

  void aFirstStartSpeaksTheDesktopsLanguage_data() {
    QTest::addColumn<QString>("desktop");
    // The dash keeps "no file" apart from a file's content, because the existence of the file
    // alone decides whether this is a first start.
    QTest::addColumn<std::string>("settings");  // "-" for no settings file: a first start
    QTest::addColumn<std::string>("language");
    QTest::addColumn<QString>("solve");
    QTest::addColumn<std::string>("stored");     // the LanguageName the close writes
    QTest::newRow("German desktop, first start") << "de_DE.UTF-8" << std::string("-") << std::string("Deutsch")
                                                 << QString::fromUtf8("L\u00f6sen") << std::string("Deutsch");
    // Another country and no encoding suffix: the language part "de" is enough to get Deutsch.
    QTest::newRow("Austrian desktop, first start") << "de_AT" << std::string("-") << std::string("Deutsch")
                                                   << QString::fromUtf8("L\u00f6sen") << std::string("Deutsch");
    // No French is shipped, so English is used as the fallback. It does not count as a choice, and
    // the close writes an empty name.
    QTest::newRow("French desktop, first start") << "fr_FR.UTF-8" << std::string("-") << std::string("English")
                                                 << "Solve" << std::string();
    QTest::newRow("C locale, first start") << "C" << std::string("-") << std::string("English") << "Solve"
                                           << std::string();
    // The file exists but names no language. That is no first start, so the German desktop is
    // ignored.
    QTest::newRow("German desktop, not the first start")
        << "de_DE.UTF-8" << std::string("AlwaysClearSolution=\"1\"\r\n") << std::string("English") << "Solve"
        << std::string();
    // This row and the next put the stored name against the desktop in both directions; the stored
    // name wins each time.
    QTest::newRow("German desktop, English stored")
        << "de_DE.UTF-8" << std::string("LanguageName=\"English\"\r\n") << std::string("English") << "Solve"
        << std::string("English");
    QTest::newRow("English desktop, Deutsch stored")
        << "en_US.UTF-8" << std::string("LanguageName=\"Deutsch\"\r\n") << std::string("Deutsch")
        << QString::fromUtf8("L\u00f6sen") << std::string("Deutsch");
  }

  void aFirstStartSpeaksTheDesktopsLanguage() {
    QFETCH(QString, desktop);
    QFETCH(std::string, settings);
    QFETCH(std::string, language);
    QFETCH(QString, solve);
    QFETCH(std::string, stored);
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    if (settings != "-") PutSettings(f, settings);
    // Has to be set before Start(), as the language is already compared right after it.
    f.desktopLocale = desktop.toStdString();
    {
      CCalvoraDlg& d = f.Start();
      QCOMPARE(d.m_acLanguageName, language);
      QCOMPARE(d.m_BTNSolve->text(), solve);
      QCOMPARE(CheckedText(d.LanguagePopup()), QString::fromStdString(language));
      QVERIFY(d.close());
    }
    const std::string written = Read(f.SettingsFile());
    // For an empty name this still demands the line LanguageName="" in the file, so leaving the
    // line out would fail.
    QVERIFY2(written.find("LanguageName=\"" + stored + "\"\r\n") != std::string::npos, written.c_str());
    // The next start keeps what the first one chose, whatever the desktop says then.
    f.desktopLocale = "fr_FR.UTF-8";
    // After a German first start Deutsch is stored and French must not displace it. With nothing
    // stored, the settings file now exists, so the start is no longer a first one and gives
    // English.
    QCOMPARE(f.Start().m_acLanguageName, stored.empty() ? std::string("English") : stored);
  }
};

}  // namespace window

// Creates the QApplication that the widgets need and runs the tests. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(window::LanguageMenuTest)
#include "language_menu_test.moc"
