// The sortable string grid control: a table view over our own string-grid model with a
// heading row that sorts on a left click, numeric/date/text columns and bold emphasis.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <string>
#include <vector>

#include "display/stringgrid.h"

class QKeyEvent;

namespace tc {

// Qt's view of a StringGridData: grid row 0 is the horizontal heading, grid row r > 0 is
// view row r - 1. Every change goes through here so the view hears of it; between
// beginUpdate and endUpdate the view is told once, with a reset, at the end.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(QObject* parent = nullptr);

    const StringGridData& grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void beginUpdate();
    void endUpdate();
    bool updating() const { return updateDepth_ > 0; }

    void setGridRowCount(int rows);
    void setGridColCount(int cols);
    void setCell(int col, int row, std::string text);
    void setObject(int col, int row, void* object);
    // Detaches the objects of every data row, told to the view at once.
    void clearObjects();
    void clearRow(int row);
    void moveRow(int from, int to);
    void insertRow(int at);

    bool sortByColumn(int column, bool ascending);
    bool headingClicked(int column);
    void setSortingLocked(bool locked) { grid_.setSortingLocked(locked); }
    void setCaseSensitive(bool sensitive) { grid_.setCaseSensitive(sensitive); }
    void setNumericColumns(const std::vector<int>& columns) { grid_.setNumericColumns(columns); }
    void setDateColumns(const std::vector<int>& columns) { grid_.setDateColumns(columns); }
    void setEmphasisTest(EmphasisTest test);

    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }
    void setBaseFont(const QFont& font);

signals:
    // A cell's text was changed by the in-place editor.
    void cellEdited(int col, int row);

private:
    void sorted();
    void emphasisChanged();

    StringGridData grid_{5, 5};
    int updateDepth_ = 0;
    bool editable_ = false;
    QFont baseFont_;
    QFont boldFont_;
    QFont plainFont_;
};

// The heading row: the sort column's heading is drawn grey with white text while sorting
// is not locked.
class StringGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit StringGridHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TStringGridGV : public QTableView {
    Q_OBJECT
public:
    explicit TStringGridGV(QWidget* parent = nullptr);

    const StringGridData& cells() const { return model_->grid(); }
    StringGridModel* gridModel() const { return model_; }

    // Grid size; row 0 is the heading row, rows 1 .. rowCount - 1 are data rows.
    int rowCount() const { return cells().rowCount(); }
    int colCount() const { return cells().colCount(); }
    void setRowCount(int rows) { model_->setGridRowCount(rows); }
    void setColCount(int cols);

    const std::string& cell(int col, int row) const { return cells().cell(col, row); }
    void setCell(int col, int row, std::string text) { model_->setCell(col, row, std::move(text)); }
    void* object(int col, int row) const { return cells().object(col, row); }
    void setObject(int col, int row, void* object) { model_->setObject(col, row, object); }
    void clearObjects() { model_->clearObjects(); }
    void clearRow(int row) { model_->clearRow(row); }
    void moveRow(int from, int to) { model_->moveRow(from, to); }
    void insertRow(int at) { model_->insertRow(at); }
    // Many changes told to the view once at the end (a fill of thousands of rows).
    void beginUpdate() { model_->beginUpdate(); }
    void endUpdate();

    // Sorting.
    void sortByColumn(int column, bool ascending);
    void resort() { sortByColumn(sortColumn(), sortAscending()); }
    void setSortingLocked(bool locked) { model_->setSortingLocked(locked); }
    bool sortingLocked() const { return cells().sortingLocked(); }
    int sortColumn() const { return cells().sortColumn(); }
    bool sortAscending() const { return cells().sortAscending(); }
    void setNumericColumns(const std::vector<int>& columns) { model_->setNumericColumns(columns); }
    void setDateColumns(const std::vector<int>& columns) { model_->setDateColumns(columns); }
    void setCaseSensitive(bool sensitive) { model_->setCaseSensitive(sensitive); }
    void setEmphasisTest(EmphasisTest test) { model_->setEmphasisTest(std::move(test)); }
    // What a left press on the heading of column does.
    void headingClick(int column);

    // Selection in grid rows and columns; -1 when nothing is selected. Neither scrolls.
    void selectRow(int row);
    // The cell alone, or its row where whole rows are selected.
    void selectCell(int col, int row);
    void clearSelection();
    int selectionTop() const;
    int selectionBottom() const;
    int selectionLeft() const;
    int selectionRight() const;
    // The first selected row, -1 when none (the row the commands act on).
    int selectedRow() const { return selectionTop(); }

    // Scrolling: the data row shown at the top, and how many rows fit wholly.
    int topRow() const;
    void setTopRow(int row);
    int visibleRowCount() const;

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultColWidth() const { return defaultColWidth_; }
    // A width laid out in pixels for the 8-point design font, at the grid's own font.
    int scaledWidth(int designWidth) const;
    // The width a cell needs to show the text whole, margins and grid line included.
    int cellWidthFor(const QString& text) const;

    // Options of the base grid.
    void setRowSelect(bool wholeRows);
    bool rowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    // Cells edited in place (a double click, F2 or a typed key) hold database fields: the
    // editor refuses "\\", the fields' separator, and says so.
    void setEditing(bool editing);
    bool editing() const { return model_->editable(); }

signals:
    // A click on a cell or a keyboard move of the current row (the base grid's OnClick).
    void gridClick();
    void gridDblClick();
    // Before the grid handles a key; a handler that accepts the event stops it there.
    void gridKeyDown(QKeyEvent* event);
    // A typed character, after gridKeyDown.
    void gridKeyPress(QChar character);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    void applyColumnWidths();
    void fontChanged();

    StringGridModel* model_;
    StringGridHeader* header_;
    std::vector<int> widths_;
    int defaultColWidth_ = 64;
    bool applyingWidths_ = false;
};

}  // namespace tc
