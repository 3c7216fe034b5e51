// The cells of the sortable string grid: rows of texts with an attached object per cell,
// heading row 0, and the sort by one column (numeric, date or text keys).
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// Decides from a cell's attached object (may be null) whether the cell is drawn bold.
using EmphasisTest = std::function<bool(const void* object)>;

// The day number of a date text; none when the text is no valid date. The collection's
// dates are "yyyy-mm-dd" (also with "/" or "."); day-first texts "dd.mm.yyyy",
// "dd/mm/yyyy" and "dd-mm-yyyy", as typed in older database files, are read as well (a
// two-digit year 00-49 is 20xx, 50-99 19xx).
std::optional<std::int64_t> dateDayNumber(std::string_view text);

// The year and month of a date text as "yyyy/mm"; none when the text is no valid date.
std::optional<std::string> yearMonthText(std::string_view text);

// Sort keys of a numeric column: an empty text is -99999, a text that does not begin with
// a number (optional sign, then digits or a decimal point followed by a digit) -99998;
// otherwise the leading number, whatever follows it ("12abc" is 12, "3.5 MB" is 3.5).
double numericSortKey(std::string_view text);

class StringGridData {
public:
    static constexpr int kDefaultRows = 5;
    static constexpr int kDefaultCols = 5;
    static constexpr int kMaxTypedColumn = 255;  // columns above are compared as text

    StringGridData() : StringGridData(kDefaultCols, kDefaultRows) {}
    StringGridData(int colCount, int rowCount);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int colCount() const { return colCount_; }
    void setRowCount(int rows);
    void setColCount(int cols);

    // Cells are addressed column first; out-of-range reads give "" and null.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);
    void* object(int col, int row) const;
    void setObject(int col, int row, void* object);
    // Empties every cell of the row and detaches its objects.
    void clearRow(int row);

    // Takes row from out and puts it at position to; the rows between shift by one.
    void moveRow(int from, int to);
    // One more row; the rows from position at down move one lower and row at is empty.
    void insertRow(int at);

    // Sort state. A locked grid neither sorts nor remembers a new column.
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return ascending_; }
    bool sortingLocked() const { return locked_; }
    void setSortingLocked(bool locked) { locked_ = locked; }
    bool caseSensitive() const { return caseSensitive_; }
    void setCaseSensitive(bool sensitive) { caseSensitive_ = sensitive; }
    void setNumericColumns(std::initializer_list<int> columns);
    void setNumericColumns(const std::vector<int>& columns);
    void setDateColumns(std::initializer_list<int> columns);
    void setDateColumns(const std::vector<int>& columns);
    bool isNumericColumn(int col) const;
    bool isDateColumn(int col) const;  // and not numeric

    // Remembers column and direction and, for a column of 0 or more, puts the data rows in
    // order. False (and nothing changes) while sorting is locked. When priorRows is given
    // and the rows were sorted, it receives for each data row (0-based, heading not
    // counted) the data row it came from; otherwise it is left empty.
    bool sortByColumn(int column, bool ascending, std::vector<std::uint32_t>* priorRows = nullptr);
    bool resort() { return sortByColumn(sortColumn_, ascending_); }
    // A click on the heading of column: the same column again inverts the direction, any
    // other column sorts ascending.
    bool headingClicked(int column);

    void setEmphasisTest(EmphasisTest test) { emphasisTest_ = std::move(test); }
    bool hasEmphasisTest() const { return static_cast<bool>(emphasisTest_); }
    // The emphasis test of the cell's own object; false for the heading row or without a test.
    bool emphasised(int col, int row) const;

private:
    struct Row {
        std::vector<std::string> cells;
        std::vector<void*> objects;
    };
    Row newRow() const;
    bool valid(int col, int row) const { return row >= 0 && row < rowCount() && col >= 0 && col < colCount_; }
    void setColumns(std::bitset<kMaxTypedColumn + 1>& set, const int* first, const int* last);
    void sortRows(int column, bool ascending, std::vector<std::uint32_t>* priorRows);

    int colCount_;
    std::vector<Row> rows_;
    int sortColumn_ = -1;
    bool locked_ = false;
    bool ascending_ = true;
    bool caseSensitive_ = true;
    std::bitset<kMaxTypedColumn + 1> numeric_;
    std::bitset<kMaxTypedColumn + 1> dates_;
    EmphasisTest emphasisTest_;
};

}  // namespace tc
