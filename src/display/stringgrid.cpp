/*
 * Keeps a table of texts and object pointers in memory and sorts its data rows by one column. A
 * sort turns each cell of that column into a key (number, day number or text), orders a list of
 * row positions by the keys, then moves whole rows, so a text and its object stay together. Row 0
 * stays in place as the heading during a sort, though the other row methods treat it like any row.
 * Column and direction are remembered for the next click or resort.
 */
#include "display/stringgrid.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <numeric>

namespace tc {

namespace {

// cell() returns a reference, so an out-of-range read needs a string that outlives the call.
const std::string kEmpty;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to maxDigits digits at pos; none when there is no digit.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits,
                              std::size_t& digits) {
    // The digit count is returned too because parseDate() tells a year from a day by width: "07"
    // and "7" both give 7 but count 2 and 1.
    digits = 0;
    int value = 0;
    while (pos < text.size() && isDigit(text[pos]) && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day ends the year. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to round down: January
    // of year 0 is y -1, which gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February month 11. Adding -3 to the unsigned m wraps round to m - 3,
    // and (153 * month + 2) / 5 is the number of days before the month: 31 for April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct YearMonthDay {
    int year;
    int month;
    int day;
};

// The width of the first number picks the order: "2024-3-5" has four digits and is read year
// first, "5.3.24" is read day first as 5 March 2024.
std::optional<YearMonthDay> parseDate(std::string_view text) {
    // Blanks around the date are allowed; nothing else may follow it.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t pos = 0;
    std::size_t digits1 = 0, digits2 = 0, digits3 = 0;
    auto first = readNumber(text, pos, 4, digits1);
    if (!first || pos >= text.size()) return std::nullopt;
    char separator = text[pos];
    if (separator != '.' && separator != '/' && separator != '-') return std::nullopt;
    ++pos;
    auto second = readNumber(text, pos, 2, digits2);
    if (!second || pos >= text.size() || text[pos] != separator) return std::nullopt;
    ++pos;
    auto third = readNumber(text, pos, 4, digits3);
    if (!third || pos != text.size()) return std::nullopt;
    YearMonthDay date{};
    if (digits1 == 4) {  // year first
        if (digits3 > 2) return std::nullopt;
        date = {*first, *second, *third};
    } else {
        if (digits1 > 2 || (digits3 != 2 && digits3 != 4)) return std::nullopt;
        int year = *third;
        if (digits3 == 2) year += year < 50 ? 2000 : 1900;
        date = {year, *second, *first};
    }
    // The month is tested first because daysInMonth() indexes its table with m - 1 and has no
    // check of its own.
    if (date.month < 1 || date.month > 12) return std::nullopt;
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

}  // namespace

std::optional<std::int64_t> dateDayNumber(std::string_view text) {
    auto date = parseDate(text);
    if (!date) return std::nullopt;
    return daysFromCivil(date->year, static_cast<unsigned>(date->month), static_cast<unsigned>(date->day));
}

std::optional<std::string> yearMonthText(std::string_view text) {
    auto date = parseDate(text);
    if (!date) return std::nullopt;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d", date->year, date->month);
    return std::string(buffer);
}

double numericSortKey(std::string_view text) {
    if (text.empty()) return -99999.0;
    std::size_t pos = 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    bool intDigits = pos > start;
    std::size_t end = pos;
    // The point counts only with a digit after it: "5." is 5, "1.2.3" is 1.2 and ".5" is passed on
    // as "0.5". "-" and "abc" get the fixed key below.
    if (pos < text.size() && text[pos] == '.' && pos + 1 < text.size() && isDigit(text[pos + 1])) {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) ++pos;
        end = pos;
    } else if (!intDigits) {
        return -99998.0;
    }
    // from_chars ignores the C locale, so "." is the decimal point whatever the user's locale.
    std::string number;
    if (!intDigits) number = "0";
    number.append(text.substr(start, end - start));
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}

StringGridData::StringGridData(int colCount, int rowCount) : colCount_(std::max(0, colCount)) {
    setRowCount(rowCount);
}

StringGridData::Row StringGridData::newRow() const {
    Row row;
    row.cells.resize(static_cast<std::size_t>(colCount_));
    row.objects.resize(static_cast<std::size_t>(colCount_), nullptr);
    return row;
}

// Shrinking cuts rows from the bottom, and 0 removes the heading too. Object pointers are dropped,
// not deleted.
void StringGridData::setRowCount(int rows) {
    rows = std::max(0, rows);
    if (rows < rowCount()) {
        rows_.resize(static_cast<std::size_t>(rows));
        return;
    }
    // Rows are often added one at a time: let the vector grow geometrically.
    while (rowCount() < rows) rows_.push_back(newRow());
}

// Resizing every row keeps the invariant valid() relies on: each row has colCount_ texts and as
// many pointers. Columns cut off lose their contents for good.
void StringGridData::setColCount(int cols) {
    colCount_ = std::max(0, cols);
    for (auto& row : rows_) {
        row.cells.resize(static_cast<std::size_t>(colCount_));
        row.objects.resize(static_cast<std::size_t>(colCount_), nullptr);
    }
}

const std::string& StringGridData::cell(int col, int row) const {
    if (!valid(col, row)) return kEmpty;
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

void StringGridData::setCell(int col, int row, std::string text) {
    if (!valid(col, row)) return;
    rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)] = std::move(text);
}

void* StringGridData::object(int col, int row) const {
    if (!valid(col, row)) return nullptr;
    return rows_[static_cast<std::size_t>(row)].objects[static_cast<std::size_t>(col)];
}

void StringGridData::setObject(int col, int row, void* object) {
    if (!valid(col, row)) return;
    rows_[static_cast<std::size_t>(row)].objects[static_cast<std::size_t>(col)] = object;
}

void StringGridData::clearRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    auto& r = rows_[static_cast<std::size_t>(row)];
    for (auto& text : r.cells) text.clear();
    std::fill(r.objects.begin(), r.objects.end(), nullptr);
}

// A rotation of just the rows between the two positions. With rows A B C D, moving 1 to 3 gives A
// C D B, and moving 3 to 1 gives A D B C.
void StringGridData::moveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) return;
    auto begin = rows_.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

void StringGridData::insertRow(int at) {
    at = std::clamp(at, 0, rowCount());
    rows_.insert(rows_.begin() + at, newRow());
}

void StringGridData::setColumns(std::bitset<kMaxTypedColumn + 1>& set, const int* first, const int* last) {
    set.reset();
    for (; first != last; ++first)
        if (*first >= 0 && *first <= kMaxTypedColumn) set.set(static_cast<std::size_t>(*first));
}

void StringGridData::setNumericColumns(std::initializer_list<int> columns) {
    setColumns(numeric_, columns.begin(), columns.end());
}
void StringGridData::setNumericColumns(const std::vector<int>& columns) {
    setColumns(numeric_, columns.data(), columns.data() + columns.size());
}
void StringGridData::setDateColumns(std::initializer_list<int> columns) {
    setColumns(dates_, columns.begin(), columns.end());
}
void StringGridData::setDateColumns(const std::vector<int>& columns) {
    setColumns(dates_, columns.data(), columns.data() + columns.size());
}

bool StringGridData::isNumericColumn(int col) const {
    return col >= 0 && col <= kMaxTypedColumn && numeric_.test(static_cast<std::size_t>(col));
}

bool StringGridData::isDateColumn(int col) const {
    return col >= 0 && col <= kMaxTypedColumn && !isNumericColumn(col) &&
           dates_.test(static_cast<std::size_t>(col));
}

bool StringGridData::sortByColumn(int column, bool ascending, std::vector<std::uint32_t>* priorRows) {
    // Emptied before the lock test, so a caller never takes the rows of an earlier sort for those
    // of this call.
    if (priorRows) priorRows->clear();
    if (locked_) return false;
    sortColumn_ = column;
    ascending_ = ascending;
    if (column >= 0) sortRows(column, ascending, priorRows);
    return true;
}

bool StringGridData::headingClicked(int column) {
    if (column < 0) return false;
    // After a sort by another column, the first click on column 2 sorts ascending, the second
    // descending, the third ascending. While locked, sortByColumn() stores nothing, so such clicks
    // do not turn the direction.
    bool ascending = column == sortColumn_ ? !ascending_ : true;
    return sortByColumn(column, ascending);
}

bool StringGridData::emphasised(int col, int row) const {
    if (!emphasisTest_ || row < 1 || !valid(col, row)) return false;
    return emphasisTest_(object(col, row));
}

namespace {

// Orders data row positions by (key, prior position); keys is indexed by position.
template <typename Key>
void orderByKeys(std::vector<std::uint32_t>& order, const std::vector<Key>& keys) {
    // Comparing positions on equal keys leaves no ties, so std::sort, which is not stable by
    // itself, keeps equal rows in their prior order.
    std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        if (keys[a] < keys[b]) return true;
        if (keys[b] < keys[a]) return false;
        return a < b;
    });
}

}  // namespace

// Expects a column of 0 or more, which sortByColumn() ensures. Position i in order and keys is
// rows_[i + 1].
void StringGridData::sortRows(int column, bool ascending, std::vector<std::uint32_t>* priorRows) {
    const int dataRows = rowCount() - 1;
    if (dataRows < 2 || column >= colCount_) return;
    const auto n = static_cast<std::size_t>(dataRows);
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    auto text = [this, column](std::size_t i) -> const std::string& {
        return rows_[i + 1].cells[static_cast<std::size_t>(column)];
    };

    if (isNumericColumn(column)) {
        std::vector<double> keys(n);
        for (std::size_t i = 0; i < n; ++i) keys[i] = numericSortKey(text(i));
        orderByKeys(order, keys);
    } else if (isDateColumn(column)) {
        // An empty cell comes before a text that is no date, and that before every date.
        constexpr std::int64_t kEmptyKey = std::numeric_limits<std::int64_t>::min();
        // Day numbers of years 0 to 9999 stay within a few million, so neither special key can
        // meet a real date.
        constexpr std::int64_t kNoDateKey = kEmptyKey + 1;
        std::vector<std::int64_t> keys(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& t = text(i);
            if (t.empty()) {
                keys[i] = kEmptyKey;
            } else {
                auto day = dateDayNumber(t);
                keys[i] = day ? *day : kNoDateKey;
            }
        }
        orderByKeys(order, keys);
    } else if (caseSensitive_) {
        // Views into the cells are enough: they are gone before the rows are moved.
        std::vector<std::string_view> keys(n);
        for (std::size_t i = 0; i < n; ++i) keys[i] = text(i);
        orderByKeys(order, keys);
    } else {
        std::vector<std::string> keys(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& t = text(i);
            std::string& key = keys[i];
            key.resize(t.size());
            for (std::size_t k = 0; k < t.size(); ++k) {
                char c = t[k];
                key[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
        }
        orderByKeys(order, keys);
    }
    // Descending is the exact reverse of ascending, ties included.
    if (!ascending) std::reverse(order.begin(), order.end());

    // Rows are moved, so their texts are not copied. The heading goes first, and rows_ must not be
    // read between the moves and the swap, as its rows have been emptied.
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    sorted.push_back(std::move(rows_[0]));
    for (std::uint32_t i : order) sorted.push_back(std::move(rows_[i + 1]));
    rows_.swap(sorted);
    // After the sort order[k] is the old position of data row k: texts "b", "c", "a" ascending
    // give 2, 0, 1.
    if (priorRows) priorRows->swap(order);
}

}  // namespace tc
