// The rows of the list views and the entries that table rows and tree nodes carry.
#pragma once

#include <QListWidgetItem>

#include "core/tabledb.h"

class QTreeWidgetItem;

namespace tc {

// Rows of ListBox, ListBoxShow and ListBoxHide: kept in alphabetical order without regard
// to case (rows equal that way stay in the order of their exact texts). A table row
// carries its entry.
class SortedListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override;
};

// The entry a row of ListBox or a node of TreeView carries (column 0, Qt::UserRole);
// null for none.
TableNode* itemEntry(const QListWidgetItem* item);
void setItemEntry(QListWidgetItem* item, TableNode* entry);
TableNode* treeItemEntry(const QTreeWidgetItem* item);
void setTreeItemEntry(QTreeWidgetItem* item, TableNode* entry);
// Whether a node of TreeView has children, also those made only when it is opened.
bool treeItemHasChildren(const QTreeWidgetItem* item);

}  // namespace tc
