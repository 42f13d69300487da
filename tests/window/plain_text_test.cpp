// SPDX-License-Identifier: MIT
// Texts from outside (paths, language texts) are shown as they stand: never as
// markup, and never as an instruction to read a file.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include "dialog_fixture.h"
#include "window/equation_files.h"
#include "window/platform.h"

namespace window {
namespace {

// Counts every opening of one file from the moment it is made.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, path.c_str(), IN_OPEN)) {}
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Valid() const { return watch_ >= 0; }
  int Opens() {
    QApplication::processEvents();
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        ++opens_;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return opens_;
  }

 private:
  int fd_;
  int watch_;
  int opens_ = 0;
};

// Whatever the widget shows of its text, laid out and painted.
void Paint(QWidget* w) { (void)w->grab(); }

// The texts that a rich-text reading would turn into a picture or bold type.
struct Hostile {
  std::string image;  // an <img> naming the probe
  std::string markup = "<b>bold</b> x<y";
};

}  // namespace

class PlainTextTest : public QObject {
  Q_OBJECT

  QTemporaryDir probeDir_;
  std::string probe_;
  Hostile hostile_;

 private slots:
  void initTestCase() {
    probe_ = probeDir_.filePath(QStringLiteral("probe.png")).toStdString();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(QString::fromStdString(probe_)));
    hostile_.image = "<img src=" + probe_ + ">";
  }

  // The probe sees a label that takes the text as markup read the picture, so
  // that its silence below means something.
  void theProbeSeesAPictureBeingRead() {
    OpenWatch watch(probe_);
    QVERIFY(watch.Valid());
    QLabel rich;
    rich.setText(QString::fromStdString(hostile_.image));
    rich.show();
    Paint(&rich);
    QVERIFY(watch.Opens() > 0);
  }

  void aPathInAMessageBoxIsShownAsItStands() {
    const std::string path = "/tmp/" + hostile_.image + "/" + hostile_.markup + ".vql";
    const std::string text = FormatWithPath("File '%s' cannot be opened.", path);
    OpenWatch watch(probe_);
    QVERIFY(watch.Valid());
    CQtPlatform platform;
    bool seen = false;
    Qt::TextFormat format = Qt::RichText;
    QString shown, caption;
    QTimer::singleShot(0, [&] {
      // Read first, checked once the box is closed, so a failure cannot leave it up.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = true;
      format = box->textFormat();
      shown = box->text();
      caption = box->windowTitle();
      Paint(box);
      box->accept();
    });
    platform.MessageBox(nullptr, text, hostile_.markup);
    QVERIFY(seen);
    QCOMPARE(watch.Opens(), 0);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown.toStdString(), text);
    QCOMPARE(caption.toStdString(), hostile_.markup);
  }

  void languageTextsAreShownAsTheyStand() {
    DialogFixture f;
    f.Write("Languages.ini", "DefautltLanguage=\"Hostile\"\r\nLanguageName=\"Hostile\"\r\nLanguageFile=\"Hostile.ini\"\r\n");
    f.Write("Hostile.ini", "FrmMain.m_LBLEquation=\"" + hostile_.image + "\"\r\n" +
                               "FrmMain.m_BTNSolve=\"" + hostile_.markup + "\"\r\n" +
                               "FrmMain.m_CHKAutoClear=\"" + hostile_.markup + "\"\r\n" +
                               "FrmMain.m_EDTEquation=\"" + hostile_.image + "\"\r\n" +
                               "FrmMain.m_BTNSin=\"" + hostile_.markup + "\"\r\n");
    OpenWatch watch(probe_);
    QVERIFY(watch.Valid());
    CCalvoraDlg& d = f.Start();
    Paint(&d);
    QCOMPARE(watch.Opens(), 0);

    QCOMPARE(d.m_LBLEquation->textFormat(), Qt::PlainText);
    QCOMPARE(d.m_LBLEquation->text().toStdString(), hostile_.image);
    QCOMPARE(d.m_BTNSolve->text().toStdString(), hostile_.markup);
    QCOMPARE(d.m_CHKAutoClear->text().toStdString(), hostile_.markup);

    // A tooltip, as the pointer resting on the control asks for it.
    const std::pair<QWidget*, std::string> tips[] = {{d.m_EDTEquation, hostile_.image},
                                                     {d.m_BTNSin, hostile_.markup}};
    for (const auto& [control, text] : tips) {
      QCOMPARE(control->toolTip().toStdString(), text);
      const QPoint at = control->rect().center();
      QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
      QApplication::sendEvent(control, &help);
      QVERIFY(QToolTip::isVisible());
      // What the tip shows, read as its label reads it, is the text itself.
      QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().toStdString(), text);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel")) Paint(top);
      QToolTip::hideText();
    }
    QCOMPARE(watch.Opens(), 0);
  }
};

}  // namespace window

QTEST_MAIN(window::PlainTextTest)
#include "plain_text_test.moc"
