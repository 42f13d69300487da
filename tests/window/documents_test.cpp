// SPDX-License-Identifier: MIT
// Which help document the Help command opens.
#include "window/documents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// Builds small help folders in a temporary directory and checks which path the lookup returns for
// a given language. The data rows fix the order of preference: compiled help in the language,
// compiled English help, HTML in the language, then English HTML. A last test runs the same lookup
// on the real data folder and checks that the page it names is a whole HTML file.
class DocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void help_data() {
    QTest::addColumn<QStringList>("present");  // a name ending in '/' is a folder
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("opened");
    QTest::newRow("the language's own") << QStringList{"Calvora_Deutsch.chm", "Calvora_English.chm"}
                                        << QByteArray("Deutsch") << QByteArray("Calvora_Deutsch.chm");
    QTest::newRow("English compiled help before any HTML")
        << QStringList{"Calvora_English.chm", "Calvora_Deutsch.html"} << QByteArray("Deutsch")
        << QByteArray("Calvora_English.chm");
    QTest::newRow("no compiled help: the language's HTML")
        << QStringList{"Calvora_Deutsch.html", "Calvora_English.html"} << QByteArray("Deutsch")
        << QByteArray("Calvora_Deutsch.html");
    QTest::newRow("English HTML") << QStringList{"Calvora_English.html"} << QByteArray("Deutsch")
                                  << QByteArray("Calvora_English.html");
    QTest::newRow("no language yet") << QStringList{"Calvora_English.html"} << QByteArray("")
                                     << QByteArray("Calvora_English.html");
    // With no candidate on disk the result is still a path, the English compiled help, so a
    // returned name does not prove that the file exists.
    QTest::newRow("nothing there") << QStringList{} << QByteArray("Deutsch") << QByteArray("Calvora_English.chm");
    QTest::newRow("a folder is no document") << QStringList{"Calvora_Deutsch.chm/"} << QByteArray("Deutsch")
                                             << QByteArray("Calvora_English.chm");
  }

  void help() {
    QFETCH(QStringList, present);
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, opened);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : present) {
      if (name.endsWith(QLatin1Char('/'))) {
        // Dropping the slash makes "Calvora_Deutsch.chm/" a folder called "Calvora_Deutsch.chm",
        // which a mere check for existence would accept.
        QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
      } else {
        // Opening for writing creates an empty file, which is enough because the lookup is
        // expected to go by names.
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
      }
    }
    const std::string folder = dir.path().toStdString() + "/";
    QCOMPARE(window::HelpDocumentPath(folder, language.toStdString()), folder + opened.toStdString());
  }

  void shippedHelpIsFoundInTheDataFolder() {
    const std::string folder = CALVORA_DATA_DIR "/";
    // This holds only while the data folder has no Calvora_English.chm, since compiled help would
    // win.
    QCOMPARE(window::HelpDocumentPath(folder, "English"), folder + "Calvora_English.html");
    QFile html(QString::fromStdString(folder + "Calvora_English.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray text = html.readAll();
    QVERIFY(text.startsWith("<!DOCTYPE html>"));
    QVERIFY(text.trimmed().endsWith("</html>"));
  }
};

QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
