// SPDX-License-Identifier: MIT
// The recent-file submenu, which is itself the list: its entries are actions whose texts are paths.
#pragma once

#include <string>
#include <vector>

#include "storage/settings.h"

class QAction;
class QMenu;

namespace window {

inline constexpr int kMaxRecentFiles = static_cast<int>(storage::kMaxRecentFiles);
// The entry at position p (from 0, top first) carries the command kFirstRecentCommand + p.
inline constexpr int kFirstRecentCommand = 57616;
inline constexpr int kLastRecentCommand = kFirstRecentCommand + kMaxRecentFiles - 1;
// The popup ends with three fixed items: a separator, Deactivate and Clear.
inline constexpr int kRecentFixedItems = 3;

// The paths of the popup's entries, top first.
std::vector<std::string> RecentEntries(const QMenu* popup);

// Replaces the popup's entries by `paths` (at most kMaxRecentFiles are kept) and numbers
// them from kFirstRecentCommand, top to bottom. The three fixed items stay.
void SetRecentEntries(QMenu* popup, const std::vector<std::string>& paths);

// Whether the popup's Deactivate item carries its check mark.
bool RecentDeactivated(const QMenu* popup);

// The command an entry carries, or 0 for an action that is no entry.
int RecentCommand(const QAction* action);

// The path an entry stands for, as bytes (its text shows the path with '&' doubled).
std::string RecentPath(const QAction* action);

}  // namespace window
