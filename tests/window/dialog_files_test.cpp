// SPDX-License-Identifier: MIT
// The main dialog's files, recent list, layout, fonts, "?" menu and settings, end to end.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "window/about_dlg.h"
#include "window/recent_files.h"
#include "window/syn_script_edit.h"

namespace window {
namespace {

using Paths = std::vector<std::string>;

// A file that cannot be opened reads as "<missing>", so a check can tell it from an empty file,
// which reads as an empty string. Binary mode keeps "\r\n" and bytes above 0x7f as they are on
// disk.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so the bytes can be read by the next statement. An existing file is overwritten from the start.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Finds the submenu by position: the first menu of the bar, then its eighth action. Separators
// count as actions too, so adding, removing or moving anything above the recent list means
// changing the 7.
QMenu* Recent(const CCalvoraDlg& d) { return d.MenuBar()->actions()[0]->menu()->actions()[7]->menu(); }

// The paths come back in menu order, newest first, so index p here is the same entry as position p
// in Choose().
Paths Entries(const CCalvoraDlg& d) { return RecentEntries(Recent(d)); }

// Chooses the entry at a position as the menu does: highlight it, then trigger it.
void Choose(CCalvoraDlg& d, int position) {
  // The position is that of the moment of the call. Opening an entry can move it to the top, so a
  // caller that chooses again has to work out its positions afresh.
  QAction* entry = Recent(d)->actions()[position];
  emit Recent(d)->hovered(entry);
  entry->trigger();
}

// Sends the events straight to the dialog, so this exercises the dialog's own handlers, while
// DropOn() goes through the window's dispatch. Both events are delivered synchronously, so the
// mime data on the stack outlives its use. A failed QVERIFY leaves this helper alone: the drop is
// skipped and the test is marked failed, but the caller runs on.
void Drop(CCalvoraDlg& d, const std::vector<std::string>& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&d, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&d, &drop);
}

// Drops files on a control as the desktop does: the events go to the window,
// which hands them to the control under the pointer that takes drops.
void DropOn(CCalvoraDlg& d, QWidget* control, const std::vector<std::string>& paths) {
  // The control must be a descendant of the dialog for mapTo(), and the dialog must have been
  // shown, since windowHandle() is null before a native window exists. The path list must not be
  // empty, because its first address is also offered as text.
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
  mime.setUrls(urls);
  mime.setText(urls.first().toString());  // a file manager offers the address as text too
  // The centre of the control in the dialog's coordinates decides which widget receives the drop,
  // so the control must not be covered there by another one.
  const QPointF at = control->mapTo(&d, control->rect().center());
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.windowHandle(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.windowHandle(), &drop);
}

// The message boxes the test desktop was asked for, as "caption: text".
std::vector<std::string> Messages(const CTestPlatform& p) {
  // Filters the platform's call log and keeps its order, so a comparison with a whole vector
  // checks the number of boxes and their sequence as well as their words.
  std::vector<std::string> out;
  for (const auto& c : p.calls)
    if (c.kind == "MessageBox") out.push_back(c.extra + ": " + c.text);
  return out;
}


// An ofstream does not create folders, hence the mkpath() first. Call this before Start(), because
// the dialog reads its settings while it starts.
void WriteSettings(const DialogFixture& f, const std::string& text) {
  QDir().mkpath(QString::fromStdString(f.folder + "config/Ostrelle/Calvora"));
  Put(f.SettingsFile(), text);
}

}  // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// "_data", once per row. The tests build their own DialogFixture, so files, settings and recorded
// platform calls do not carry over from one to the next. Driving a dialog means placing the
// answers in the fixture's platform first, then sending the command, then looking at the dialog,
// the disk and the call log.
class DialogFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // A save that was killed leaves its temporary beside the file: opening an
  // equation file, saving it and saving a result remove those of ended processes
  // for that file; a running process's, another file's and other names stay.
  void staleTemporariesGoWhenTheFileIsOpenedOrSaved_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("open equation") << int(ID_OPEN_EQUATION) << "a.vql";
    QTest::newRow("save equation as") << int(ID_SAVE_EQUATION_AS) << "a.vql";
    QTest::newRow("save result") << int(ID_SAVE_RESULT) << "a.txt";
  }

  void staleTemporariesGoWhenTheFileIsOpenedOrSaved() {
    QFETCH(int, command);
    QFETCH(QString, file);
    // A process number that has ended: a child that is waited for.
    const pid_t child = ::fork();
    // _exit() ends the child at once. A plain exit() would run the exit handlers and flush the
    // output buffers the child copied from the test process, which could repeat test output.
    if (child == 0) ::_exit(0);
    QVERIFY(child > 0);
    int status = 0;
    // Waiting also reaps the child. Until then it would be a zombie whose process number still
    // exists, and its temporaries could count as those of a running process.
    QCOMPARE(::waitpid(child, &status, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());  // the process that started this test

    DialogFixture f;
    const std::string name = file.toStdString();
    f.Write(name, "x=1");
    // The names to be removed have the form file, ".tmp-", process number, "-", counter. With
    // child 4321 and a.vql these are "a.vql.tmp-4321-0" and "a.vql.tmp-4321-17", so counters of
    // more than one digit are covered too.
    const std::vector<std::string> gone = {name + ".tmp-" + dead + "-0", name + ".tmp-" + dead + "-17"};
    // Near misses, in order: a process that still runs, a counter that is not a number, no counter
    // at all, another file, and a file whose name merely begins with the same letters, such as
    // "a.vqlx.tmp-4321-0".
    const std::vector<std::string> kept = {name + ".tmp-" + alive + "-0", name + ".tmp-" + dead + "-x",
                                           name + ".tmp-" + dead, "b.vql.tmp-" + dead + "-0", name + "x.tmp-" + dead + "-0"};
    for (const std::string& t : gone) f.Write(t, "x=");
    for (const std::string& t : kept) f.Write(t, "x=");
    CCalvoraDlg& d = f.Start();
    // The answer has to be in place before the command, because OnCommand() shows the file dialog
    // and finishes the work before it returns.
    f.platform.fileAnswers.push_back(f.folder + name);
    d.OnCommand(command);
    for (const std::string& t : gone) QVERIFY2(!QFile::exists(QString::fromStdString(f.folder + t)), t.c_str());
    for (const std::string& t : kept) QVERIFY2(QFile::exists(QString::fromStdString(f.folder + t)), t.c_str());
    // Checked for opening alone: the two save commands start from an equation field that was never
    // filled, so there is no loaded text to compare.
    if (command == ID_OPEN_EQUATION) QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=1"));
  }

  void savedEquationLoadsBack() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    const std::string path = f.folder + "first.vql";
    d.m_EDTEquation->setText(QStringLiteral("2*x+3=11"));
    f.platform.fileAnswers = {path};
    d.OnCommand(ID_SAVE_EQUATION);  // no current file yet: asks for a name
    QCOMPARE(f.platform.calls.back().kind, std::string("SaveFileDialog"));
    QCOMPARE(f.platform.calls.back().text, std::string("vql"));
    QCOMPARE(f.platform.calls.back().extra, std::string("Calvora file (*.vql)|*.vql||"));
    QCOMPARE(Read(path), std::string("2*x+3=11"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - first.vql"));
    QCOMPARE(d.m_acEquationFile, path);

    // The next Save writes the current file without asking.
    d.m_EDTEquation->setText(QStringLiteral("x^2=-4"));
    // The log grows with each file dialog or message box, so an unchanged length shows that the
    // second Save asked nothing and reported nothing.
    const std::size_t asked = f.platform.calls.size();
    d.OnCommand(ID_SAVE_EQUATION);
    QCOMPARE(f.platform.calls.size(), asked);
    QCOMPARE(Read(path), std::string("x^2=-4"));

    // New takes the file name out of the title, so the title checked after the next Open must come
    // from that load and not from the earlier save.
    d.OnCommand(ID_NEW_EQUATION);
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));
    f.platform.fileAnswers = {path};
    d.OnCommand(ID_OPEN_EQUATION);
    QCOMPARE(f.platform.calls.back().kind, std::string("OpenFileDialog"));
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x^2=-4"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - first.vql"));
    QCOMPARE(d.m_acEquationFile, path);
    QVERIFY(Entries(d) == Paths{path});
    QVERIFY(Messages(f.platform).empty());

    // Cancelling the dialogs changes nothing.
    f.platform.fileAnswers = {""};
    d.OnCommand(ID_OPEN_EQUATION);
    QCOMPARE(d.m_acEquationFile, path);
  }

  void failedLoadOrSaveShowsTheMessageAndForgetsTheFile_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("load of a missing file") << false << QByteArray("gone.vql")
                                            << QByteArray("File '%1' cannot be opened.");
    QTest::newRow("load of a folder") << false << QByteArray("folder") << QByteArray("File '%1' cannot be opened.");
    // This file exists and can be read, unlike the two rows above. It holds 1 << 20 = 1048576
    // digits, and the load is refused with the same message as for a missing file.
    QTest::newRow("load of a huge file") << false << QByteArray("huge.vql")
                                         << QByteArray("File '%1' cannot be opened.");
    // The save does not create missing folders on the way to the file; it fails and reports the
    // full path.
    QTest::newRow("save into a missing folder") << true << QByteArray("no/such/eq.vql")
                                                << QByteArray("File '%1' cannot be written.");
    QTest::newRow("save onto a folder") << true << QByteArray("folder") << QByteArray("File '%1' cannot be written.");
  }

  void failedLoadOrSaveShowsTheMessageAndForgetsTheFile() {
    QFETCH(bool, save);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, message);
    DialogFixture f;
    f.Write("huge.vql", std::string(1 << 20, '7'));
    QDir(QString::fromStdString(f.folder)).mkdir(QStringLiteral("folder"));
    CCalvoraDlg& d = f.Start();
    // A successful save first gives the dialog a current file, a title and a recent entry that the
    // failing command could disturb. The field is then changed to "x=2", so a load that touched
    // the text before failing would show.
    const std::string good = f.folder + "good.vql";
    d.m_EDTEquation->setText(QStringLiteral("x=1"));
    QVERIFY(d.SaveEquationFile(good));
    d.m_EDTEquation->setText(QStringLiteral("x=2"));

    const std::string path = f.folder + name.toStdString();
    f.platform.fileAnswers = {path};
    d.OnCommand(save ? ID_SAVE_EQUATION_AS : ID_OPEN_EQUATION);
    const std::string text = QString::fromLatin1(message).arg(QString::fromStdString(path)).toStdString();
    QVERIFY(Messages(f.platform) == std::vector<std::string>{"FEHLER: " + text});
    // The current file is dropped while the title, the typed text and the recent list stay as they
    // were. The next Save therefore asks for a name instead of writing to good.vql, although the
    // title still names it.
    QVERIFY(d.m_acEquationFile.empty());
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - good.vql"));
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=2"));
    QVERIFY(Entries(d) == Paths{good});

    // With no current file, Save asks for a name again.
    f.platform.fileAnswers = {""};
    d.OnCommand(ID_SAVE_EQUATION);
    QCOMPARE(f.platform.calls.back().kind, std::string("SaveFileDialog"));
  }

  void commandLineFileIsLoadedAtStartUp() {
    DialogFixture f;
    f.Write("start.vql", "sin(x)=0.5");
    CCalvoraDlg& d = f.Start({f.folder + "start.vql"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("sin(x)=0.5"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - start.vql"));
    QVERIFY(Entries(d) == Paths{f.folder + "start.vql"});

    // A second fixture points the settings environment variables at its own folder, so from here
    // on a new dialog should be started from g and not from f.
    DialogFixture g;
    CCalvoraDlg& e = g.Start({g.folder + "missing.vql"});
    // A file that cannot be loaded from the command line costs one message box; start-up goes on
    // and the dialog still appears, without a file in its title.
    QCOMPARE(Messages(g.platform).size(), std::size_t(1));
    QCOMPARE(e.windowTitle(), QStringLiteral("Calvora"));
    QVERIFY(e.isVisible());
  }

  void recentListMovesCapsAndTellsCaseApart() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    Paths files;
    for (int i = 1; i <= 16; ++i) {
      files.push_back(f.folder + "eq" + std::to_string(i) + ".vql");
      Put(files.back(), "x=" + std::to_string(i));
    }
    // Loads 15 of the 16 files, which fills the list exactly. The last one, files[15], is held
    // back to show what happens on overflow.
    for (std::size_t i = 0; i < 15; ++i) QVERIFY(d.LoadEquationFile(files[i]));
    // Starting one past rbegin() skips eq16, which is not loaded yet, so the expected order runs
    // from eq15 down to eq1.
    Paths newestFirst(files.rbegin() + 1, files.rend());
    QVERIFY(Entries(d) == newestFirst);
    // The command number belongs to the position and not to the file: the top entry has
    // ID_RECENT_FIRST and the 15th has ID_RECENT_FIRST + 14, whatever files they hold.
    for (int p = 0; p < 15; ++p)
      QCOMPARE(RecentCommand(Recent(d)->actions()[p]), ID_RECENT_FIRST + p);

    // A known file moves to the top.
    QVERIFY(d.LoadEquationFile(files[4]));
    QCOMPARE(Entries(d).front(), files[4]);
    QCOMPARE(Entries(d).size(), std::size_t(15));
    // The 16th file drops the oldest.
    QVERIFY(d.LoadEquationFile(files[15]));
    QCOMPARE(Entries(d).size(), std::size_t(15));
    QCOMPARE(Entries(d).front(), files[15]);
    const Paths now = Entries(d);
    // eq1 was loaded first and never opened again, so it stood last when eq16 came in and is the
    // one pushed out.
    QVERIFY(std::find(now.begin(), now.end(), files[0]) == now.end());

    // Every entry opens its own file.
    for (int p = 0; p < 15; ++p) {
      // Read afresh in each round because the choice before has reordered the list. Choosing
      // position p moves that entry to the top and shifts only those above it, so position p + 1
      // still holds an entry not chosen yet and the loop visits all 15 files once.
      const std::string expected = Entries(d)[static_cast<std::size_t>(p)];
      Choose(d, p);
      QCOMPARE(d.m_acEquationFile, expected);
      QCOMPARE(d.m_EDTEquation->text().toStdString(), Read(expected));
      QCOMPARE(Entries(d).front(), expected);
    }

    // A path that differs only in letter case is another file and another entry.
    Put(f.folder + "Case.vql", "x=10");
    Put(f.folder + "case.vql", "x=20");
    QVERIFY(d.LoadEquationFile(f.folder + "Case.vql"));
    QVERIFY(d.LoadEquationFile(f.folder + "case.vql"));
    QCOMPARE(Entries(d)[0], f.folder + "case.vql");
    QCOMPARE(Entries(d)[1], f.folder + "Case.vql");
  }

  void deactivateClearAndAGoneFile() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    f.Write("a.vql", "x=1");
    f.Write("b.vql", "x=2");
    f.Write("c.vql", "x=3");
    QVERIFY(d.LoadEquationFile(f.folder + "a.vql"));
    QVERIFY(d.LoadEquationFile(f.folder + "b.vql"));

    QAction* deactivate = d.FindMenuItem(ID_RECENT_DEACTIVATE);
    deactivate->trigger();  // as the menu does: the item toggles, then the command runs
    QVERIFY(deactivate->isChecked());
    QVERIFY(d.LoadEquationFile(f.folder + "c.vql"));
    d.m_EDTEquation->setText(QStringLiteral("x=4"));
    // Saving under a new name normally adds an entry as loading does, so both ways are tried while
    // the list is switched off: neither c.vql nor d.vql may appear.
    QVERIFY(d.SaveEquationFile(f.folder + "d.vql"));
    QVERIFY(Entries(d) == (Paths{f.folder + "b.vql", f.folder + "a.vql"}));
    // The entries that are there still open.
    Choose(d, 1);
    QCOMPARE(d.m_acEquationFile, f.folder + "a.vql");
    QVERIFY(Entries(d) == (Paths{f.folder + "b.vql", f.folder + "a.vql"}));
    deactivate->trigger();
    QVERIFY(!deactivate->isChecked());
    // Switched on again, the list takes c.vql, which makes the order c, b, a. Position 1, chosen
    // below after its file is removed, is therefore b.vql.
    QVERIFY(d.LoadEquationFile(f.folder + "c.vql"));
    QCOMPARE(Entries(d).size(), std::size_t(3));

    // A chosen entry whose file has gone does nothing, and stays.
    QVERIFY(QFile::remove(QString::fromStdString(f.folder + "b.vql")));
    d.m_EDTEquation->setText(QStringLiteral("typed"));
    const Paths before = Entries(d);
    Choose(d, 1);
    QVERIFY(Entries(d) == before);
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("typed"));
    QVERIFY(Messages(f.platform).empty());

    d.FindMenuItem(ID_RECENT_CLEAR)->trigger();
    QVERIFY(Entries(d).empty());
    // Clearing removes the entries but not the whole submenu: three actions that are not file
    // entries remain.
    QCOMPARE(Recent(d)->actions().size(), 3);
  }

  void droppedEquationFileOpensWhateverTheCase() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    f.Write("EQ.VQL", "x=7");
    f.Write("notes.txt", "x=8");
    // The whole drop is judged by its first file. With notes.txt in front nothing opens, although
    // an equation file follows; the drag itself is still accepted, as Drop() verifies.
    Drop(d, {f.folder + "notes.txt", f.folder + "EQ.VQL"});  // only the first counts
    QCOMPARE(d.m_EDTEquation->text(), QString());
    Drop(d, {f.folder + "EQ.VQL", f.folder + "notes.txt"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=7"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - EQ.VQL"));
    QVERIFY(Messages(f.platform).empty());
  }

  void aFileDroppedOnAControlOpens() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    f.Write("r08.vql", "x=11");
    f.Write("other.vql", "x=12");
    d.m_EDTEquation->setText(QStringLiteral("typed"));
    DropOn(d, d.m_EDTEquation, {f.folder + "r08.vql"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=11"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora - r08.vql"));
    // The output pane is a scroll area, so the widget under the pointer is its viewport and not
    // the pane itself.
    DropOn(d, d.m_EDTOutput->viewport(), {f.folder + "other.vql"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=12"));
    // A push button takes no drops by default, so this drop has to be handled by a parent of the
    // button.
    DropOn(d, d.m_BTNSolve, {f.folder + "r08.vql"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=11"));
    // A file of another kind dropped on the field is neither opened nor typed in.
    f.Write("notes.txt", "x=8");
    // A line edit would normally insert dropped text, and DropOn() offers the address as text. The
    // unchanged field shows that this path is closed as well.
    DropOn(d, d.m_EDTEquation, {f.folder + "notes.txt"});
    QCOMPARE(d.m_EDTEquation->text(), QStringLiteral("x=11"));
    QVERIFY(Messages(f.platform).empty());
  }

  void anEquationFileKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // 0xe4 followed by "+" is not a valid UTF-8 sequence, so these bytes have to be read as
    // Latin-1, where 0xe4 is "ä" and 0xb5 is "µ".
    QTest::newRow("Latin-1") << QByteArray("x=\xe4+\xb5*2") << QStringLiteral("x=\u00e4+\u00b5*2");
    // 0xc3 0xa4 is the UTF-8 form of "ä". Read as Latin-1 it would show two characters, and saving
    // as Latin-1 would write the single byte 0xe4.
    QTest::newRow("UTF-8") << QByteArray("x=\xc3\xa4+1") << QStringLiteral("x=\u00e4+1");
    QTest::newRow("ASCII") << QByteArray("sin(x)=0.5") << QStringLiteral("sin(x)=0.5");
  }

  void anEquationFileKeepsItsBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    f.Write("in.vql", bytes.toStdString());
    QVERIFY(d.LoadEquationFile(f.folder + "in.vql"));
    QCOMPARE(d.m_EDTEquation->text(), shown);
    // Save goes to the loaded file without asking and Save As to a new one. Both must write the
    // encoding found at loading, not one fixed encoding.
    d.OnCommand(ID_SAVE_EQUATION);
    QCOMPARE(Read(f.folder + "in.vql"), bytes.toStdString());
    f.platform.fileAnswers = {f.folder + "copy.vql"};
    d.OnCommand(ID_SAVE_EQUATION_AS);
    QCOMPARE(Read(f.folder + "copy.vql"), bytes.toStdString());
  }

  void aLatin1EquationTakesUtf8OnlyForWhatLatin1CannotHold() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    f.Write("in.vql", "x=\xe4");
    QVERIFY(d.LoadEquationFile(f.folder + "in.vql"));
    d.m_EDTEquation->setText(QStringLiteral("x=\u00e4+\u20ac"));  // the euro sign has no Latin-1 byte
    d.OnCommand(ID_SAVE_EQUATION);
    // The whole text changes encoding, not just the euro sign: "ä" goes from the one byte e4 to c3
    // a4, and the euro sign becomes e2 82 ac. Mixing the two encodings would leave a file that
    // reads correctly as neither.
    QCOMPARE(Read(f.folder + "in.vql"), std::string("x=\xc3\xa4+\xe2\x82\xac"));
    // A new equation is typed, not loaded: UTF-8.
    d.OnCommand(ID_NEW_EQUATION);
    // "ä" would fit into one Latin-1 byte, so the two bytes expected below show that UTF-8 is used
    // even where Latin-1 would do.
    d.m_EDTEquation->setText(QStringLiteral("x=\u00e4"));
    f.platform.fileAnswers = {f.folder + "new.vql"};
    d.OnCommand(ID_SAVE_EQUATION);
    QCOMPARE(Read(f.folder + "new.vql"), std::string("x=\xc3\xa4"));
  }

  void replacingAFileIsAskedFirst_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("extension");
    QTest::newRow("Save result") << int(ID_SAVE_RESULT) << QByteArray("txt");
    QTest::newRow("Save equation as") << int(ID_SAVE_EQUATION_AS) << QByteArray("vql");
    QTest::newRow("Save equation without a file") << int(ID_SAVE_EQUATION) << QByteArray("vql");
  }

  void replacingAFileIsAskedFirst() {
    QFETCH(int, command);
    QFETCH(QByteArray, extension);
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    // Solving fills the output pane, so the row that saves the result has something to write in
    // place of "keep me".
    d.OnCommand(IDC_SOLVE);
    const std::string path = f.folder + "precious." + extension.toStdString();
    f.Write("precious." + extension.toStdString(), "keep me");

    // No: nothing is written, and the command ends as a cancelled one does.
    f.platform.fileAnswers = {path};
    f.platform.replaceAnswers = {false};
    d.OnCommand(command);
    // The question is the last call in the log, so no message box followed it: a refusal is not
    // reported as an error.
    QCOMPARE(f.platform.calls.back().kind, std::string("ConfirmReplace"));
    QCOMPARE(f.platform.calls.back().text, path);
    QCOMPARE(Read(path), std::string("keep me"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));
    // Because the refused path is not adopted as the current file, plain Save asks for a name
    // again in the second half, as its row of the table needs.
    QVERIFY(d.m_acEquationFile.empty());

    // Yes: the file is replaced.
    f.platform.fileAnswers = {path};
    f.platform.replaceAnswers = {true};
    d.OnCommand(command);
    // What is written depends on the command, an equation or a result, so the check is just that
    // the old content has gone.
    QVERIFY(Read(path) != "keep me");
    QVERIFY(Messages(f.platform).empty());
  }

  void savedResultKeepsTheLineBreaksOfThePane() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    const std::string path = f.folder + "result.txt";
    f.platform.fileAnswers = {path};
    d.OnCommand(ID_SAVE_RESULT);
    QCOMPARE(f.platform.calls.back().text, std::string("txt"));
    QCOMPARE(f.platform.calls.back().extra, std::string("Textfile (*.txt)|*.txt||"));
    QCOMPARE(Read(path), std::string());  // an empty pane gives an empty file

    d.m_EDTEquation->setText(QStringLiteral("2*x=4"));
    d.OnCommand(IDC_SOLVE);
    const std::string pane = d.m_EDTOutput->Text();
    QVERIFY(pane.size() > 2 && pane.compare(pane.size() - 2, 2, "\r\n") == 0);
    f.platform.fileAnswers = {path};
    d.OnCommand(ID_SAVE_RESULT);
    // The file holds the pane's text without its last line break: a pane of "a\r\nb\r\n" is saved
    // as "a\r\nb".
    QCOMPARE(Read(path), pane.substr(0, pane.size() - 2));
    // The pane's text already has "\r\n". Writing it with a further translation of "\n" would
    // double the carriage return.
    QVERIFY(Read(path).find("\r\r\n") == std::string::npos);
    QCOMPARE(d.windowTitle(), QStringLiteral("Calvora"));

    f.platform.fileAnswers = {f.folder + "no/such/result.txt"};
    d.OnCommand(ID_SAVE_RESULT);
    QVERIFY(Messages(f.platform) ==
            std::vector<std::string>{"FEHLER: File '" + f.folder + "no/such/result.txt' cannot be written."});
  }

  void resizingKeepsTheMarginsAndTheMinimumSize() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    // Once shown the whole window is at least the minimum, and the controls follow any
    // growth that took (the offscreen frame is thin, so the template grows there; a
    // real desktop's frame makes up the difference, reported a little later).
    QTRY_VERIFY(d.windowHandle()->frameGeometry().height() >= 450);
    QApplication::processEvents();
    // QRect::bottom() is top + height - 1, so 1 is added to get the edge: a client area at 0 with
    // height 450 has its bottom at 449.
    QCOMPARE(d.Client()->geometry().bottom() + 1, d.height());
    QCOMPARE(d.m_EDTOutput->geometry().bottom() + 1, d.Client()->height());

    // The layout follows the resize through events, so they are processed before the geometries
    // are read; the same holds for the later resizes and for minimising.
    d.resize(900, 640);
    QApplication::processEvents();
    const int w = d.Client()->width();
    const int h = d.Client()->height();
    const QRect solve = d.m_BTNSolve->geometry();
    const QRect field = d.m_EDTEquation->geometry();
    const QRect pane = d.m_EDTOutput->geometry();
    QCOMPARE(w - (solve.x() + solve.width()), 5);
    QCOMPARE(solve.x() - (field.x() + field.width()), 5);
    QCOMPARE(pane.x() + pane.width(), w);
    QCOMPARE(pane.y() + pane.height(), h);
    QCOMPARE(d.m_PICStrip->geometry().height(), h);

    d.resize(1000, 640);
    QApplication::processEvents();
    // Going from 900 to 1000 wide gives the 100 extra pixels to the equation field and the output
    // pane. The Solve button keeps its width and moves with the right edge.
    QCOMPARE(d.m_EDTEquation->width() - field.width(), 100);
    QCOMPARE(d.m_EDTOutput->width() - pane.width(), 100);
    QCOMPARE(d.m_BTNSolve->width(), solve.width());

    // Minimising and restoring leaves the layout as it was.
    const QRect wide = d.m_EDTEquation->geometry();
    d.showMinimized();
    QApplication::processEvents();
    d.showNormal();
    QApplication::processEvents();
    QCOMPARE(d.m_EDTEquation->geometry(), wide);
    QCOMPARE(d.m_BTNSolve->width(), solve.width());

    d.move(40, 50);
    // Taken after the move and before the shrink, so it tells whether the corner stays put when
    // 300 by 200 is enlarged to a frame of at least 640 by 450. A correction that moved the window
    // would fail the last check.
    const QPoint corner = d.windowHandle()->frameGeometry().topLeft();
    d.resize(300, 200);
    QTRY_VERIFY(d.windowHandle()->frameGeometry().width() >= 640 &&
                d.windowHandle()->frameGeometry().height() >= 450);
    QCOMPARE(d.windowHandle()->frameGeometry().topLeft(), corner);
  }

  void sidePictureAndStripAtStartUp() {
    DialogFixture f;
    CCalvoraDlg& d = f.Start();
    const QRect side = d.m_PICBanner->geometry();
    const QRect strip = d.m_PICStrip->geometry();
    QCOMPARE(strip.x(), side.x());
    QCOMPARE(strip.width(), side.width());
    // After the first layout the strip runs the column's full height, behind the picture.
    QCOMPARE(strip.y(), 0);
    // Qt keeps child widgets in stacking order, and later ones are painted over earlier ones. The
    // strip spans the picture's area, so it must come first or it would hide the picture.
    const QObjectList order = d.Client()->children();  // bottom first
    QVERIFY(order.indexOf(static_cast<QObject*>(d.m_PICStrip)) < order.indexOf(static_cast<QObject*>(d.m_PICBanner)));
  }

  void fontSettingsChangeTheFaceNotTheSize_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("family");  // empty: the desktop's general font
    QTest::newRow("no settings") << QByteArray() << QString();
    QTest::newRow("a face and a large height")
        << QByteArray("UseFontSettings=\"1\"\r\nFontDefName=\"DejaVu Serif\"\r\nFontDefHeight=\"-60\"\r\n")
        << QStringLiteral("DejaVu Serif");
    QTest::newRow("font settings off") << QByteArray("UseFontSettings=\"0\"\r\nFontDefName=\"DejaVu Serif\"\r\n")
                                       << QString();
    QTest::newRow("the template's font") << QByteArray("UseBuildInFont=\"1\"\r\nUseFontSettings=\"0\"\r\n")
                                         << QStringLiteral("MS Sans Serif");
    // The name has 26 capitals and 14 small letters, 40 characters in all. It is not cut short but
    // ignored, and the dialog uses the desktop's general font.
    QTest::newRow("a face name of 40 characters is no face")
        << QByteArray("FontDefName=\"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn\"\r\n") << QString();
  }

  void fontSettingsChangeTheFaceNotTheSize() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, family);
    // The general font differs between machines, so its family is looked up at run time and not
    // fixed in the table.
    if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    DialogFixture f;
    if (!settings.isEmpty()) WriteSettings(f, settings.toStdString());
    CCalvoraDlg& d = f.Start();
    for (QWidget* w : std::initializer_list<QWidget*>{&d, d.m_BTNSolve, d.m_EDTEquation, d.m_CHKAutoClear,
                                                      d.m_LBLEquation, d.m_BTNSin}) {
      // QFont::family() gives the family asked for, not the one the system found for it, so the
      // rows hold on a machine without these fonts. The size stays 9 points even for the row that
      // asks for a height of -60.
      QCOMPARE(w->font().family(), family);
      QCOMPARE(w->font().pointSize(), 9);
    }
    QCOMPARE(d.m_fontDialog.family(), family);
  }

  void helpFallsBackToEnglishAndThenToTheHtmlDocument() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    WriteSettings(f, "LanguageName=\"Deutsch\"\r\n");
    f.Write("Calvora_English.html", "<!DOCTYPE html><html></html>");
    CCalvoraDlg& d = f.Start();
    QCOMPARE(d.m_acLanguageName, std::string("Deutsch"));
    // Sends the help command and returns the last platform call. The files are added while the
    // dialog runs, so the choice must be made on disk at each command: first the English HTML
    // document is all there is, then the English .chm outranks it, then the German .chm outranks
    // both.
    auto opened = [&] {
      d.OnCommand(ID_HELP);
      return f.platform.calls.back().kind + " " + f.platform.calls.back().text;
    };
    QCOMPARE(opened(), "OpenDocument " + f.folder + "Calvora_English.html");
    f.Write("Calvora_English.chm", "chm");
    QCOMPARE(opened(), "OpenDocument " + f.folder + "Calvora_English.chm");
    f.Write("Calvora_Deutsch.chm", "chm");
    QCOMPARE(opened(), "OpenDocument " + f.folder + "Calvora_Deutsch.chm");
  }

  void licenseAndChangesOpenTheirFiles() {
    DialogFixture f;
    f.Write("License.txt", "MIT");
    f.Write("ReadMe.txt", "1.310");
    CCalvoraDlg& d = f.Start();
    d.FindMenuItem(ID_LICENSE)->trigger();
    QCOMPARE(f.platform.calls.back().text, f.folder + "License.txt");
    d.FindMenuItem(ID_CHANGES)->trigger();
    QCOMPARE(f.platform.calls.back().text, f.folder + "ReadMe.txt");
  }

  void infoShowsTheAboutBoxInTheDialogsFace() {
    DialogFixture f;
    WriteSettings(f, "FontDefName=\"DejaVu Serif\"\r\n");
    CCalvoraDlg& d = f.Start();
    d.m_acMBtnOk = "Fine";
    bool seen = false;
    // The about box is modal, so trigger() below does not return until it is closed. The checks
    // are queued beforehand and run inside the box's own event loop, where accept() then ends it.
    QTimer::singleShot(0, &d, [&] {
      auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
      QVERIFY(about != nullptr);
      seen = true;
      QCOMPARE(static_cast<QPushButton*>(about->Control(1))->text(), QStringLiteral("Fine"));
      QCOMPARE(about->Control(1045)->font().family(), QStringLiteral("DejaVu Serif"));
      QVERIFY(about->Control(1044)->font().bold());
      about->accept();
    });
    d.FindMenuItem(ID_INFO)->trigger();
    // A QVERIFY inside the lambda leaves just the lambda, and a timer that never fired would fail
    // nothing. This flag proves that the box was found.
    QVERIFY(seen);
  }

  void settingsSurviveACloseAndAStart() {
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    f.Write("a.vql", "x=1");
    f.Write("b.vql", "x=2");
    {
      // The inner scope ends this reference before the second Start(), which replaces the
      // fixture's dialog and destroys this one.
      CCalvoraDlg& d = f.Start();
      d.m_CHKAutoClear->setChecked(false);
      d.OnCommand(ID_ALL_SOLUTIONS);
      QVERIFY(d.LoadEquationFile(f.folder + "a.vql"));
      QVERIFY(d.LoadEquationFile(f.folder + "b.vql"));
      d.SelectLanguage("Deutsch");
      d.m_bNoStoredLanguage = false;  // a language chosen in this run is one to keep
      // Position and size are stored as edges: right is 110 + 760 = 870 and bottom is 120 + 500 =
      // 620, as the written file shows.
      d.setGeometry(110, 120, 760, 500);
      QApplication::processEvents();
      QVERIFY(d.close());
    }
    const std::string written = Read(f.SettingsFile());
    // Compares the whole file, so the order of the keys, the "\r\n" endings and the recent
    // entries, newest first, are fixed too. A new setting has to be added here.
    QCOMPARE(written, "AlwaysClearSolution=\"0\"\r\nDeactivate=\"0\"\r\nWinRectLeft=\"110\"\r\nWinRectTop=\"120\"\r\n"
                      "WinRectRight=\"870\"\r\nWinRectBottom=\"620\"\r\nWinMax=\"0\"\r\nLanguageName=\"Deutsch\"\r\n"
                      "Recent=\"" + f.folder + "b.vql\"\r\nRecent=\"" + f.folder + "a.vql\"\r\nShowReasons=\"0\"\r\n"
                      "AllSolutions=\"1\"\r\n");

    CCalvoraDlg& again = f.Start();
    QVERIFY(again.AllSolutionsShown());
    QVERIFY(again.FindMenuItem(ID_ALL_SOLUTIONS)->isChecked());
    QVERIFY(!again.m_CHKAutoClear->isChecked());
    QCOMPARE(again.geometry(), QRect(110, 120, 760, 500));
    QVERIFY(Entries(again) == (Paths{f.folder + "b.vql", f.folder + "a.vql"}));
    QCOMPARE(again.m_acLanguageName, std::string("Deutsch"));
    QCOMPARE(again.m_BTNSolve->text(), QStringLiteral("Lösen"));

    // Exit ends the run without a word to the settings file.
    again.setGeometry(300, 310, 800, 600);
    again.FindMenuItem(ID_APP_EXIT)->trigger();
    QCOMPARE(Read(f.SettingsFile()), written);
  }

  void settingsEdgeCases() {
    {
      DialogFixture f;
      WriteSettings(f, "WinMax=\"1\"\r\n");
      CCalvoraDlg& d = f.Start();
      QVERIFY(d.isMaximized());
      QVERIFY(d.m_CHKAutoClear->isChecked());
      QVERIFY(d.close());
      QVERIFY(Read(f.SettingsFile()).find("WinMax=\"1\"") != std::string::npos);
    }
    // One bad left edge, at zero, negative or not a number, discards the whole rectangle. The
    // other three values are usable in all three cases, yet the dialog opens at the template's
    // place and size.
    for (const char* rect : {"WinRectLeft=\"0\"\r\nWinRectTop=\"100\"\r\nWinRectRight=\"900\"\r\nWinRectBottom=\"700\"\r\n",
                             "WinRectLeft=\"-200\"\r\nWinRectTop=\"100\"\r\nWinRectRight=\"900\"\r\nWinRectBottom=\"700\"\r\n",
                             "WinRectLeft=\"abc\"\r\nWinRectTop=\"100\"\r\nWinRectRight=\"900\"\r\nWinRectBottom=\"700\"\r\n"}) {
      DialogFixture plain;
      // The expected place is measured from a dialog started without a settings file, because it
      // depends on the desktop the test runs on.
      const QRect templatePlace = plain.Start().geometry();
      // A window still on screen would move where a real desktop places the next one.
      plain.dlg->hide();
      DialogFixture f;
      WriteSettings(f, rect);
      QCOMPARE(f.Start().geometry(), templatePlace);
    }
    {
      // Three entries, the second gone: two come back in file order, and two are written.
      DialogFixture f;
      f.Write("one.vql", "x=1");
      f.Write("three.vql", "x=3");
      // two.vql is listed but never created. The file lists the newest first, so the entries must
      // not be reversed on loading: one.vql stays on top.
      WriteSettings(f, "Recent=\"" + f.folder + "one.vql\"\r\nRecent=\"" + f.folder + "two.vql\"\r\nRecent=\"" +
                           f.folder + "three.vql\"\r\n");
      CCalvoraDlg& d = f.Start();
      QVERIFY(Entries(d) == (Paths{f.folder + "one.vql", f.folder + "three.vql"}));
      QVERIFY(d.close());
      const std::string written = Read(f.SettingsFile());
      QVERIFY(written.find("Recent=\"" + f.folder + "one.vql\"\r\nRecent=\"" + f.folder + "three.vql\"\r\n") !=
              std::string::npos);
      QVERIFY(written.find("two.vql") == std::string::npos);
    }
    {
      // Switched off with two entries: the mark shows, the list stays empty, and so does the next file.
      DialogFixture f;
      f.Write("one.vql", "x=1");
      f.Write("two.vql", "x=2");
      WriteSettings(f, "Deactivate=\"1\"\r\nRecent=\"" + f.folder + "one.vql\"\r\nRecent=\"" + f.folder +
                           "two.vql\"\r\n");
      CCalvoraDlg& d = f.Start();
      QVERIFY(d.FindMenuItem(ID_RECENT_DEACTIVATE)->isChecked());
      QVERIFY(Entries(d).empty());
      QVERIFY(d.close());
      const std::string written = Read(f.SettingsFile());
      QVERIFY(written.find("Deactivate=\"1\"") != std::string::npos);
      QVERIFY(written.find("Recent=") == std::string::npos);
    }
    {
      // A language that is not on the list: English texts, and the list's default is written.
      DialogFixture f;
      QVERIFY(f.ShipLanguages());
      WriteSettings(f, "LanguageName=\"Klingon\"\r\n");
      CCalvoraDlg& d = f.Start();
      QCOMPARE(d.m_BTNSolve->text(), QStringLiteral("Solve"));
      QVERIFY(d.close());
      QVERIFY(Read(f.SettingsFile()).find("LanguageName=\"English\"") != std::string::npos);
    }
    {
      // No stored language: the list's default is followed, and nothing is written for it.
      DialogFixture f;
      QVERIFY(f.ShipLanguages());
      CCalvoraDlg& d = f.Start();
      QCOMPARE(d.m_acLanguageName, std::string("English"));
      QVERIFY(d.close());
      QVERIFY(Read(f.SettingsFile()).find("LanguageName=\"\"") != std::string::npos);
    }
  }
};

}  // namespace window

// Supplies main() with a QApplication, which must exist before a fixture creates a widget. As the
// Q_OBJECT class is defined in a .cpp file, its generated .moc file is included after it.
QTEST_MAIN(window::DialogFilesTest)
#include "dialog_files_test.moc"
