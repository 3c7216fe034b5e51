// The found tables of the collection as a Qt item model: one row per found table (Visual
// Pinball's, then Future Pinball's, in the order of the lists), one column per field.
// Nothing is copied per row: data() reads the entry's record when a view asks. The model
// observes the collection: a reload resets it, a change of single entries (a rating, a
// favourite, an edit, a CRC computed later) changes just their rows. Views sort and filter
// it through proxies (FoundTablesFilter).
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>
#include <unordered_map>
#include <vector>

#include "application/collection.h"

namespace tc {

class FoundTablesModel : public QAbstractTableModel, public CollectionObserver {
    Q_OBJECT

public:
    // The columns, in the order of the model (a view orders them as it likes).
    enum Column {
        ColumnName,
        ColumnVersion,
        ColumnAuthors,
        ColumnYear,
        ColumnCompany,
        ColumnType,
        ColumnRating,
        ColumnFavourite,
        ColumnFile,
        ColumnDate,
        ColumnCount
    };
    enum Role {
        // The entry of the row (TableNode*), for the code that acts on a table.
        EntryRole = Qt::UserRole + 1,
        // What a column sorts by: the text folded to lower case, a rating as a number
        // (not rated: -1), a favourite as 0 or 1.
        SortRole,
    };

    explicit FoundTablesModel(Collection& collection, QObject* parent = nullptr);
    ~FoundTablesModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The entry of a row; null outside the rows.
    TableNode* entryAt(int row) const;
    // The row of an entry; -1 when the model has no row for it.
    int rowOf(const TableNode* entry) const;

    void collectionAboutToChange() override;
    void collectionChanged() override;
    void entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) override;

private:
    void fill();
    // The columns that show the fields.
    static std::pair<int, int> columnsOf(EntryFields fields);

    Collection& collection_;
    std::vector<TableNode*> rows_;
    std::unordered_map<const TableNode*, int> rowOfEntry_;
};

// The rows a view shows: those the predicate accepts (the table-type lists, favourites,
// the search), sorted by the sort role.
class FoundTablesFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit FoundTablesFilter(QObject* parent = nullptr);
    // Which entries show; none given: every one. Call invalidateRows() when what it
    // answers changes.
    void setAccepts(std::function<bool(const TableNode&)> accepts);
    void invalidateRows();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(const TableNode&)> accepts_;
};

}  // namespace tc
