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
      return a == nullptr ? "<missing>" : ToBytes(a->text());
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

}  // namespace window
