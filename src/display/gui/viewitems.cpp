/*
 * Orders list rows by text and attaches table entries to list rows and tree nodes. The entry is
 * kept under Qt::UserRole as a plain void pointer, so rows do not own it and setter and getter
 * must use the same cast.
 */
#include "display/gui/viewitems.h"

#include <QTreeWidgetItem>

namespace tc {

bool SortedListItem::operator<(const QListWidgetItem& other) const {
    const QString mine = text();
    const QString theirs = other.text();
    int order = mine.compare(theirs, Qt::CaseInsensitive);
    if (order != 0) return order < 0;
    return mine < theirs;
}

TableNode* itemEntry(const QListWidgetItem* item) {
    return item ? static_cast<TableNode*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void setItemEntry(QListWidgetItem* item, TableNode* entry) {
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
}

// On a TTreeNode the call reaches its data override, which answers from the entry field; a null
// item gives null.
TableNode* treeItemEntry(const QTreeWidgetItem* item) {
    return item ? static_cast<TableNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void setTreeItemEntry(QTreeWidgetItem* item, TableNode* entry) {
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
}

bool treeItemHasChildren(const QTreeWidgetItem* item) {
    // A table's information lines are made when it is opened; it has them all along.
    return item && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

}  // namespace tc
