// SPDX-License-Identifier: MIT
// The recent-file submenu as the list: entries, their commands, the fixed items.
#include "window/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// Both ends count: Numbered(1, 3) gives /eq/1.vql to /eq/3.vql, and a first above last gives an
// empty list.
Paths Numbered(int first, int last) {
  Paths l;
  for (int i = first; i <= last; ++i) l.push_back("/eq/" + std::to_string(i) + ".vql");
  return l;
}

}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

  QMenu* popup_ = nullptr;
  // Both actions belong to popup_ and are valid only until cleanup deletes it.
  QAction* deactivate_ = nullptr;
  QAction* clear_ = nullptr;

 private slots:
  // Runs before each test, so each starts with a new menu of three fixed items: separator,
  // Deactivate, Clear.
  void init() {
    popup_ = new QMenu;
    popup_->addSeparator();
    deactivate_ = popup_->addAction(QStringLiteral("Deactivate"));
    deactivate_->setCheckable(true);
    // The fixed items carry numbers as data too, yet RecentCommand must return 0 for them.
    deactivate_->setData(40011);
    clear_ = popup_->addAction(QStringLiteral("Clear"));
    clear_->setData(40012);
  }
  void cleanup() { delete popup_; }

  void entriesCarryPathsAndCommandsAboveTheFixedItems() {
    // The last two paths differ only in case and must stay two entries.
    const Paths paths{"/home/ann/Tom & Jerry.vql", "/b.vql", "/B.vql"};
    window::SetRecentEntries(popup_, paths);
    // Paths come back with a single '&', although the shown text doubles it.
    QCOMPARE(window::RecentEntries(popup_), paths);
    const QList<QAction*> items = popup_->actions();
    QCOMPARE(items.size(), 6);
    // '&' would otherwise mark a shortcut letter and vanish from the shown text.
    QCOMPARE(items[0]->text(), QStringLiteral("/home/ann/Tom && Jerry.vql"));
    for (int p = 0; p < 3; ++p) QCOMPARE(window::RecentCommand(items[p]), window::kFirstRecentCommand + p);
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4], deactivate_);
    QCOMPARE(items[5], clear_);
    QCOMPARE(window::RecentCommand(deactivate_), 0);
    QCOMPARE(window::RecentCommand(clear_), 0);
  }

  void shrinkingAndGrowingRenumbersFromTheTop() {
    window::SetRecentEntries(popup_, Numbered(1, 3));
    QAction* first = popup_->actions()[0];
    // Going from three entries to one must drop the surplus and rename the one that stays.
    window::SetRecentEntries(popup_, {"/c.vql"});
    QCOMPARE(window::RecentEntries(popup_), Paths{"/c.vql"});
    // The top entry is the same action, renamed: one being triggered is never deleted under it.
    QCOMPARE(popup_->actions()[0], first);
    QCOMPARE(window::RecentCommand(first), window::kFirstRecentCommand);

    window::SetRecentEntries(popup_, Numbered(1, 20));
    // Of twenty paths the first fifteen are kept; with the three fixed items that makes eighteen
    // actions, and index 14 holds the last recent command.
    QCOMPARE(window::RecentEntries(popup_), Numbered(1, 15));
    QCOMPARE(popup_->actions().size(), 18);
    QCOMPARE(window::RecentCommand(popup_->actions()[14]), window::kLastRecentCommand);
    QCOMPARE(window::RecentPath(popup_->actions()[14]), std::string("/eq/15.vql"));

    // An empty list removes the entries but leaves the fixed items, so Deactivate moves up to
    // index 1.
    window::SetRecentEntries(popup_, {});
    QVERIFY(window::RecentEntries(popup_).empty());
    QCOMPARE(popup_->actions().size(), 3);
    QCOMPARE(popup_->actions()[1], deactivate_);
  }

  void deactivateIsTheCheckMarkOfTheSecondLastItem() {
    QVERIFY(!window::RecentDeactivated(popup_));
    deactivate_->setChecked(true);
    QVERIFY(window::RecentDeactivated(popup_));
    // Refilling the entries must not reset the check mark, since the menu item itself holds that
    // state.
    window::SetRecentEntries(popup_, {"/a.vql"});
    QVERIFY(window::RecentDeactivated(popup_));
    // Without a menu the answer is false.
    QVERIFY(!window::RecentDeactivated(nullptr));
  }
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
