// SPDX-License-Identifier: MIT
// CClickEdit: a read-only field that shows a link and opens its target on a double-click,
// or on Enter once Tab has brought the focus to it.
#include "window/click_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "window/platform.h"

namespace window {

namespace {

// What assistive tools see of a link field: a link, named by its label (the
// field's accessible name), its text as its value, which it opens when pressed.
// It is no text field: neither editable nor read-only text.
class CLinkAccessible : public QAccessibleWidget {
 public:
  explicit CLinkAccessible(CClickEdit* field) : QAccessibleWidget(field, QAccessible::Link) {}

  CClickEdit* Field() const { return static_cast<CClickEdit*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field()->text();
    if (t == QAccessible::Name && Field()->accessibleName().isEmpty()) return Field()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = false;
    s.readOnly = false;
    s.linked = !Field()->Link().empty();
    s.focusable = true;
    return s;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (!Field()->Link().empty()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) Field()->OpenLink();
    else QAccessibleWidget::doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() ? QStringList{QStringLiteral("Return")} : QAccessibleWidget::keyBindingsForAction(name);
  }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(CClickEdit::staticMetaObject.className())) return nullptr;
  auto* field = qobject_cast<CClickEdit*>(object);
  return field != nullptr ? new CLinkAccessible(field) : nullptr;
}

}  // namespace

CClickEdit::CClickEdit(CPlatform& platform, QWidget* parent) : QLineEdit(parent), m_Platform(platform) {
  static const bool installed = (QAccessible::installFactory(LinkFactory), true);
  (void)installed;
  setReadOnly(true);
  // Moves are wanted without a pressed button, so the cursor follows the target.
  setMouseTracking(true);
  // Reached with Tab like any control, and opened with Enter.
  setFocusPolicy(Qt::StrongFocus);
}

void CClickEdit::SetLink(const std::string& target) { m_acLink = target; }

void CClickEdit::OpenLink() {
  if (!m_acLink.empty()) m_Platform.OpenDocument(m_acLink);
}

void CClickEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OpenLink();
  QLineEdit::mouseDoubleClickEvent(event);
}

void CClickEdit::mouseMoveEvent(QMouseEvent* event) {
  // A read-only line edit shows the arrow of its own accord; a link shows the hand.
  setCursor(m_acLink.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  QLineEdit::mouseMoveEvent(event);
}

void CClickEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
    OpenLink();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace window
