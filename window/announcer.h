// SPDX-License-Identifier: MIT
// CAnnouncer: tells assistive tools of each new solution, which appears in a pane that
// has no focus and so would pass unheard.
#pragma once

#include <QString>
#include <QWidget>

namespace window {

// An empty, zero-sized notification beside the pane. Each announcement becomes its
// name and is sent to assistive tools as a change of name and a showing
// notification, which screen readers speak.
class CAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit CAnnouncer(QWidget* parent = nullptr);

  void Announce(const QString& text);
  const QString& Text() const { return m_Text; }

 private:
  QString m_Text;
};

}  // namespace window
