/*
 * Shows a text grid, whose row 0 holds the headings, as a Qt table view that can be sorted and
 * edited. The model drops the heading row, so view row r is grid row r + 1, and it wraps each
 * change in the notice Qt expects unless an update is open, when one reset at the end covers
 * everything. The view keeps its own list of column widths and reapplies it after resets and
 * insertions. It sorts on a press in the heading and passes keys and clicks to its owner as
 * signals, which use grid row numbers where they name a cell.
 */
#include "display/gui/stringgridgv.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include "core/language.h"
#include "core/messages.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// The cells of a grid hold the fields of a database line, which "\" separates.
constexpr QChar kFieldSeparator = QLatin1Char('\\');

// Refuses every text that holds the field separator.
class NoFieldSeparator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid, unlike Intermediate, makes the line edit drop the keystroke or paste and keep its
    // former text. That refusal is also what raises inputRejected, on which the delegate's warning
    // depends.
    State validate(QString& input, int&) const override {
        return input.contains(kFieldSeparator) ? Invalid : Acceptable;
    }
};

// The in-place editor of a cell: a line that refuses the field separator and says why.
class CellEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Other kinds of editor pass through unchanged; setData still refuses the separator for
        // them.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The line owns its validator and is the context of the connection, so both go when
            // the editor closes.
            line->setValidator(new NoFieldSeparator(line));
            QObject::connect(line, &QLineEdit::inputRejected, line, [] {
                prompts().message(PromptKind::Warning, "", tc::tr(msg::RSnoBackslashInCell),
                                  PromptButtons::Ok);
            });
        }
        return editor;
    }
};

}  // namespace

// ---------------------------------------------------------------- StringGridModel

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) { setBaseFont(QFont()); }

// The heading row is not counted: 5 grid rows give 4 view rows, and a grid of 0 or 1 rows gives
// none. A valid parent gets 0 because cells have no children.
int StringGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(0, grid_.rowCount() - 1);
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return grid_.colCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int col = index.column();
    // View rows start below the heading, so view row 0 reads grid row 1.
    const int row = index.row() + 1;
    if (row >= grid_.rowCount() || col >= grid_.colCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return qStringFromStored(grid_.cell(col, row));
        case Qt::FontRole:
            // Without a test no font is returned, and the view draws with its own.
            if (!grid_.hasEmphasisTest()) return {};
            // Bold exactly when the test differs from the boldness of the grid's font.
            return grid_.emphasised(col, row) != baseFont_.bold() ? boldFont_ : plainFont_;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= grid_.colCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            // A grid without rows has no heading cell to read, so the heading is blank.
            return grid_.rowCount() > 0 ? qStringFromStored(grid_.cell(section, 0)) : QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (editable_) flags |= Qt::ItemIsEditable;
    return flags;
}

// The one way an edit enters the grid from a view. The separator is tested here as well as in the
// editor, since setData can be called without one, and a stored separator would split the cell
// into two fields. cellEdited is sent last, when the grid already holds the new text, and carries
// the grid row.
bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
    const int col = index.column();
    const int row = index.row() + 1;
    if (row >= grid_.rowCount() || col >= grid_.colCount()) return false;
    if (value.toString().contains(kFieldSeparator)) return false;
    setCell(col, row, storedFromQString(value.toString()));
    emit cellEdited(col, row);
    return true;
}

// Updates may be nested; just the outermost pair sends the reset. In between, the other methods
// change the grid silently, so each beginUpdate needs its endUpdate or the views never hear of the
// changes.
void StringGridModel::beginUpdate() {
    if (updateDepth_++ == 0) beginResetModel();
}

void StringGridModel::endUpdate() {
    // A surplus call at depth 0 is ignored, so it cannot end a reset that was never begun.
    if (updateDepth_ > 0 && --updateDepth_ == 0) endResetModel();
}

// Takes the count with the heading row included. Going from 3 to 6 grid rows takes the view from 2
// to 5, announced as new view rows 2 to 4; the way back announces the same range as removed.
void StringGridModel::setGridRowCount(int rows) {
    rows = std::max(0, rows);
    if (rows == grid_.rowCount()) return;
    if (updating()) {
        grid_.setRowCount(rows);
        return;
    }
    const int oldView = rowCount();
    const int newView = std::max(0, rows - 1);
    if (newView > oldView) {
        // Qt requires the begin call before the data changes and the end call after it; otherwise
        // selections and other persistent indexes would point at the wrong rows.
        beginInsertRows({}, oldView, newView - 1);
        grid_.setRowCount(rows);
        endInsertRows();
    } else if (newView < oldView) {
        beginRemoveRows({}, newView, oldView - 1);
        grid_.setRowCount(rows);
        endRemoveRows();
    } else {
        grid_.setRowCount(rows);  // 0 and 1 rows both show no data row
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, grid_.colCount() - 1));
    }
}

void StringGridModel::setGridColCount(int cols) {
    cols = std::max(0, cols);
    const int old = grid_.colCount();
    if (cols == old) return;
    if (updating()) {
        grid_.setColCount(cols);
        return;
    }
    // Columns have no heading offset, so grid and view numbers agree: 3 to 5 columns announces
    // columns 3 and 4.
    if (cols > old) {
        beginInsertColumns({}, old, cols - 1);
        grid_.setColCount(cols);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, old - 1);
        grid_.setColCount(cols);
        endRemoveColumns();
    }
}

void StringGridModel::setCell(int col, int row, std::string text) {
    grid_.setCell(col, row, std::move(text));
    // The range is tested after the write, against the grid as it then stands, so that no notice
    // names a cell outside it.
    if (updating() || row < 0 || row >= grid_.rowCount() || col < 0 || col >= grid_.colCount()) return;
    // Row 0 is drawn by the header, which listens for another signal than the cells do.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

// Stores a pointer beside the cell's text. The text does not depend on it, so the notice asks for
// the font alone; the heading row has no emphasis and gets no notice.
void StringGridModel::setObject(int col, int row, void* object) {
    grid_.setObject(col, row, object);
    if (updating() || row < 1 || row >= grid_.rowCount() || col < 0 || col >= grid_.colCount()) return;
    QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i, {Qt::FontRole});
}

// Row 0 is left out, so objects attached to headings survive.
void StringGridModel::clearObjects() {
    const int rows = grid_.rowCount();
    const int cols = grid_.colCount();
    for (int row = 1; row < rows; ++row)
        for (int col = 0; col < cols; ++col) grid_.setObject(col, row, nullptr);
    if (updating() || rows < 2 || cols < 1) return;
    // The last grid row is rows - 1, which is view row rows - 2: with 5 grid rows the range ends
    // at view row 3.
    emit dataChanged(index(0, 0), index(rows - 2, cols - 1), {Qt::FontRole});
}

void StringGridModel::clearRow(int row) {
    grid_.clearRow(row);
    if (updating() || row < 0 || row >= grid_.rowCount() || grid_.colCount() == 0) return;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, grid_.colCount() - 1);
    else
        emit dataChanged(index(row - 1, 0), index(row - 1, grid_.colCount() - 1));
}

void StringGridModel::moveRow(int from, int to) {
    const int rows = grid_.rowCount();
    // A move onto itself must stop here: Qt's beginMoveRows refuses it, and endMoveRows would then
    // have no begin to match.
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to) return;
    if (updating()) {
        grid_.moveRow(from, to);
        return;
    }
    if (from == 0 || to == 0) {  // the heading row changes: simplest to start afresh
        beginResetModel();
        grid_.moveRow(from, to);
        endResetModel();
        return;
    }
    // Qt counts the destination before the move, so a move down lands one further.
    beginMoveRows({}, from - 1, from - 1, {}, from < to ? to : to - 1);
    // Moving grid row 2 to 4 is announced as view row 1 going before view row 4, which leaves it
    // at view row 3. Moving 4 to 2 is announced as view row 3 going before view row 1.
    grid_.moveRow(from, to);
    endMoveRows();
}

void StringGridModel::insertRow(int at) {
    // Inserting at the row count appends. An empty grid turns any position into 0, so its first
    // row becomes the heading.
    at = std::clamp(at, 0, grid_.rowCount());
    if (updating()) {
        grid_.insertRow(at);
        return;
    }
    // The old heading becomes a data row and a new heading takes its place, which no row insertion
    // can describe, so the model is reset.
    if (at == 0) {
        beginResetModel();
        grid_.insertRow(at);
        endResetModel();
        return;
    }
    beginInsertRows({}, at - 1, at - 1);
    grid_.insertRow(at);
    endInsertRows();
}

// Announces the headings anew, because the highlighted section may have changed with the sort
// column.
void StringGridModel::sorted() {
    if (updating()) return;
    if (grid_.colCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, grid_.colCount() - 1);
}

// Returns false when sorting is locked and true otherwise, whether or not any row moved. In an
// open update no indexes are carried over, since the closing reset drops them anyway.
bool StringGridModel::sortByColumn(int column, bool ascending) {
    if (grid_.sortingLocked()) return false;
    if (updating()) {
        grid_.sortByColumn(column, ascending);
        return true;
    }
    // The selection and the current cell follow their rows, so that the selected table
    // stays the one every command acts on.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The list must be taken after layoutAboutToBeChanged, because the selection model turns its
    // ranges into persistent indexes on that signal.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> priorRows;
    // The order of the rows is asked for just when there are indexes to carry over.
    grid_.sortByColumn(column, ascending, before.isEmpty() ? nullptr : &priorRows);
    if (!priorRows.empty()) {
        // priorRows gives the old row for each new one; this turns it round. With {2, 0, 1}, old
        // row 2 is now 0, old row 0 is 1 and old row 1 is 2.
        std::vector<int> newRowOf(priorRows.size());
        for (std::size_t row = 0; row < priorRows.size(); ++row)
            newRowOf[priorRows[row]] = static_cast<int>(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            const auto row = static_cast<std::size_t>(old.row());
            // A row beyond the mapping keeps its index, so that before and after stay equally
            // long, as Qt pairs them by position.
            after.push_back(row < newRowOf.size() ? index(newRowOf[row], old.column()) : old);
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    sorted();
    return true;
}

// A second click on the sort column reverses its order; a different column starts ascending.
// Positions outside the sections arrive as -1 and do nothing.
bool StringGridModel::headingClicked(int column) {
    if (column < 0 || grid_.sortingLocked()) return false;
    bool ascending = column == grid_.sortColumn() ? !grid_.sortAscending() : true;
    return sortByColumn(column, ascending);
}

void StringGridModel::setEmphasisTest(EmphasisTest test) {
    grid_.setEmphasisTest(std::move(test));
    emphasisChanged();
}

// Both variants are prepared once, so data() can hand them out for each cell it is asked about.
// With a bold base font an emphasised cell gets the plain one, and so still stands out.
void StringGridModel::setBaseFont(const QFont& font) {
    baseFont_ = font;
    boldFont_ = font;
    boldFont_.setBold(true);
    plainFont_ = font;
    plainFont_.setBold(false);
    emphasisChanged();
}

// Asks for a redraw of the fonts over the whole table. An empty table has no corner cells to name,
// and in an open update the reset does the work.
void StringGridModel::emphasisChanged() {
    if (updating() || rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

// ---------------------------------------------------------------- StringGridHeader

StringGridHeader::StringGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void StringGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    auto* gridModel = qobject_cast<StringGridModel*>(model());
    // Qt paints the ordinary sections. Just the sort column is drawn here, and while sorting is
    // locked none is marked.
    if (!gridModel || gridModel->grid().sortingLocked() || logicalIndex != gridModel->grid().sortColumn()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The pen and font set below must not leak into the sections painted next.
    painter->save();
    painter->fillRect(rect, QColor(128, 128, 128));
    painter->setPen(Qt::white);
    painter->setFont(font());
    // Text 2 pixels right of the left edge, centred vertically.
    QRect textRect = rect.adjusted(2, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      gridModel->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString());
    painter->restore();
}

// ---------------------------------------------------------------- TStringGridGV

TStringGridGV::TStringGridGV(QWidget* parent) : QTableView(parent) {
    // The header is installed before the model is set, so that setModel connects the two. The
    // model, header and delegate are children of the view and are deleted with it.
    model_ = new StringGridModel(this);
    header_ = new StringGridHeader(this);
    setItemDelegate(new CellEditorDelegate(this));
    setHorizontalHeader(header_);
    setModel(model_);
    // Qt's own section clicks are off; sorting starts from the mouse press caught in eventFilter.
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes what room is left, so that no empty area opens right of it;
    // its own width (set or saved) stays what the grid reports and keeps.
    header_->setStretchLastSection(true);
    header_->setDefaultSectionSize(defaultColWidth_);
    // A minimum of 0 lets a column be narrowed to nothing.
    header_->setMinimumSectionSize(0);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse events of a scroll area go to its viewport, so a filter on the header itself would not
    // see them.
    header_->viewport()->installEventFilter(this);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // topRow and setTopRow read the scroll bar value as a row number, which holds in per-item mode
    // alone.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setTextElideMode(Qt::ElideNone);
    widths_.assign(static_cast<std::size_t>(colCount()), defaultColWidth_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { applyColumnWidths(); });
    // Records widths the user drags. Sizes set by applyColumnWidths are skipped, as is the
    // stretched last column, whose size is the room left over and not its own width.
    connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (applyingWidths_ || col < 0) return;
        if (header_->stretchLastSection() && col == header_->count() - 1) return;
        if (static_cast<std::size_t>(col) >= widths_.size())
            widths_.resize(static_cast<std::size_t>(col) + 1, defaultColWidth_);
        widths_[static_cast<std::size_t>(col)] = size;
    });
    fontChanged();
}

// The width list grows but does not shrink: going from 5 columns to 3 and back to 5 restores the
// widths of columns 3 and 4. In an open update the header does not know new columns yet, and the
// reset signal applies their widths later.
void TStringGridGV::setColCount(int cols) {
    cols = std::max(0, cols);
    if (widths_.size() < static_cast<std::size_t>(cols))
        widths_.resize(static_cast<std::size_t>(cols), defaultColWidth_);
    model_->setGridColCount(cols);
    applyColumnWidths();
}

void TStringGridGV::endUpdate() { model_->endUpdate(); }

void TStringGridGV::applyColumnWidths() {
    // The flag keeps the sectionResized handler from taking these sizes for the user's.
    applyingWidths_ = true;
    const int cols = colCount();
    if (widths_.size() < static_cast<std::size_t>(cols))
        widths_.resize(static_cast<std::size_t>(cols), defaultColWidth_);
    // Bounded by both counts, since the header can lag behind the grid while an update is open.
    for (int c = 0; c < cols && c < header_->count(); ++c)
        header_->resizeSection(c, widths_[static_cast<std::size_t>(c)]);
    applyingWidths_ = false;
}

// Reports the kept width, not the one on screen, so the stretched last column gives its own value.
// A column with no kept width reports the default.
int TStringGridGV::colWidth(int col) const {
    if (col < 0) return 0;
    if (static_cast<std::size_t>(col) < widths_.size()) return widths_[static_cast<std::size_t>(col)];
    return defaultColWidth_;
}

// A width for a column that does not exist yet is kept and applied when the column appears.
void TStringGridGV::setColWidth(int col, int width) {
    if (col < 0) return;
    if (static_cast<std::size_t>(col) >= widths_.size())
        widths_.resize(static_cast<std::size_t>(col) + 1, defaultColWidth_);
    widths_[static_cast<std::size_t>(col)] = width;
    if (col < header_->count()) {
        applyingWidths_ = true;
        header_->resizeSection(col, width);
        applyingWidths_ = false;
    }
}

// Converts a width meant for the design font to the present one: if letters average 7.5 pixels,
// 100 becomes 100 * 7.5 / 6 = 125. The result is at least 1.
int TStringGridGV::scaledWidth(int designWidth) const {
    // The average width of the letters, as dialog units measure it: 6 pixels for the
    // design font.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    constexpr double kDesignLetterWidth = 6.0;
    const double letterWidth = fontMetrics().horizontalAdvance(letters) / double(letters.size());
    return std::max(1, static_cast<int>(std::lround(designWidth * letterWidth / kDesignLetterWidth)));
}

int TStringGridGV::cellWidthFor(const QString& text) const {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The view lays text out at fractional widths: rounded up, and a pixel to spare.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1;
    return textWidth + 2 * margin + (showGrid() ? 1 : 0);
}

// Unlike headingClick, this does not scroll to the selected row; a caller that wants it in sight
// does so itself.
void TStringGridGV::sortByColumn(int column, bool ascending) {
    if (!model_->sortByColumn(column, ascending)) return;
    header_->viewport()->update();
    viewport()->update();
}

void TStringGridGV::headingClick(int column) {
    if (!model_->headingClicked(column)) return;
    header_->viewport()->update();
    viewport()->update();
    // The selected row, wherever the sort put it, stays in sight.
    if (currentIndex().isValid() && selectionModel()->isSelected(currentIndex())) scrollTo(currentIndex());
}

bool TStringGridGV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The heading's own handling (a column resize may start here) goes on as well.
            int column = header_->logicalIndexAt(mouse->position().toPoint());
            if (column >= 0) headingClick(column);
        }
    }
    // The press is passed on even after a sort, so the header still sees it.
    return QTableView::eventFilter(watched, event);
}

// Takes a grid row, so row 0, the heading, is refused. A grid without columns has no cell to
// select.
void TStringGridGV::selectRow(int row) {
    if (row < 1 || row >= rowCount() || colCount() == 0) return;
    QModelIndex first = model_->index(row - 1, 0);
    QModelIndex last = model_->index(row - 1, colCount() - 1);
    // The grid does not scroll to the row; callers set the top row themselves.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    // The current cell is moved without touching the selection, then the full row is selected from
    // first to last column. The selection model does not widen a single cell to its row by itself,
    // whatever the view's selection behaviour.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    setAutoScroll(scrolls);
}

// In whole-row mode the column is ignored, and not even checked. Otherwise a position outside the
// data rows leaves the selection alone.
void TStringGridGV::selectCell(int col, int row) {
    if (rowSelect()) return selectRow(row);
    if (row < 1 || row >= rowCount() || col < 0 || col >= colCount()) return;
    const QModelIndex cell = model_->index(row - 1, col);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    setAutoScroll(scrolls);
}

// Drops the current cell along with the selection, so currentIndex() is invalid afterwards.
void TStringGridGV::clearSelection() { selectionModel()->clear(); }

namespace {

struct SelectionRect {
    int top = -1, bottom = -1, left = -1, right = -1;
};

// Finds the smallest rectangle round the selected ranges, with rows as grid rows: view rows 1 to 2
// and 5 give top 2 and bottom 6, though rows between them are not selected. Without a selection
// all four sides stay -1.
SelectionRect selectionRect(const QItemSelectionModel* model) {
    SelectionRect rect;
    if (!model) return rect;
    const QItemSelection selection = model->selection();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid()) continue;
        const int top = range.top() + 1, bottom = range.bottom() + 1;
        if (rect.top < 0 || top < rect.top) rect.top = top;
        if (bottom > rect.bottom) rect.bottom = bottom;
        if (rect.left < 0 || range.left() < rect.left) rect.left = range.left();
        if (range.right() > rect.right) rect.right = range.right();
    }
    return rect;
}

}  // namespace

int TStringGridGV::selectionTop() const { return selectionRect(selectionModel()).top; }
int TStringGridGV::selectionBottom() const { return selectionRect(selectionModel()).bottom; }
int TStringGridGV::selectionLeft() const { return selectionRect(selectionModel()).left; }
int TStringGridGV::selectionRight() const { return selectionRect(selectionModel()).right; }

// An empty table answers 1, the first row that could hold data.
int TStringGridGV::topRow() const {
    if (model_->rowCount() == 0) return 1;
    return verticalScrollBar()->value() + 1;
}

void TStringGridGV::setTopRow(int row) {
    if (row < 1) row = 1;
    // Per-item scrolling: the scroll bar value is the view row shown at the top. The range
    // is computed lazily by Qt; bring it up to date first.
    updateGeometries();
    // The scroll bar limits the value to its range, so a row near the end may come to rest below
    // the top.
    verticalScrollBar()->setValue(row - 1);
}

// Counts whole rows, all of one fixed height: a viewport of 250 with rows of 24 gives 10, and the
// part row at the bottom is left out.
int TStringGridGV::visibleRowCount() const {
    const int height = verticalHeader()->defaultSectionSize();
    if (height <= 0) return 0;
    return std::max(0, viewport()->height() / height);
}

void TStringGridGV::setRowSelect(bool wholeRows) {
    setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Both halves are needed: the model flag permits the change, and the triggers open the editor.
void TStringGridGV::setEditing(bool editing) {
    model_->setEditable(editing);
    setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

// The owner gets each key first. The event is marked ignored before gridKeyDown, so an accepted
// event afterwards can just mean that the owner used the key, and the grid then leaves it alone.
// Otherwise it is marked accepted again, offered as a character, and handled by the view.
void TStringGridGV::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit gridKeyDown(event);
    if (event->isAccepted()) return;
    event->accept();
    const QString text = event->text();
    // Control and Alt combinations are commands, not typing, so they are not reported as
    // characters.
    if (text.size() == 1 && text[0].isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        emit gridKeyPress(text[0]);
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // A key that moves the current cell, such as an arrow, is reported as a click, so the owner
    // has one signal for a changed selection.
    if (currentIndex() != before && currentIndex().isValid()) emit gridClick();
}

void TStringGridGV::mousePressEvent(QMouseEvent* event) {
    // The view handles the press first, so the new row is already selected when the owner receives
    // gridClick. A press on the empty area below the rows sends nothing.
    QTableView::mousePressEvent(event);
    // A right press selects the row under the mouse as a left one does (the popup menu
    // then acts on it), so the owner hears of it the same way.
    const bool selectingButton = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (selectingButton && indexAt(event->position().toPoint()).isValid()) emit gridClick();
}

void TStringGridGV::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit gridDblClick();
}

void TStringGridGV::keyboardSearch(const QString& search) {
    // The grid has no incremental search of its own; typed letters are the owner's.
    Q_UNUSED(search);
}

void TStringGridGV::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The base class has finished with the event by now, so the measurements in fontChanged use
    // the new font.
    if (event->type() == QEvent::FontChange) fontChanged();
}

// Brings the cell fonts, row height and heading in line with the view's font; a font 16 pixels
// high gives rows of 22. The column widths are not touched.
void TStringGridGV::fontChanged() {
    model_->setBaseFont(font());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    header_->setFont(font());
}

}  // namespace tc
