// SPDX-License-Identifier: MIT
// A catalogue target for programs without a window: only the engine's texts are taken.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "storage/catalogue.h"

namespace storage {

// Hands every engine message to `install` (typically CEquationEngine::SetMessage)
// and keeps the solution block format; menus, controls and tooltips are ignored.
class CEngineTexts : public CCatalogueTarget {
 public:
  explicit CEngineTexts(std::function<void(int slot, const std::string& text)> install)
      : m_Install(std::move(install)) {}

  // The current format of a solution block ("%s" equation, "%s" lines).
  const std::string& SolutionFormat() const { return m_Solution; }

  void SetMenuCommandText(int, const std::string&) override {}
  void SetPopupCaption(int, int, const std::string&) override {}
  void SetControlCaption(int, const std::string&) override {}
  void SetTooltip(int, const std::string&) override {}
  void SetDialogString(DialogString which, const std::string& text) override {
    if (which == DialogString::Solution) m_Solution = text;
  }
  void SetEngineMessage(int slot, const std::string& text) override {
    if (m_Install) m_Install(slot, text);
  }

 private:
  std::function<void(int, const std::string&)> m_Install;
  std::string m_Solution = CatalogueDefault("FrmMain.m_acMSolution");
};

}  // namespace storage
