// SPDX-License-Identifier: MIT
// What assistive tools see of the window: pictures that only decorate are left out.
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMenu>
#include <QWidget>

namespace window {

namespace {

constexpr char kDecoration[] = "calvoraDecoration";

bool IsDecoration(const QObject* object) { return object != nullptr && object->property(kDecoration).toBool(); }

bool HoldsDecoration(const QWidget* widget) {
  for (const QObject* child : widget->children())
    if (IsDecoration(child)) return true;
  return false;
}

// A picture that only decorates, should a tool ask it directly.
class CDecoration : public QAccessibleWidget {
 public:
  explicit CDecoration(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    return s;
  }
};

// A widget whose accessible children are its child widgets except the decorations.
class CWithoutDecorations : public QAccessibleWidget {
 public:
  CWithoutDecorations(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  int childCount() const override { return static_cast<int>(Children().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    for (QWidget* w : Children()) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
      if (iface != nullptr && iface->rect().contains(x, y)) return iface;
    }
    return nullptr;
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> out;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isWindow() && qobject_cast<QMenu*>(w) == nullptr && !IsDecoration(w)) out.push_back(w);
    }
    return out;
  }
};

// Asked once per object and class level, most derived first; it answers only at the
// most derived level, and only for decorations and the widgets that hold them.
QAccessibleInterface* DecorationFactory(const QString& className, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (w == nullptr || className != QLatin1String(object->metaObject()->className())) return nullptr;
  if (IsDecoration(w)) return new CDecoration(w);
  if (HoldsDecoration(w))
    return new CWithoutDecorations(w, qobject_cast<QDialog*>(w) != nullptr ? QAccessible::Dialog : QAccessible::Client);
  return nullptr;
}

}  // namespace

void MarkAsDecoration(QWidget* picture) {
  static const bool installed = (QAccessible::installFactory(DecorationFactory), true);
  (void)installed;
  picture->setProperty(kDecoration, true);
  picture->setAccessibleName(QString());
}

}  // namespace window
