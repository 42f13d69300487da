// SPDX-License-Identifier: MIT
// The desktop through Qt: the real file dialogs, their filters, and what a link opens.
#include "window/platform.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <string>

#include "window/about_dlg.h"

namespace window {
namespace {

// A QVERIFY that fails here records the failure and leaves only this helper, so the calling test
// runs on. The file is closed when f goes out of scope, so its bytes are written before a dialog
// looks at it.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Types a name into the file dialog that is up and presses its accept button.
// When the dialog asks whether to replace a file, `replace` answers and the
// question is kept in `question`; a dialog still up after that is cancelled.
void TypeIntoFileDialog(const QString& name, bool replace, QString* question, QStringList* filters) {
  // Call this before the dialog is opened: the timer only fires once the blocking dialog call runs
  // its own event loop. The lambda copies the two pointers, so the strings behind them must
  // outlive that call.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    *filters = dialog->nameFilters();
    // The line edit is found by the object name that Qt's own file dialog gives it; a native
    // desktop dialog has no such child.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    // Queued before the accept below, because accept does not return while the replace question is
    // up. If no question comes, the cast yields null and question stays empty.
    QTimer::singleShot(0, [=] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        *question = box->text();
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
      }
    });
    // QFileDialog declares accept as protected, so it is invoked by name. The direct connection
    // runs it at once, and the next line already sees the outcome: after a No the dialog is still
    // visible and must be rejected, or the blocking call would never return.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    if (dialog->isVisible()) dialog->reject();
  });
}

}  // namespace

// The filter and link tests only compare converted values; the two dialog tests open real modal
// dialogs on files in a temporary directory of their own.
class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  // A filter is a row of description|patterns pairs closed by a double bar. Patterns are added in
  // brackets only where the description does not already end with them: "Equations|*.vql||"
  // becomes "Equations (*.vql)".
  void filtersNameTheirPatternsOnce_data() {
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("equation files") << QByteArray("Calvora file (*.vql)|*.vql||")
                                    << QByteArray("Calvora file (*.vql)");
    QTest::newRow("text files") << QByteArray("Textfile (*.txt)|*.txt||") << QByteArray("Textfile (*.txt)");
    QTest::newRow("a description without patterns") << QByteArray("Equations|*.vql||")
                                                    << QByteArray("Equations (*.vql)");
    // Brackets alone are not enough to count as patterns: "(plain)" differs from "*.txt", so
    // "(*.txt)" still follows it.
    QTest::newRow("other words in brackets") << QByteArray("Text (plain)|*.txt||")
                                             << QByteArray("Text (plain) (*.txt)");
    // Pairs are joined by ";;", the separator Qt expects between name filters.
    QTest::newRow("two pairs, two patterns") << QByteArray("Calvora (*.vql)|*.vql|Any (*.vql;*.txt)|*.vql;*.txt||")
                                             << QByteArray("Calvora (*.vql);;Any (*.vql;*.txt)");
    // Blanks and semicolons both separate patterns, so "(*.vql *.txt)" matches "*.vql;*.txt" and
    // nothing is appended.
    QTest::newRow("two patterns, Qt's way") << QByteArray("Any (*.vql *.txt)|*.vql;*.txt||")
                                            << QByteArray("Any (*.vql *.txt)");
    QTest::newRow("no bar at all") << QByteArray("Calvora file (*.vql)") << QByteArray("Calvora file (*.vql)");
  }

  void filtersNameTheirPatternsOnce() {
    QFETCH(QByteArray, filter);
    QFETCH(QByteArray, shown);
    QCOMPARE(QtFilterText(filter.toStdString()), shown.toStdString());
  }

  void linksOpenAsAddressesAndPathsAsFiles_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web") << QByteArray("https://calvora.example.org/") << QUrl("https://calvora.example.org/");
    QTest::newRow("mail") << QByteArray("mailto:calvora@example.org") << QUrl("mailto:calvora@example.org");
    QTest::newRow("absolute path") << QByteArray("/opt/calvora/License.txt")
                                   << QUrl("file:///opt/calvora/License.txt");
    // A colon does not by itself make an address: the slashes before it cannot be part of a URL
    // scheme.
    QTest::newRow("path with a colon") << QByteArray("/opt/calvora/a:b.txt") << QUrl("file:///opt/calvora/a:b.txt");
    QTest::newRow("path with a blank") << QByteArray("/opt/my calvora/ReadMe.txt")
                                       << QUrl::fromLocalFile(QStringLiteral("/opt/my calvora/ReadMe.txt"));
    // A name without scheme or directory becomes a relative file URL; it is not resolved against
    // any folder here.
    QTest::newRow("bare file name") << QByteArray("Calvora_English.chm")
                                    << QUrl::fromLocalFile(QStringLiteral("Calvora_English.chm"));
  }

  void linksOpenAsAddressesAndPathsAsFiles() {
    QFETCH(QByteArray, target);
    QFETCH(QUrl, url);
    QCOMPARE(DocumentUrl(target.toStdString()), url);
  }

  void theAboutBoxLinksAreAddresses() {
    for (const AboutLink& link : kAboutLinks) {
      const QUrl url = DocumentUrl(link.target);
      QCOMPARE(url, QUrl(QString::fromUtf8(link.target)));
      // A target taken for a path would fail here, and the message names it.
      QVERIFY2(!url.isLocalFile(), link.target);
    }
  }

  void theSaveDialogAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("chosen");  // empty: cancelled
    QTest::addColumn<bool>("asked");
    QTest::newRow("existing file, no") << "taken.vql" << false << QString() << true;
    QTest::newRow("existing file, yes") << "taken.vql" << true << "taken.vql" << true;
    // The extension is added before the question, so the question is about the file written.
    QTest::newRow("existing file typed without extension, no") << "taken" << false << QString() << true;
    // The typed "taken" becomes "taken.vql", which exists, so the question appears and Yes returns
    // the completed name.
    QTest::newRow("existing file typed without extension, yes") << "taken" << true << "taken.vql" << true;
    // No question is asked for a new file, so the replace value has no effect in this row.
    QTest::newRow("new file") << "fresh" << false << "fresh.vql" << false;
  }

  void theSaveDialogAsksBeforeReplacing() {
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    Put(dir.filePath(QStringLiteral("taken.vql")), "x=1");
    CQtPlatform platform;
    // A marker value: after a cancel it must still be there, which shows that the dialog call
    // leaves path alone unless it succeeds.
    std::string path = "unchanged";
    QString question;
    QStringList filters;
    TypeIntoFileDialog(dir.filePath(typed), replace, &question, &filters);
    const bool ok = platform.SaveFileDialog(nullptr, "vql", "Calvora file (*.vql)|*.vql||", path);
    QCOMPARE(filters, QStringList{QStringLiteral("Calvora file (*.vql)")});
    QCOMPARE(ok, !chosen.isEmpty());
    QCOMPARE(QString::fromStdString(path), chosen.isEmpty() ? QStringLiteral("unchanged") : dir.filePath(chosen));
    QCOMPARE(!question.isEmpty(), asked);
    // In the rows that type only "taken", this shows that the question names the completed file.
    if (asked) QVERIFY2(question.contains(QStringLiteral("taken.vql")), qPrintable(question));
  }

  void theOpenDialogTakesAnExistingNameAsItIs() {
    QTemporaryDir dir;
    // Both names exist on purpose. If the default extension were added to "noext", the dialog
    // would still succeed, with "noext.vql", and only the path comparison would tell.
    Put(dir.filePath(QStringLiteral("noext")), "x=2");
    Put(dir.filePath(QStringLiteral("noext.vql")), "x=3");
    CQtPlatform platform;
    std::string path;
    QString question;
    QStringList filters;
    TypeIntoFileDialog(dir.filePath(QStringLiteral("noext")), false, &question, &filters);
    QVERIFY(platform.OpenFileDialog(nullptr, "vql", "Calvora file (*.vql)|*.vql||", path));
    QCOMPARE(QString::fromStdString(path), dir.filePath(QStringLiteral("noext")));
    QCOMPARE(filters, QStringList{QStringLiteral("Calvora file (*.vql)")});
    QVERIFY(question.isEmpty());
  }
};

}  // namespace window

QTEST_MAIN(window::PlatformTest)
#include "platform_test.moc"
