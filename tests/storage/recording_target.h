// SPDX-License-Identifier: MIT
// A catalogue target that records what a language application sets, for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "storage/catalogue.h"

namespace storage_test {

// Names one target: "menu:40001", "popup:0/7", "caption:1002", "tip:1000",
// "string:2", "engine:9".
inline std::string TargetName(storage::TargetKind kind, int id, int sub) {
  using storage::TargetKind;
  // The sub number goes into the name for PopupCaption alone; the other kinds drop it, which is
  // why their setters below pass 0.
  switch (kind) {
    case TargetKind::MenuCommand: return "menu:" + std::to_string(id);
    case TargetKind::PopupCaption: return "popup:" + std::to_string(id) + "/" + std::to_string(sub);
    case TargetKind::ControlCaption: return "caption:" + std::to_string(id);
    case TargetKind::Tooltip: return "tip:" + std::to_string(id);
    case TargetKind::DialogString: return "string:" + std::to_string(id);
    case TargetKind::EngineMessage: return "engine:" + std::to_string(id);
  }
  // Reached only when kind holds a value that none of the cases names. The name is then still
  // printable and matches no real target.
  return "?";
}

// Goes through the same overload as the setters, so a catalogue entry and the call that applies it
// get equal names when kind, id and sub agree.
inline std::string TargetName(const storage::CatalogueEntry& entry) {
  return TargetName(entry.kind, entry.id, entry.sub);
}

class RecordingTarget : public storage::CCatalogueTarget {
 public:
  // Set to false to play an application without a menu. The setters don't look at it, so menu
  // texts that arrive anyway are still recorded.
  bool hasMenu = true;
  std::vector<std::string> calls;             // target names in call order
  std::map<std::string, std::string> shown;   // the latest text of every target

  bool HasMenu() const override { return hasMenu; }
  void SetMenuCommandText(int command, const std::string& text) override {
    Record(TargetName(storage::TargetKind::MenuCommand, command, 0), text);
  }
  void SetPopupCaption(int barPosition, int subPosition, const std::string& text) override {
    Record(TargetName(storage::TargetKind::PopupCaption, barPosition, subPosition), text);
  }
  void SetControlCaption(int control, const std::string& text) override {
    Record(TargetName(storage::TargetKind::ControlCaption, control, 0), text);
  }
  void SetTooltip(int control, const std::string& text) override {
    Record(TargetName(storage::TargetKind::Tooltip, control, 0), text);
  }
  void SetDialogString(storage::DialogString which, const std::string& text) override {
    Record(TargetName(storage::TargetKind::DialogString, static_cast<int>(which), 0), text);
  }
  void SetEngineMessage(int slot, const std::string& text) override {
    Record(TargetName(storage::TargetKind::EngineMessage, slot, 0), text);
  }

 private:
  // Setting "tip:1000" to A and then to B leaves two elements in calls but a single one in shown,
  // holding B.
  void Record(const std::string& name, const std::string& text) {
    calls.push_back(name);
    shown[name] = text;
  }
};

}  // namespace storage_test
