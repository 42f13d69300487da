// SPDX-License-Identifier: MIT
// What the live window shows or keeps for one catalogue entry, read back for the tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "storage/catalogue.h"
#include "window/calvora_dlg.h"
#include "window/text_bytes.h"

namespace window {

// What the window shows or keeps for one catalogue entry, as bytes.
inline std::string Shown(CCalvoraDlg& d, const storage::CatalogueEntry& e) {
  using storage::TargetKind;
  switch (e.kind) {
    case TargetKind::MenuCommand: {
      QAction* a = d.FindMenuItem(e.id);
      if (a == nullptr) return "<missing>";
      if (a->shortcut().isEmpty()) return ToBytes(a->text());
      return ToBytes(a->text() + QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText));
    }
    case TargetKind::PopupCaption: {
      QAction* a = d.MenuBar()->actions().at(e.id);
      if (e.sub >= 0) a = a->menu()->actions().at(e.sub);
      return ToBytes(a->text());
    }
    case TargetKind::ControlCaption: {
      QWidget* w = d.GetDlgItem(e.id);
      if (auto* l = qobject_cast<QLabel*>(w)) return ToBytes(l->text());
      return ToBytes(static_cast<QAbstractButton*>(w)->text());
    }
    case TargetKind::Tooltip: return ToBytes(d.GetDlgItem(e.id)->toolTip());
    case TargetKind::DialogString: {
      const std::string* members[] = {&d.m_acMFileType, &d.m_acMTextfile, &d.m_acMSolution, &d.m_acMError,
                                      &d.m_acMReadError, &d.m_acMWriteError, &d.m_acMBtnOk};
      return *members[e.id];
    }
    case TargetKind::EngineMessage: return d.m_Engine.Message(e.id);
  }
  return "<unknown>";
}

// What a catalogue text looks like in the window. A menu command's hint behind the
// tab shows the command's key from the accelerator table, whatever the text says.
inline std::string AsShown(const storage::CatalogueEntry& e, const std::string& text) {
  const std::size_t tab = text.find('\t');
  const Accelerator* key = AcceleratorOf(e.id);
  if (e.kind != storage::TargetKind::MenuCommand || tab == std::string::npos || key == nullptr) return text;
  return text.substr(0, tab + 1) + KeyOf(*key).toString(QKeySequence::PortableText).toStdString();
}

}  // namespace window
