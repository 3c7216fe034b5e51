/*
 * Serves the collection's found tables to Qt views from two structures that fill() builds
 * together: a vector of entry pointers by row, and a map from entry back to row. Reads go from a
 * row through entryAt() to the live record, while changes named by entry go through rowOf() to a
 * dataChanged signal. The pointers belong to the collection, so they are dropped when it announces
 * a change and rebuilt once the change is done. The filter on top decides row by row with a
 * replaceable predicate and sorts by the model's sort role.
 */
#include "display/gui/foundtablesmodel.h"

#include <algorithm>

#include "core/tabledb.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

// "?" and "-" stand for a field nobody knows: shown empty, as the grid shows them.
QString fieldText(const std::string& text) {
    if (text == "?" || text == "-") return {};
    return qStringFromStored(text);
}

}  // namespace

FoundTablesModel::FoundTablesModel(Collection& collection, QObject* parent)
    : QAbstractTableModel(parent), CollectionObserver(collection), collection_(collection) {
    fill();
}

FoundTablesModel::~FoundTablesModel() = default;

// Emits no signals itself: a caller with views attached must bracket it with beginResetModel() and
// endResetModel(), as collectionChanged() does. The constructor needs no bracket, because no view
// can know the model yet.
void FoundTablesModel::fill() {
    rows_.clear();
    rowOfEntry_.clear();
    for (Family family : {Family::VisualPinball, Family::FuturePinball})
        for (TableNode* node = collection_.found(family).first(); node; node = node->next)
            rows_.push_back(node);
    rowOfEntry_.reserve(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row)
        rowOfEntry_.emplace(rows_[row], static_cast<int>(row));
}

int FoundTablesModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent is a row, and rows have no children. Otherwise a tree view
    // would find the whole table again below each row.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FoundTablesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

TableNode* FoundTablesModel::entryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

int FoundTablesModel::rowOf(const TableNode* entry) const {
    auto found = rowOfEntry_.find(entry);
    return found == rowOfEntry_.end() ? -1 : found->second;
}

QVariant FoundTablesModel::data(const QModelIndex& index, int role) const {
    const TableNode* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry) return {};
    const TableRecord& info = entry->info;
    if (role == EntryRole) return QVariant::fromValue(static_cast<void*>(const_cast<TableNode*>(entry)));
    if (role != Qt::DisplayRole && role != SortRole) return {};
    const bool sorting = role == SortRole;
    switch (index.column()) {
        case ColumnRating:
            // Unrated sorts as -1, below a real rating of 0, while the cell stays blank. Sorting
            // by number keeps 10 above 9, which text order would not.
            if (info.rating & 0x80) return sorting ? QVariant(-1) : QVariant(QString());
            return sorting ? QVariant(int(info.rating)) : QVariant(QString::number(info.rating));
        case ColumnFavourite:
            return sorting ? QVariant(int(info.favourite != 0)) : QVariant(info.favourite != 0 ? "***" : "");
        default:
            break;
    }
    QString text;
    switch (index.column()) {
        case ColumnName:
            text = qStringFromStored(info.name);
            break;
        case ColumnVersion:
            text = isKnownVersion(info.version) ? qStringFromStored(info.version) : QString();
            break;
        case ColumnAuthors:
            text = fieldText(info.authors);
            break;
        case ColumnYear:
            text = fieldText(info.year);
            break;
        case ColumnCompany:
            // Only "?" is blanked here: a company stored as "-" is shown, unlike the fields that
            // go through fieldText().
            text = info.company == "?" ? QString() : qStringFromStored(info.company);
            break;
        case ColumnType:
            text = fieldText(info.tabletype);
            break;
        case ColumnFile:
            text = qStringFromStored(info.filepath);
            break;
        case ColumnDate:
            text = qStringFromStored(info.filedate);
            break;
        default:
            return {};
    }
    // Folding makes the order ignore case: "apple" sorts before "Zebra", which by plain character
    // codes would come first.
    return sorting ? QVariant(text.toCaseFolded()) : QVariant(text);
}

QVariant FoundTablesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headings[ColumnCount] = {"Name", "Version", "Author(s)", "Year", "Company",
                                                      "Type", "Rating",  "Favourite", "File", "Date"};
    if (section < 0 || section >= ColumnCount) return {};
    return QString::fromLatin1(headings[section]);
}

void FoundTablesModel::collectionAboutToChange() {
    // The entries are about to go: no row may lead to them, also when no fill follows (a
    // load that fails, the lists freed for an edit mode).
    beginResetModel();
    rows_.clear();
    rowOfEntry_.clear();
    endResetModel();
}

void FoundTablesModel::collectionChanged() {
    beginResetModel();
    fill();
    endResetModel();
}

// Widens one span until it covers the columns of each flag given. Rating alone gives {6, 6},
// rating with favourite {6, 7}, and no matching flag leaves {10, -1}, an empty range that
// entriesChanged() recognises by last < first.
std::pair<int, int> FoundTablesModel::columnsOf(EntryFields fields) {
    int first = ColumnCount, last = -1;
    auto span = [&](int from, int to) {
        first = std::min(first, from);
        last = std::max(last, to);
    };
    if (fields & (EntryDescription | EntryIdentification)) span(ColumnName, ColumnDate);
    if (fields & EntryRating) span(ColumnRating, ColumnRating);
    if (fields & EntryFavourite) span(ColumnFavourite, ColumnFavourite);
    return {first, last};
}

void FoundTablesModel::entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) {
    const auto [first, last] = columnsOf(fields);
    if (last < first) return;
    for (const TableNode* entry : entries) {
        const int row = rowOf(entry);
        if (row >= 0) emit dataChanged(index(row, first), index(row, last), {Qt::DisplayRole, SortRole});
    }
}

FoundTablesFilter::FoundTablesFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(FoundTablesModel::SortRole);
    // A changed rating or name takes its sorted place, and a row that no longer passes goes.
    setDynamicSortFilter(true);
}

void FoundTablesFilter::setAccepts(std::function<bool(const TableNode&)> accepts) {
    accepts_ = std::move(accepts);
    invalidateRows();
}

// invalidateFilter() is protected in Qt; this wrapper lets code outside the class ask for a new
// filter run when the predicate's answers change.
void FoundTablesFilter::invalidateRows() { invalidateFilter(); }

bool FoundTablesFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!accepts_) return true;
    // The cast is unchecked: the source model set on this proxy must be a FoundTablesModel.
    const auto* model = static_cast<const FoundTablesModel*>(sourceModel());
    const TableNode* entry = model ? model->entryAt(sourceRow) : nullptr;
    (void)sourceParent;
    return entry && accepts_(*entry);
}

}  // namespace tc
