// SPDX-License-Identifier: MIT
// CAnnouncer: tells assistive tools of each new solution.
#include "window/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace window {

namespace {

// Gives the announcer widget a notification role whose name is the latest announcement. The
// factory creates this interface when Qt asks for one, and the name is read from the widget at
// each query. Announce therefore only stores the text and sends the events.
class CAnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit CAnnouncerAccessible(CAnnouncer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<CAnnouncer*>(widget())->Text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = false;
    return s;
  }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
  // Null for other classes lets Qt go on to its remaining factories.
  if (className != QLatin1String(CAnnouncer::staticMetaObject.className())) return nullptr;
  auto* announcer = qobject_cast<CAnnouncer*>(object);
  return announcer != nullptr ? new CAnnouncerAccessible(announcer) : nullptr;
}

}  // namespace

CAnnouncer::CAnnouncer(QWidget* parent) : QWidget(parent) {
  // The static runs the installation once, however many announcers are created.
  static const bool installed = (QAccessible::installFactory(AnnouncerFactory), true);
  (void)installed;
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
}

void CAnnouncer::Announce(const QString& text) {
  // Stored before the events go out, since a tool may ask for the name while handling them.
  m_Text = text;
  QAccessibleEvent name(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace window
