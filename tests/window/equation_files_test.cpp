// SPDX-License-Identifier: MIT
// Equation and result files on disk, and the file-name pieces of a path.
#include "window/equation_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// Exercises the file and path functions of the window code against real files in a temporary
// folder. Each slot ending in _data fills a table, and the slot of the same name without that
// ending runs once per row, fetching the columns by name. The helpers reach the disk through QFile
// alone, so reading and writing are checked against independent access. One folder serves nearly
// all slots, so files from earlier rows and slots are still there when later ones run.
class EquationFilesTest : public QObject {
  Q_OBJECT

  std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
  // A failed check marks the running test as failed but returns from this helper only. The file is
  // closed when f goes out of scope, so the caller can read it at once.
  void Put(const char* name, const QByteArray& bytes) const {
    QFile f(QString::fromStdString(Path(name)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
  }
  // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
  std::string Get(const char* name) const {
    QFile f(QString::fromStdString(Path(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
  }

  QTemporaryDir dir_;

 private slots:
  void nameAndExtension_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("extension");
    QTest::newRow("slashes") << QByteArray("/home/ann/eq.vql") << QByteArray("eq.vql") << QByteArray(".vql");
    // The extension comes back in lower case while the name keeps its case.
    QTest::newRow("backslashes, upper case") << QByteArray("C:\\Equations\\EQ.VQL") << QByteArray("EQ.VQL")
                                             << QByteArray(".vql");
    QTest::newRow("mixed") << QByteArray("mixed/sub\\Name.Vql") << QByteArray("Name.Vql") << QByteArray(".vql");
    QTest::newRow("bare name") << QByteArray("eq.vql") << QByteArray("eq.vql") << QByteArray(".vql");
    QTest::newRow("no dot") << QByteArray("notes") << QByteArray("notes") << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
    // The first character is never looked at: neither as a separator nor as the dot.
    QTest::newRow("file in the root") << QByteArray("/eq.vql") << QByteArray("/eq.vql") << QByteArray(".vql");
    QTest::newRow("leading dot") << QByteArray(".vql") << QByteArray(".vql") << QByteArray("");
    // A separator that ends the path is passed over.
    QTest::newRow("trailing separator") << QByteArray("/home/ann/dir/") << QByteArray("dir/") << QByteArray("");
    // The last dot decides: "archive.tar.GZ" gives ".gz", not ".tar.gz".
    QTest::newRow("two dots") << QByteArray("archive.tar.GZ") << QByteArray("archive.tar.GZ") << QByteArray(".gz");
    // The extension starts at the last dot of the whole path, even when a separator follows that
    // dot.
    QTest::newRow("dot in a folder") << QByteArray("dir.v1/file") << QByteArray("file") << QByteArray(".v1/file");
  }

  void nameAndExtension() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, extension);
    QCOMPARE(window::FileNamePart(path.toStdString()), name.toStdString());
    QCOMPARE(window::ExtensionPart(path.toStdString()), extension.toStdString());
  }

  void equationReadsBackAsWritten_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("equation") << QByteArray("2*x+3=11");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks kept") << QByteArray("sin( x ) = 0.5 ");
    QTest::newRow("utf-8") << QByteArray("x=\xc3\xa4");
    // A lone 0xe4 is not valid UTF-8, so a round trip that decoded the text would change it.
    QTest::newRow("latin-1 byte") << QByteArray("x=\xe4");
  }

  void equationReadsBackAsWritten() {
    QFETCH(QByteArray, text);
    const std::string bytes = text.toStdString();
    QVERIFY(window::WriteFileBytes(Path("eq.vql"), bytes));
    QCOMPARE(Get("eq.vql"), bytes);  // no terminator, no line break
    // Starts non-empty so that the "empty" row fails if the read reports success without assigning
    // the text.
    std::string back = "old";
    QVERIFY(window::ReadEquationFile(Path("eq.vql"), &back));
    QCOMPARE(back, bytes);
  }

  void readStopsAtAZeroByte() {
    // The length is given because the literal holds a zero byte: 3 + 1 + 7 = 11. Without it the
    // array would end at "x=1" and the zero would never reach the disk.
    Put("zero.vql", QByteArray("x=1\0garbage", 11));
    std::string text;
    QVERIFY(window::ReadEquationFile(Path("zero.vql"), &text));
    QCOMPARE(text, std::string("x=1"));
  }

  void unreadableFilesLeaveTheTextAlone() {
    // The limit is inclusive: a file of exactly this size loads, one byte more is refused.
    constexpr auto kLimit = static_cast<qsizetype>(window::kMaxEquationFileBytes);
    Put("big.vql", QByteArray(kLimit + 1, 'x'));
    Put("limit.vql", QByteArray(kLimit, 'x'));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.vql")));
    // Nobody writes to the pipe: reading it would block for ever.
    QCOMPARE(mkfifo(Path("pipe.vql").c_str(), 0600), 0);
    for (const char* name : {"missing.vql", "big.vql", "folder.vql", "pipe.vql", ""}) {
      std::string text = "kept";
      // An empty name skips Path, which would turn it into the temporary folder's own path.
      QVERIFY2(!window::ReadEquationFile(*name ? Path(name) : std::string(), &text), name);
      QCOMPARE(text, std::string("kept"));
    }
    std::string text;
    QVERIFY(window::ReadEquationFile(Path("limit.vql"), &text));
    QCOMPARE(text.size(), window::kMaxEquationFileBytes);
  }

  void resultKeepsOneCrLfPerLineBreak_data() {
    QTest::addColumn<QByteArray>("pane");
    QTest::addColumn<QByteArray>("file");
    // The last two characters are dropped whatever they are: "abc" gives "a", "x=2\r\n" gives
    // "x=2", and two or fewer leave nothing.
    QTest::newRow("empty pane") << QByteArray("") << QByteArray("");
    QTest::newRow("only a line break") << QByteArray("\r\n") << QByteArray("");
    QTest::newRow("two characters") << QByteArray("ab") << QByteArray("");
    QTest::newRow("three characters") << QByteArray("abc") << QByteArray("a");
    QTest::newRow("one line") << QByteArray("x=2\r\n") << QByteArray("x=2");
    QTest::newRow("solution block") << QByteArray("----\r\nx = 2\r\n<=> x = 2\r\n")
                                    << QByteArray("----\r\nx = 2\r\n<=> x = 2");
  }

  void resultKeepsOneCrLfPerLineBreak() {
    QFETCH(QByteArray, pane);
    QFETCH(QByteArray, file);
    QVERIFY(window::WriteFileBytes(Path("result.txt"), window::ResultFileBytes(pane.toStdString())));
    QCOMPARE(Get("result.txt"), file.toStdString());
  }

  // The expected texts contain the path that the test slot passes in, so the two must change
  // together.
  void messageTakesThePath_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("default") << QByteArray("File '%s' cannot be opened.") << QByteArray("File '/a/%d.vql' cannot be opened.");
    QTest::newRow("percent sign") << QByteArray("100%% sure: %s") << QByteArray("100% sure: /a/%d.vql");
    // Every format is filled by one rule: a conversion beyond the arguments gives nothing.
    QTest::newRow("second placeholder empty") << QByteArray("%s and %s") << QByteArray("/a/%d.vql and ");
    // Without a placeholder the path is left out, not appended.
    QTest::newRow("no placeholder") << QByteArray("Cannot open.") << QByteArray("Cannot open.");
    QTest::newRow("lone percent at the end") << QByteArray("%s %") << QByteArray("/a/%d.vql %");
  }

  void messageTakesThePath() {
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, text);
    // The path's own '%' is never read as a conversion.
    QCOMPARE(window::FormatWithPath(format.toStdString(), "/a/%d.vql"), text.toStdString());
  }

  void writeReplacesContentAndReportsFailure() {
    // Longer than its replacement, so a write that did not shorten the file would leave a visible
    // tail.
    Put("old.txt", QByteArray("a much longer old content"));
    QVERIFY(window::WriteFileBytes(Path("old.txt"), "new"));
    QCOMPARE(Get("old.txt"), std::string("new"));

    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(!window::WriteFileBytes(Path("sub"), "x"));
    // Missing parent folders are not created; the write fails.
    QVERIFY(!window::WriteFileBytes(Path("no/such/folder/eq.vql"), "x"));
    QVERIFY(!window::WriteFileBytes("", "x"));
    // A full device takes the open but not the bytes: that must not count as written.
    if (QFile::exists(QStringLiteral("/dev/full"))) QVERIFY(!window::WriteFileBytes("/dev/full", "x=1"));
  }

  void writeReplacesTheFileWholeAndKeepsItsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("private") << 0600;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("executable") << 0755;
  }

  void writeReplacesTheFileWholeAndKeepsItsMode() {
    QFETCH(int, mode);
    // A folder of its own for each row, because the last check lists everything in it.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("kept.vql")).toStdString();
    QVERIFY(window::WriteFileBytes(path, "x=1"));
    // Sets the mode outright, so the result does not depend on the umask.
    QCOMPARE(chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
    struct stat before {};
    QCOMPARE(stat(path.c_str(), &before), 0);

    QVERIFY(window::WriteFileBytes(path, "x=22"));
    struct stat after {};
    QCOMPARE(stat(path.c_str(), &after), 0);
    // The mask removes the file type bits from st_mode and leaves the permission bits.
    QCOMPARE(static_cast<int>(after.st_mode & 07777), mode);
    // A new file took the old one's name: the old one was never opened for writing.
    QVERIFY(after.st_ino != before.st_ino);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.vql")});
  }

  void aWriteThatCannotFinishKeepsTheOldFile() {
    Put("whole.txt", QByteArray("x = 2"));
    // The disk "fills up" after 64 bytes.
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 64;
    // By default this signal ends the process; ignored, it lets the oversized write fail with an
    // error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked only after the limit and handler are restored, because a
    // failing QVERIFY returns at once and would leave both in force for the rest of the run.
    const bool written = window::WriteFileBytes(Path("whole.txt"), std::string(4096, 'y'));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    QVERIFY(!written);
    QCOMPARE(Get("whole.txt"), std::string("x = 2"));
  }
};

QTEST_MAIN(EquationFilesTest)
#include "equation_files_test.moc"
