// The tree displays: each table a node with its information lines, grouped on request by
// author, company, directory, type, year, month or rating. The simple tree (type 5), the
// compact tree with the preview panel (type 6) and the tree multi window (type 7).
#pragma once

#include <QObject>
#include <QTreeWidgetItem>
#include <functional>
#include <string>
#include <vector>

// Declared before the display base, whose type-list helpers name it.
class QListWidget;

#include "display/gui/maindisplay.h"

namespace tc {

// A node of TreeView: a table (carries its entry; image 0, or 1 for a favourite), an
// information line (image 2) or a group (no entry, image 0). Nodes sort by text without
// regard to case, equal texts by their exact text.
class TTreeNode : public QTreeWidgetItem {
public:
    enum { ImageIndexRole = Qt::UserRole + 1 };
    explicit TTreeNode(const QString& text, int image = 0);

    int imageIndex() const { return image_; }
    void setImageIndex(int image);
    TableNode* entry() const { return entry_; }

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    bool operator<(const QTreeWidgetItem& other) const override;

    static bool textLess(const QString& a, const QString& b);

private:
    TableNode* entry_ = nullptr;
    int image_ = 0;
};

class TMainDisplaySimpleTree : public TMainDisplay {
public:
    TMainDisplaySimpleTree(AppState& state, DisplayHost& host);
    ~TMainDisplaySimpleTree() override;

    void fillDisplay() override;
    void toggleFavourite() override;
    void showChangedRows(const std::unordered_set<const TableNode*>& entries, EntryFields fields) override;
    void saveSettings() override;
    void sortBy(int kind) override;
    TableNode* selectedEntry() override;
    TableNode* entryAt(int position) override;
    void dropEntries() override;

    // Grouping kind: 0 and 1 none, 2 author(s), 3 company, 4 directory, 5 table type,
    // 6 year, 7 file date (month), 8 rating.
    int sortType = 0;

    // The group a table falls into for a grouping kind (2..8).
    static std::string groupName(const TableRecord& info, int kind);
    // The text of a table node: name, and the version unless it is empty, "?" or "-".
    static std::string nodeText(const TableRecord& info);
    // The information lines under a table node.
    std::vector<QString> informationLines(const TableRecord& info) const;
    // Makes the information lines of a table node that has none yet (when it is opened).
    void addInformationLines(QTreeWidgetItem* node) const;
    // A table node whose text changed: moved to its sorted place among its siblings, its
    // lines sorted again; its selection and expansion are kept.
    void tableNodeChanged(QTreeWidgetItem* node);

protected:
    TMainDisplaySimpleTree(AppState& state, DisplayHost& host, int typeNumber);
    void applySetting(const SettingItem& item) override;
    bool nothingToSelect() const override;
    // Without a preview, a new selection leaves the favourites caption to toggleFavourite.
    bool selectionSetsCommandsWithoutPreview() const override { return false; }
    // Calls action for every table node, in tree order, until it returns false.
    void forEachTableNode(const std::function<bool(TTreeNode*)>& action) const;
    // The selected node, or null.
    QTreeWidgetItem* selectedNode() const;
    QTreeWidget* tree() const;

private:
    QMetaObject::Connection linesOnExpand_;
    std::vector<TableNode*> order_;  // the entries of the table nodes in tree order
    bool orderValid_ = false;
};

using TMainDisplayCompactTree = TMainDisplayOfType<TMainDisplaySimpleTree, kCompactTree>;
using TMainDisplayTreeMultiWindow = TMainDisplayOfType<TMainDisplaySimpleTree, kTreeMultiWindow>;

}  // namespace tc
