// SPDX-License-Identifier: MIT
// A catalogue target for programs without a window: only the engine's texts are taken.
#pragma once

#include <functional>
#include <map>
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

  // Asks for a text outside the catalogue's table as well: a format with its
  // key and English default, looked up whenever a language is applied (a
  // translation with other placeholders keeps the default).
  void WantText(const std::string& key, const std::string& defaultText) {
    m_Extra[key] = {defaultText, defaultText};
  }
  // The current text of a key asked for with WantText; empty for any other.
  const std::string& Text(const std::string& key) const {
    static const std::string kNone;
    const auto it = m_Extra.find(key);
    return it != m_Extra.end() ? it->second.second : kNone;
  }
  void ApplyExtraTexts(CIniFile& language) override {
    for (auto& [key, text] : m_Extra) text.second = LookupFormat(language, key.c_str(), text.first.c_str());
  }

 private:
  std::function<void(int, const std::string&)> m_Install;
  std::string m_Solution = CatalogueDefault("FrmMain.m_acMSolution");
  std::map<std::string, std::pair<std::string, std::string>> m_Extra;  // key: default, current
};

}  // namespace storage
