// SPDX-License-Identifier: MIT
// What a screen reader hears of a solve: a listener on the accessibility bus, in a
// process of its own, receives the heading and the final line of each new solution.
// Run by with_accessibility.sh.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"

namespace window {
namespace {

// One event the listener printed: type, role, name and data.
struct Heard {
  QString type, role, name, data;
};

QString Unescape(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
      out += text[i + 1] == QLatin1Char('n') ? QLatin1Char('\n') : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

class Listener {
 public:
  bool Start() {
    const QByteArray script = qgetenv("CALVORA_ATSPI_LISTENER");
    if (script.isEmpty()) return false;
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_Process.start(QStringLiteral("/usr/bin/python3"),
                    {QString::fromLocal8Bit(script), QString::number(QCoreApplication::applicationPid())});
    if (!m_Process.waitForStarted(10000)) return false;
    for (int i = 0; i < 200 && !m_Ready; ++i) {
      Read();
      if (!m_Ready) QTest::qWait(50);
    }
    return m_Ready;
  }

  ~Listener() {
    m_Process.kill();
    m_Process.waitForFinished(5000);
  }

  // Whether an event was heard from a source of `role` whose name (or the
  // event's data) is `text`, within a few seconds.
  bool HeardFrom(const char* role, const QString& text, int tries = 200) {
    for (int i = 0; i < tries; ++i) {
      Read();
      for (const Heard& h : m_Heard)
        if (h.role == QLatin1String(role) && (h.name == text || h.data == text)) return true;
      QTest::qWait(50);
    }
    return false;
  }
  bool HeardNotification(const QString& text) { return HeardFrom("notification", text); }

  QString All() const {
    QStringList lines;
    for (const Heard& h : m_Heard)
      if (h.role == QLatin1String("notification")) lines << h.type + " | " + h.name + " | " + h.data;
    return lines.join(QLatin1Char('\n'));
  }

 private:
  void Read() {
    m_Pending += QString::fromUtf8(m_Process.readAllStandardOutput());
    qsizetype end;
    while ((end = m_Pending.indexOf(QLatin1Char('\n'))) >= 0) {
      const QString line = m_Pending.left(end);
      m_Pending.remove(0, end + 1);
      if (line == QLatin1String("ready")) {
        m_Ready = true;
        continue;
      }
      const QStringList f = line.split(QLatin1Char('\t'));
      if (f.size() == 4) m_Heard.push_back({f[0], f[1], Unescape(f[2]), Unescape(f[3])});
    }
  }

  QProcess m_Process;
  QString m_Pending;
  bool m_Ready = false;
  std::vector<Heard> m_Heard;
};


}  // namespace

class AnnouncementTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("CALVORA_ATSPI_LISTENER"))
      QSKIP("needs an X server and an accessibility bus: run through with_accessibility.sh");
  }

  // Each solve is announced with its heading and final line, in the language chosen;
  // an error is announced with its message.
  void eachSolutionIsHeardByAListener() {
    Listener listener;
    QVERIFY2(listener.Start(), "the listener did not start");
    DialogFixture f;
    QVERIFY(f.ShipLanguages());
    CCalvoraDlg& d = f.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The bridge learns of the listener's registration over the bus, a moment
    // later: until the listener hears a name change of the window's, nothing
    // said is sure to reach it.
    bool connected = false;
    for (int i = 0; i < 40 && !connected; ++i) {
      const QString probe = QStringLiteral("probe %1").arg(i);
      d.m_BTNSolve->setAccessibleName(probe);
      connected = listener.HeardFrom("push button", probe, 5);
    }
    QVERIFY2(connected, qPrintable(listener.All()));
    d.m_BTNSolve->setAccessibleName(QString());

    const struct {
      const char* language;
      const char* equation;
      const char* heard;
    } rows[] = {
        {"English", "2*x=4", "Solution of '2*x=4'\nx = 2"},
        {"English", "x=", "Solution of 'x='\nERROR 9: CHARACTER 2: Missing characters after operator ' = '."},  // as the pane shows it
        {"English", "cos(x)=x/3", "Solution of 'cos(x)=x/3'\nNumerical solution: x = 1.17012 (checked)."},
        {"Deutsch", "3*x=6", "L\u00f6sung von '3*x=6'\nx = 2"},
    };
    for (const auto& row : rows) {
      d.SelectLanguage(row.language);
      d.m_EDTEquation->setText(QString::fromLatin1(row.equation));
      d.m_EDTEquation->setFocus();
      QTest::keyClick(d.m_EDTEquation, Qt::Key_Return);
      const QString heard = QString::fromUtf8(row.heard);
      QVERIFY2(listener.HeardNotification(heard), qPrintable(QStringLiteral("not heard: ") + heard + "\nheard:\n" +
                                                              listener.All()));
    }
  }
};

}  // namespace window

QTEST_MAIN(window::AnnouncementTest)
#include "announcement_test.moc"
