// SPDX-License-Identifier: MIT
// The recent-file submenu, which is itself the list: its entries are actions whose texts are paths.
#include "window/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QByteArray>
#include <QVariant>

#include <algorithm>

#include "window/text_bytes.h"

namespace window {

namespace {

constexpr char kPathProperty[] = "calvoraRecentPath";

qsizetype EntryCount(const QMenu* popup) {
  const qsizetype n = popup->actions().size() - kRecentFixedItems;
  return n > 0 ? n : 0;
}

}  // namespace

std::vector<std::string> RecentEntries(const QMenu* popup) {
  std::vector<std::string> paths;
  if (popup == nullptr) return paths;
  const QList<QAction*> actions = popup->actions();
  for (qsizetype i = 0; i < EntryCount(popup); ++i) paths.push_back(RecentPath(actions[i]));
  return paths;
}

void SetRecentEntries(QMenu* popup, const std::vector<std::string>& paths) {
  if (popup == nullptr || popup->actions().size() < kRecentFixedItems) return;
  const qsizetype wanted = std::min<qsizetype>(static_cast<qsizetype>(paths.size()), kMaxRecentFiles);
  QList<QAction*> actions = popup->actions();
  qsizetype have = EntryCount(popup);
  // Entries are reused in place rather than re-created: the one being chosen may be
  // the action whose trigger is running right now. Surplus ones are deleted later.
  while (have > wanted) {
    QAction* gone = actions[--have];
    popup->removeAction(gone);
    gone->deleteLater();
  }
  while (have < wanted) {
    auto* entry = new QAction(popup);
    popup->insertAction(popup->actions()[have], entry);
    ++have;
  }
  actions = popup->actions();
  for (qsizetype p = 0; p < wanted; ++p) {
    QAction* entry = actions[p];
    const std::string& path = paths[static_cast<std::size_t>(p)];
    QString shown = FromBytes(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    entry->setText(shown);
    entry->setProperty(kPathProperty, QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    // The command travels in the action's data, as every menu command of the dialog does.
    entry->setData(kFirstRecentCommand + static_cast<int>(p));
  }
}

bool RecentDeactivated(const QMenu* popup) {
  if (popup == nullptr) return false;
  const QList<QAction*> actions = popup->actions();
  if (actions.size() < kRecentFixedItems) return false;
  return actions[actions.size() - 2]->isChecked();
}

int RecentCommand(const QAction* action) {
  if (action == nullptr || !action->property(kPathProperty).isValid()) return 0;
  const int id = action->data().toInt();
  return id >= kFirstRecentCommand && id <= kLastRecentCommand ? id : 0;
}

std::string RecentPath(const QAction* action) {
  if (action == nullptr) return std::string();
  return action->property(kPathProperty).toByteArray().toStdString();
}

}  // namespace window
