// The string grid's cells and its sort: keys of numeric, date and text columns, the order
// (key, then place before the sort; descending the exact reverse), locking and row moves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/stringgrid.h"
#include "support/casename.h"

namespace {

using tc::StringGridData;

// A one-column grid: heading "H", then one data row per text; each row's object is its
// 1-based place in the fill, so the order after a sort can be read back by identity.
struct Filled {
    StringGridData grid;
    // The grid's objects point into this vector, so a copied Filled would still refer to the ids
    // of its source.
    std::vector<int> ids;
    explicit Filled(const std::vector<std::string>& texts) : grid(1, static_cast<int>(texts.size()) + 1) {
        // Sized once before the loop: the grid is given the addresses of the elements, and later
        // growth could move them.
        ids.resize(texts.size());
        grid.setCell(0, 0, "H");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ids[i] = static_cast<int>(i) + 1;
            grid.setCell(0, static_cast<int>(i) + 1, texts[i]);
            grid.setObject(0, static_cast<int>(i) + 1, &ids[i]);
        }
    }
    // Fill places of the data rows, top to bottom.
    std::vector<int> order() const {
        // Each data row must carry an object, as the pointer is followed without a test; a row put
        // in with insertRow would have none from the fill.
        std::vector<int> out;
        for (int r = 1; r < grid.rowCount(); ++r) out.push_back(*static_cast<int*>(grid.object(0, r)));
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int r = 1; r < grid.rowCount(); ++r) out.push_back(grid.cell(0, r));
        return out;
    }
};

enum class Kind { Text, TextCaseSensitive, Numeric, Date };

// One sort of a one-column grid. expected lists fill places, not texts, so rows with equal texts
// can still be told apart.
struct SortCase {
    const char* what;
    Kind kind;
    std::vector<std::string> texts;
    bool ascending;
    std::vector<int> expected;  // fill places, top to bottom
};

// How gtest names the case in its messages and in ctest.
inline void PrintTo(const SortCase& c, std::ostream* os) { *os << c.what; }

class StringGridSort : public ::testing::TestWithParam<SortCase> {};

// The sort runs on a freshly filled grid, so the place before the sort is the fill place, and that
// decides between equal keys.
TEST_P(StringGridSort, OrdersRowsByKeyThenPriorPlace) {
    const SortCase& c = GetParam();
    Filled f(c.texts);
    f.grid.setCaseSensitive(c.kind == Kind::TextCaseSensitive);
    // Text columns need no mark: a column that is neither numeric nor date is sorted as text.
    if (c.kind == Kind::Numeric) f.grid.setNumericColumns({0});
    if (c.kind == Kind::Date) f.grid.setDateColumns({0});
    ASSERT_TRUE(f.grid.sortByColumn(0, c.ascending));
    EXPECT_EQ(f.order(), c.expected) << c.what;
    EXPECT_EQ(f.grid.cell(0, 0), "H") << "the heading row never moves";
}

// Descending is the exact reverse, ties included: b, a, b, a gives 2, 4, 1, 3 ascending and 3, 1,
// 4, 2 descending, not 1, 3, 2, 4. In the numeric case 5, "", 1, "" the keys are 5, -99999, 1,
// -99999, hence 2, 4, 3, 1. Text compares bytes as unsigned values, which puts \xc3 after the
// letters. The last case shows that folding stops at ASCII: \xc9 stays below \xe9, giving 3, 2, 1;
// if the two were folded together, they would tie and give 3, 1, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringGridSort,
    ::testing::Values(
        SortCase{
            "numbers by value, not by text", Kind::Numeric, {"10", "9", "100", "-3"}, true, {4, 2, 1, 3}},
        SortCase{"numbers descending", Kind::Numeric, {"10", "9", "100", "-3"}, false, {3, 1, 2, 4}},
        SortCase{"unrated (empty) first ascending", Kind::Numeric, {"5", "", "1", ""}, true, {2, 4, 3, 1}},
        SortCase{"unrated (empty) last descending", Kind::Numeric, {"5", "", "1", ""}, false, {1, 3, 4, 2}},
        SortCase{"no number (-99998) after empty (-99999), before -5",
                 Kind::Numeric,
                 {"x", "-5", "", "7"},
                 true,
                 {3, 1, 2, 4}},
        SortCase{"leading number counts, the rest is ignored",
                 Kind::Numeric,
                 {"12abc", "3.5 MB", "12", "-"},
                 true,
                 {4, 2, 1, 3}},
        SortCase{"dates by day, not by text",
                 Kind::Date,
                 {"2021-03-01", "2020-12-31", "2021-02-28"},
                 true,
                 {2, 3, 1}},
        SortCase{"empty date first, then no date, then dates",
                 Kind::Date,
                 {"2001-01-01", "soon", ""},
                 true,
                 {3, 2, 1}},
        SortCase{"other date forms read as day.month.year",
                 Kind::Date,
                 {"02.01.2020", "2020-01-01", "31/12/2019"},
                 true,
                 {3, 2, 1}},
        SortCase{
            "dates descending", Kind::Date, {"2021-03-01", "2020-12-31", "2021-02-28"}, false, {1, 3, 2}},
        SortCase{"empty text is smallest, prefix before longer",
                 Kind::Text,
                 {"ab", "", "a", "b"},
                 true,
                 {2, 3, 1, 4}},
        SortCase{
            "equal keys keep their order ascending", Kind::Text, {"b", "a", "b", "a"}, true, {2, 4, 1, 3}},
        SortCase{"equal keys reversed descending", Kind::Text, {"b", "a", "b", "a"}, false, {3, 1, 4, 2}},
        SortCase{"equal numbers reversed descending", Kind::Numeric, {"2", "2", "1"}, false, {2, 1, 3}},
        SortCase{"case-insensitive: abc equals ABC, a before B",
                 Kind::Text,
                 {"B", "abc", "ABC", "a"},
                 true,
                 {4, 2, 3, 1}},
        SortCase{
            "case-sensitive: B before a", Kind::TextCaseSensitive, {"a", "B", "b", "A"}, true, {4, 2, 1, 3}},
        SortCase{"bytes above 127 after ASCII letters",
                 Kind::Text,
                 {"\xc3\xa9t\xc3\xa9", "zoo", "Apple"},
                 true,
                 {3, 2, 1}},
        SortCase{"only upper-cases a to z", Kind::Text, {"\xe9", "\xc9", "E"}, true, {3, 2, 1}}),
    ::tc::test::NameByWhat());

// Column 4 is marked as both kinds and counts as numeric. Column 290 lies inside the grid of 300
// columns, yet neither mark takes effect there.
TEST(StringGrid, NumericWinsOverDateAndHighColumnsAreText) {
    StringGridData grid(300, 3);
    grid.setNumericColumns({4, 290});
    grid.setDateColumns({4, 5, 290});
    EXPECT_TRUE(grid.isNumericColumn(4));
    EXPECT_FALSE(grid.isDateColumn(4));
    EXPECT_TRUE(grid.isDateColumn(5));
    EXPECT_FALSE(grid.isNumericColumn(290));
    EXPECT_FALSE(grid.isDateColumn(290));
    // The call replaces the whole set instead of adding to it. The date mark of column 4 was only
    // covered by the numeric one and shows again.
    grid.setNumericColumns({});
    EXPECT_FALSE(grid.isNumericColumn(4));
    EXPECT_TRUE(grid.isDateColumn(4));
}

TEST(StringGrid, HeadingClicksAscendThenDescendAndANewColumnAscends) {
    Filled f({"b", "c", "a"});
    // Adds an empty second column to click on; its equal keys leave only column and direction to
    // check.
    f.grid.setColCount(2);
    // -1 means that no column has been sorted yet.
    EXPECT_EQ(f.grid.sortColumn(), -1);
    EXPECT_TRUE(f.grid.headingClicked(0));
    EXPECT_TRUE(f.grid.sortAscending());
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(f.grid.headingClicked(0));
    EXPECT_FALSE(f.grid.sortAscending());
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(f.grid.headingClicked(1));
    EXPECT_EQ(f.grid.sortColumn(), 1);
    EXPECT_TRUE(f.grid.sortAscending());
}

TEST(StringGrid, LockedSortingNeitherSortsNorRemembers) {
    Filled f({"b", "c", "a"});
    f.grid.sortByColumn(0, true);
    f.grid.setSortingLocked(true);
    // The rows stand as a, b, c after the sort, so this makes them z, b, c, and any sort that got
    // through the lock would show.
    f.grid.setCell(0, 1, "z");
    EXPECT_FALSE(f.grid.sortByColumn(0, false));
    EXPECT_FALSE(f.grid.resort());
    EXPECT_FALSE(f.grid.headingClicked(0));
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"z", "b", "c"}));
    // The refused calls asked for descending, and a second click on column 0 would also have
    // turned the direction; both remembered values still come from the first sort.
    EXPECT_EQ(f.grid.sortColumn(), 0);
    EXPECT_TRUE(f.grid.sortAscending());
    f.grid.setSortingLocked(false);
    EXPECT_TRUE(f.grid.resort());
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"b", "c", "z"}));
}

TEST(StringGrid, NegativeColumnOnlyRemembers) {
    Filled f({"b", "a"});
    // Returns true although no row moves; the result tells only that sorting was not locked.
    EXPECT_TRUE(f.grid.sortByColumn(-1, false));
    EXPECT_EQ(f.grid.sortColumn(), -1);
    EXPECT_FALSE(f.grid.sortAscending());
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"b", "a"}));
}

TEST(StringGrid, ResortAfterRefillUsesRememberedColumnAndDirection) {
    Filled f({"b", "a", "c"});
    // Leaves c, b, a. The new texts m, x, d then stay in the order written until resort puts them
    // into descending order: x, m, d.
    f.grid.sortByColumn(0, false);
    f.grid.setCell(0, 1, "m");
    f.grid.setCell(0, 2, "x");
    f.grid.setCell(0, 3, "d");
    f.grid.resort();
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"x", "m", "d"}));
}

TEST(StringGrid, SortMovesWholeRowsWithAllObjects) {
    StringGridData grid(3, 3);
    int a = 1, b = 2;
    grid.setCell(0, 1, "zeta");
    grid.setCell(1, 1, "z1");
    // The objects sit in column 2, away from the sort column, so a sort that moved only the cells
    // of column 0 would be noticed.
    grid.setObject(2, 1, &a);
    grid.setCell(0, 2, "alpha");
    grid.setCell(1, 2, "a1");
    grid.setObject(2, 2, &b);
    grid.sortByColumn(0, true);
    EXPECT_EQ(grid.cell(1, 1), "a1");
    EXPECT_EQ(grid.object(2, 1), &b);
    EXPECT_EQ(grid.cell(1, 2), "z1");
    EXPECT_EQ(grid.object(2, 2), &a);
}

TEST(StringGrid, FewerThanTwoDataRowsMoveNothing) {
    Filled f({"x"});
    EXPECT_TRUE(f.grid.sortByColumn(0, false));
    EXPECT_EQ(f.texts(), std::vector<std::string>{"x"});
    // A grid with nothing but its heading row; the sort still succeeds and the column is
    // remembered.
    StringGridData empty(2, 1);
    EXPECT_TRUE(empty.sortByColumn(1, true));
    EXPECT_EQ(empty.sortColumn(), 1);
}

TEST(StringGrid, SortByColumnBeyondTheGridRemembersButMovesNothing) {
    Filled f({"b", "a"});
    EXPECT_TRUE(f.grid.sortByColumn(7, true));
    EXPECT_EQ(f.grid.sortColumn(), 7);
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"b", "a"}));
}

TEST(StringGrid, EmphasisAsksTheCellsOwnObjectAndNeverTheHeading) {
    StringGridData grid(2, 3);
    int yes = 1, no = 0;
    // The heading carries an object that passes the test, so the false expected for it at the end
    // comes from its row and not from a missing object.
    grid.setObject(0, 0, &yes);
    grid.setObject(0, 1, &yes);
    grid.setObject(0, 2, &no);
    EXPECT_FALSE(grid.emphasised(0, 1)) << "no test installed";
    // The function copes with null itself, as cells without an object, such as (1, 1), have
    // nothing to follow.
    grid.setEmphasisTest([](const void* o) { return o && *static_cast<const int*>(o) == 1; });
    EXPECT_TRUE(grid.emphasised(0, 1));
    EXPECT_FALSE(grid.emphasised(1, 1)) << "only the cell carrying the object";
    EXPECT_FALSE(grid.emphasised(0, 2));
    EXPECT_FALSE(grid.emphasised(0, 0));
}

TEST(StringGrid, RowCountsMovesAndInserts) {
    StringGridData grid(2, 4);
    for (int r = 0; r < 4; ++r) grid.setCell(0, r, std::to_string(r));
    // A move shifts the rows in between, it does not swap: 0, 1, 2, 3 becomes 0, 2, 3, 1. After a
    // swap row 1 would hold "3". Moving row 3 back to 1 restores the old order.
    grid.moveRow(1, 3);
    EXPECT_EQ(grid.cell(0, 1), "2");
    EXPECT_EQ(grid.cell(0, 3), "1");
    grid.moveRow(3, 1);
    EXPECT_EQ(grid.cell(0, 1), "1");
    EXPECT_EQ(grid.cell(0, 2), "2");
    // The new row takes index 2 and pushes the old one down: 0, 1, "", 2, 3.
    grid.insertRow(2);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(0, 2), "");
    EXPECT_EQ(grid.cell(0, 3), "2");
    grid.setColCount(3);
    grid.setCell(2, 4, "new");
    EXPECT_EQ(grid.cell(2, 4), "new");
    // Drops the rows from index 2 on and keeps the heading and one data row.
    grid.setRowCount(2);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 4), "") << "reads outside the grid are empty";
    EXPECT_EQ(grid.object(9, 9), nullptr);
    grid.setCell(0, 1, "a");
    int x = 0;
    grid.setObject(1, 1, &x);
    // Clears texts and objects in every column, here the text in column 0 and the object in column
    // 1.
    grid.clearRow(1);
    EXPECT_EQ(grid.cell(0, 1), "");
    EXPECT_EQ(grid.object(1, 1), nullptr);
}

// yearMonth is empty for an invalid text, matching the value_or("") in the loop.
struct DateCase {
    const char* text;
    bool valid;
    const char* yearMonth;
};

TEST(StringGrid, DateTexts) {
    // 2024 is a leap year and 2023 is not, so 29 February is valid only in the first. With the
    // year at the end the day comes first: 05/06/2007 is in June. The two-digit year 07 is read as
    // 2007. A blank after the date is accepted, a letter is not.
    const DateCase cases[] = {
        {"2024-02-29", true, "2024/02"},
        {"2023-02-29", false, ""},
        {"1999-12-31", true, "1999/12"},
        {"31.12.1999", true, "1999/12"},
        {"05/06/2007", true, "2007/06"},
        {"5.6.07", true, "2007/06"},
        {"2024-13-01", false, ""},
        {"2024-1-1x", false, ""},
        {"", false, ""},
        {"2024/01/05", true, "2024/01"},
        {"12", false, ""},
        {"01.02.2003 ", true, "2003/02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tc::dateDayNumber(c.text).has_value(), c.valid) << c.text;
        auto ym = tc::yearMonthText(c.text);
        EXPECT_EQ(ym.value_or(""), c.yearMonth) << c.text;
    }
    EXPECT_EQ(*tc::dateDayNumber("1970-01-02") - *tc::dateDayNumber("1970-01-01"), 1);
    // 2000 is a leap year, being divisible by 400, so 29 February lies between the two days.
    EXPECT_EQ(*tc::dateDayNumber("2000-03-01") - *tc::dateDayNumber("2000-02-28"), 2);
}

TEST(StringGrid, NumericKeys) {
    // Empty gets the lowest of the two special keys, so it sorts before texts without a number,
    // and both come before ordinary values.
    EXPECT_EQ(tc::numericSortKey(""), -99999.0);
    EXPECT_EQ(tc::numericSortKey("abc"), -99998.0);
    EXPECT_EQ(tc::numericSortKey("-"), -99998.0);
    // A leading blank is not skipped, so this counts as no number.
    EXPECT_EQ(tc::numericSortKey(" 5"), -99998.0);
    EXPECT_EQ(tc::numericSortKey("10"), 10.0);
    EXPECT_EQ(tc::numericSortKey("-7"), -7.0);
    // A plus sign and a missing digit before or after the point are accepted. 0.5 and 3.25 are
    // exact in binary, so comparing for equality is sound.
    EXPECT_EQ(tc::numericSortKey("+.5"), 0.5);
    EXPECT_EQ(tc::numericSortKey("3.25x"), 3.25);
    EXPECT_EQ(tc::numericSortKey("4."), 4.0);
}

}  // namespace
