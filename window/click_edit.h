// SPDX-License-Identifier: MIT
// CClickEdit: a read-only field that shows a link and opens its target on a double-click,
// or on Enter once Tab has brought the focus to it.
#pragma once

#include <QLineEdit>

#include <string>

namespace window {

class CPlatform;

class CClickEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CClickEdit(CPlatform& platform, QWidget* parent = nullptr);

  // Replaces the link target (a web address or a mailto: link; empty: no link).
  void SetLink(const std::string& target);
  const std::string& Link() const { return m_acLink; }
  // Opens the target, when there is one.
  void OpenLink();

 protected:
  // Opens the target, when there is one, then selects a word as any field does.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The hand cursor shows only over a field that has a target.
  void mouseMoveEvent(QMouseEvent* event) override;
  // Enter and Return open the target; the dialog's default button does not see them.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CPlatform& m_Platform;
  std::string m_acLink;
};

}  // namespace window
