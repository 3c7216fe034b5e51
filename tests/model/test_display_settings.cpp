// The per-display settings files: key layout and older positional layout, defaults, and the
// lines written for every display type; the preview file lookup; the rules text.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "core/errors.h"
#include "core/text.h"
#include "display/preview.h"
#include "display/rulestext.h"
#include "display/settings.h"
#include "support/casename.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

namespace tc {
namespace {

// The items as "Key=value" texts, in order, for compact comparisons.
std::vector<std::string> describe(const std::vector<SettingItem>& items) {
    // The lookup uses at(), which throws for a key that is not listed, so a new setting has to be
    // added here before a test can describe it.
    static const std::map<SettingKey, std::string> names = {
        {SettingKey::Left, "Left"},
        {SettingKey::Top, "Top"},
        {SettingKey::Width, "Width"},
        {SettingKey::Height, "Height"},
        {SettingKey::ShowTT, "ShowTT"},
        {SettingKey::HiddenTypes, "HiddenTypes"},
        {SettingKey::LastSelectedTable, "LastSelectedTable"},
        {SettingKey::TTWidth, "TTWidth"},
        {SettingKey::RightWidth, "RightWidth"},
        {SettingKey::SortType, "SortType"},
        {SettingKey::SelectedColumn, "SelectedColumn"},
        {SettingKey::SmallestFirst, "SmallestFirst"},
        {SettingKey::ColWidths, "ColWidths"},
        {SettingKey::ScreenshotLeft, "ScreenshotLeft"},
        {SettingKey::ScreenshotTop, "ScreenshotTop"},
        {SettingKey::ScreenshotWidth, "ScreenshotWidth"},
        {SettingKey::ScreenshotHeight, "ScreenshotHeight"},
        {SettingKey::RulesLeft, "RulesLeft"},
        {SettingKey::RulesTop, "RulesTop"},
        {SettingKey::RulesWidth, "RulesWidth"},
        {SettingKey::RulesHeight, "RulesHeight"},
    };
    std::vector<std::string> out;
    for (const SettingItem& item : items) {
        std::string text = names.at(item.key) + "=";
        if (item.key == SettingKey::HiddenTypes) {
            for (std::size_t i = 0; i < item.lines.size(); ++i) text += (i ? "," : "") + item.lines[i];
        } else if (item.key == SettingKey::LastSelectedTable) {
            text += item.text;
        } else if (item.key == SettingKey::ColWidths) {
            // Prints all eight columns and marks one without a width by an underscore, so that a
            // width of 0 and no width at all look different: 50 and 60 alone give
            // 50,60,_,_,_,_,_,_.
            for (std::size_t c = 0; c < 8; ++c)
                text +=
                    (c ? "," : "") + (item.widths[c] ? std::to_string(*item.widths[c]) : std::string("_"));
        } else {
            text += std::to_string(item.number);
        }
        out.push_back(text);
    }
    return out;
}

TEST(DisplaySettingsFile, NamesCarryConfigurationAndTypeDigit) {
    // The digit after D is the type plus one, so type 5 gives D6 and type 0 gives D1; the part
    // between the program name and the D is the configuration.
    EXPECT_EQ(displaySettingsFile("/p/", "1", 5), "/p/Tablecrate1D6.ini");
    EXPECT_EQ(displaySettingsFile("/p/", "3", 0), "/p/Tablecrate3D1.ini");
    // Any value outside 0..7 is the compact list.
    EXPECT_EQ(displaySettingsFile("/p/", "1", 8), "/p/Tablecrate1D9.ini");
    EXPECT_EQ(displaySettingsFile("/p/", "1", 42), "/p/Tablecrate1D9.ini");
    EXPECT_EQ(displaySettingsFile("/p/", "1", -1), "/p/Tablecrate1D9.ini");
}

TEST(DisplayLayout, ViewAndPreviewOfEachType) {
    using enum DisplayView;
    using enum PreviewPolicy;
    // The last two rows lie outside the known range and must behave like type 8, the same fallback
    // that the file names use.
    const struct {
        int type;
        DisplayView view;
        PreviewPolicy preview;
    } cases[] = {{0, List, None},
                 {1, Grid, None},
                 {2, Grid, Panel},
                 {3, Grid, SeparateWindows},
                 {4, List, SeparateWindows},
                 {5, Tree, None},
                 {6, Tree, Panel},
                 {7, Tree, SeparateWindows},
                 {8, List, Panel},
                 {42, List, Panel},
                 {-1, List, Panel}};
    // The small predicates are compared with the layout for each type, so that neither can be
    // changed without the other.
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const DisplayLayout layout = displayLayout(c.type);
        EXPECT_EQ(layout.view, c.view);
        EXPECT_EQ(layout.preview, c.preview);
        EXPECT_EQ(isListDisplay(c.type), c.view == List);
        EXPECT_EQ(isGridDisplay(c.type), c.view == Grid);
        EXPECT_EQ(isTreeDisplay(c.type), c.view == Tree);
        EXPECT_EQ(isMultiWindowDisplay(c.type), c.preview == SeparateWindows);
    }
}

// The table selected when a display closes is selected again at the next start: its key
// goes through the display's file and must find that table and none of its neighbours.
TEST(DisplaySettingsFile, TheSelectedTableComesBackThroughTheFileAndOnlyIt) {
    struct Table {
        std::string name, version, type;
    };
    // The rows are chosen to be mistaken for each other: the same name and version with another
    // type, 1.2 as the beginning of 1.21, and a version that is part of the name instead of its
    // own field. The colon in a name would upset a reader that splits at the last colon, and the
    // blanks around a version would be lost by one that trims.
    const std::vector<Table> tables = {
        {"Big Game", "1.2", "Original"},
        {"Big Game", "1.2", "VPinMame"},
        {"Big Game", "1.21", "Original"},
        {"Big Game", "", "Original"},
        {"Big Game 1.2", "", "Original"},
        {"Star Trek: The Next Generation", "2.0", "VPinMame"},
        {"Caf\xE9 Racer", " 1 ", "Historic"},  // a Windows-1252 name, blanks around the version
        {"?", "?", "?"},
    };
    test::TempDir dir;
    const std::string path = dir / "Tablecrate1D1.ini";
    for (const Table& selected : tables) {
        DisplaySettingsValues values;
        values.lastSelectedTable = tableSelectionKey(selected.name, selected.version, selected.type);
        // Each round replaces the file of the round before, so the key read back can only come
        // from the current table.
        writeDisplaySettings(path, 0, values);
        const std::optional<std::vector<SettingItem>> items = readDisplaySettings(path, 0);
        ASSERT_TRUE(items.has_value());
        std::string readBack;
        // The text stays empty if the file has no such key; the comparison below then fails for
        // the selected table instead of passing unnoticed.
        for (const SettingItem& item : *items)
            if (item.key == SettingKey::LastSelectedTable) readBack = item.text;
        for (const Table& other : tables) {
            const bool found = tableSelectionKey(other.name, other.version, other.type) == readBack;
            // Compares addresses, not contents. That works because both loops take references into
            // the same vector; a copy in either loop would make every pair look different.
            const bool same = &other == &selected;
            EXPECT_EQ(found, same) << selected.name << " / " << selected.version << " / " << selected.type
                                   << " read back as \"" << readBack << "\" against " << other.name << " / "
                                   << other.version << " / " << other.type;
        }
    }
    // A file an earlier run wrote still selects its table.
    dir.write("Tablecrate1D1.ini", "302\r\nLastSelectedTable: Big Game/1.2/VPinMame\r\n");
    const std::optional<std::vector<SettingItem>> earlier = readDisplaySettings(path, 0);
    ASSERT_TRUE(earlier.has_value());
    // A file with a single key gives a single item. The reader does not fill in the settings that
    // are missing.
    ASSERT_EQ(earlier->size(), 1u);
    EXPECT_EQ(earlier->front().text, tableSelectionKey("Big Game", "1.2", "VPinMame"));
}

// What every type writes after the common part.
struct WrittenCase {
    // The display type and the lines expected after the part that all types share, in the order in
    // which they are written.
    int type;
    std::vector<std::string> ownLines;
};

// How gtest names the case in its messages and in ctest.
inline void PrintTo(const WrittenCase& c, std::ostream* os) { *os << "type " << c.type; }

class DisplaySettingsWrite : public ::testing::TestWithParam<WrittenCase> {};

// Fills in every setting used by any type, so each type has to pick out its own and leave the
// others unwritten. The negative top edge and the false flag check that a sign survives and that
// false is written as 0. Window values stand in the order left, top, width, height.
DisplaySettingsValues sampleValues() {
    DisplaySettingsValues values;
    values.mainWindow = {10, -20, 300, 400};
    values.showTypeLists = true;
    values.hiddenTypes = {"Historic", "Original"};
    values.lastSelectedTable = "Big Game/1.2/VPinMame";
    values.savedWidth = 220;
    values.rightWidth = 486;
    values.sortType = 3;
    values.selectedColumn = 5;
    values.smallestFirst = false;
    values.columnWidths = {140, 16, 140, 30, 56, 64, 58, 300};
    values.screenshotWindow = {300, 0, 490, 400};
    values.rulesWindow = {0, 400, 790, 200};
    return values;
}

// The widths take one line each and the block is closed by ###, so the reader can tell where the
// next key begins.
const std::vector<std::string> kGridLines = {"SelectedColumn: 5",
                                             "SmallestFirst: 0",
                                             "ColWidths:",
                                             "140",
                                             "16",
                                             "140",
                                             "30",
                                             "56",
                                             "64",
                                             "58",
                                             "300",
                                             "###"};
const std::vector<std::string> kWindowLines = {
    "ScreenshotLeft: 300", "ScreenshotTop: 0", "ScreenshotWidth: 490", "ScreenshotHeight: 400",
    "RulesLeft: 0",        "RulesTop: 400",    "RulesWidth: 790",      "RulesHeight: 200"};

// Takes the first list by value and extends the copy, which leaves the shared constants unchanged.
// The order of the arguments is the order of the lines.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks the lines in memory first and then the same lines through a file, so a failure shows
// whether the layout or the writing and reading is at fault.
TEST_P(DisplaySettingsWrite, CommonPartThenOwnLines) {
    const WrittenCase& c = GetParam();
    std::vector<std::string> expected = {"302",
                                         "Left: 10",
                                         "Top: -20",
                                         "Width: 300",
                                         "Height: 400",
                                         "ShowTT: 1",
                                         "HiddenTypes:",
                                         "Historic",
                                         "Original",
                                         "###",
                                         "LastSelectedTable: Big Game/1.2/VPinMame"};
    expected = join(expected, c.ownLines);
    EXPECT_EQ(displaySettingsLines(c.type, sampleValues()), expected);

    // Written to disk with CR LF and read back: every value comes back as written.
    test::TempDir dir;
    const std::string path = displaySettingsFile(dir.path(), "1", c.type);
    writeDisplaySettings(path, c.type, sampleValues());
    // The name is built here from the normalized type plus one, independently of the function that
    // chose the path; type 4 must end up in the file with D5.
    EXPECT_EQ(dir.read("Tablecrate1D" + std::to_string(normalDisplayType(c.type) + 1) + ".ini"),
              joinLinesCrlf(expected));
    std::optional<std::vector<SettingItem>> items = readDisplaySettings(path, c.type);
    ASSERT_TRUE(items);
    std::vector<std::string> read = describe(*items);
    std::vector<std::string> common = {"Left=10",
                                       "Top=-20",
                                       "Width=300",
                                       "Height=400",
                                       "ShowTT=1",
                                       "HiddenTypes=Historic,Original",
                                       "LastSelectedTable=Big Game/1.2/VPinMame"};
    // Has to stop the test before the next line, which steps seven items forward and would run
    // past the end of a shorter list.
    ASSERT_GE(read.size(), common.size());
    // Compares only the shared items. What follows them depends on the type and is checked in
    // OwnKeysOfEachTypeComeBack.
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 7), common);
}

// Covers all nine types. The window positions come first where there are separate windows, then
// the width of the list or panel, then the grid block or the sort type; a new setting has to be
// placed in that order in the expected lines too.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, DisplaySettingsWrite,
    ::testing::Values(WrittenCase{0, {"TTWidth: 220"}}, WrittenCase{5, {"TTWidth: 220", "SortType: 3"}},
                      WrittenCase{1, kGridLines}, WrittenCase{2, join({"RightWidth: 486"}, kGridLines)},
                      WrittenCase{6, {"RightWidth: 486", "SortType: 3"}}, WrittenCase{8, {"RightWidth: 486"}},
                      WrittenCase{3, join(kWindowLines, kGridLines)},
                      WrittenCase{4, join(kWindowLines, {"TTWidth: 220"})},
                      WrittenCase{7, join(kWindowLines, {"TTWidth: 220", "SortType: 3"})}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) {
        // The generated name must be unique and hold only letters, digits or underscores, so the
        // number is attached directly to the word.
        return "Type" + std::to_string(info.param.type);
    });

TEST(DisplaySettingsRead, OwnKeysOfEachTypeComeBack) {
    const DisplaySettingsValues values = sampleValues();
    // Cuts off the seven shared items, from Left to LastSelectedTable, and leaves those of the
    // type. A new shared setting changes this number here and in the test above.
    auto tail = [&](int type) {
        std::vector<std::string> read =
            describe(parseDisplaySettings(displaySettingsLines(type, values), type));
        return std::vector<std::string>(read.begin() + 7, read.end());
    };
    const std::vector<std::string> grid = {"SelectedColumn=5", "SmallestFirst=0",
                                           "ColWidths=140,16,140,30,56,64,58,300"};
    const std::vector<std::string> windows = {
        "ScreenshotLeft=300", "ScreenshotTop=0", "ScreenshotWidth=490", "ScreenshotHeight=400",
        "RulesLeft=0",        "RulesTop=400",    "RulesWidth=790",      "RulesHeight=200"};
    EXPECT_EQ(tail(0), std::vector<std::string>{"TTWidth=220"});
    EXPECT_EQ(tail(5), (std::vector<std::string>{"TTWidth=220", "SortType=3"}));
    EXPECT_EQ(tail(1), grid);
    EXPECT_EQ(tail(2), join({"RightWidth=486"}, grid));
    EXPECT_EQ(tail(6), (std::vector<std::string>{"RightWidth=486", "SortType=3"}));
    EXPECT_EQ(tail(8), std::vector<std::string>{"RightWidth=486"});
    EXPECT_EQ(tail(3), join(windows, grid));
    EXPECT_EQ(tail(4), join(windows, {"TTWidth=220"}));
    EXPECT_EQ(tail(7), join(windows, {"TTWidth=220", "SortType=3"}));
}

TEST(DisplaySettingsRead, KeysOfOtherTypesAreIgnored) {
    // A simple list knows nothing of sort types, column widths or separate windows.
    std::vector<std::string> lines = {
        "302", "SortType: 4",       "RightWidth: 10", "ColWidths:", "1",
        "###", "ScreenshotLeft: 5", "TTWidth: 99",    "Unknown: 1", "no colon here"};
    // The contents of a block that this type does not know, here 1 and ###, must not be taken for
    // settings either, nor may the line without a colon stop the reading.
    EXPECT_EQ(describe(parseDisplaySettings(lines, 0)), std::vector<std::string>{"TTWidth=99"});
}

TEST(DisplaySettingsRead, ValuesAfterColonAndBlank) {
    // The key ends at the first colon, so the further colon in a:b/1/c belongs to the value. A
    // number that does not begin with digits or a sign, such as x12, becomes 0 and is still
    // delivered as an item.
    std::vector<std::string> lines = {"302",        "Left: 12",   "Top:7",
                                      "Width: x12", "Height: -3", "LastSelectedTable: a:b/1/c"};
    // "Top:7": the character after the colon is skipped, so the value is empty: 0.
    EXPECT_EQ(
        describe(parseDisplaySettings(lines, 8)),
        (std::vector<std::string>{"Left=12", "Top=0", "Width=0", "Height=-3", "LastSelectedTable=a:b/1/c"}));
}

TEST(DisplaySettingsRead, SingleLeftLineChangesOnlyTheLeftEdge) {
    // No other item may appear, since whoever applies the list would otherwise overwrite values
    // that the file never mentioned.
    EXPECT_EQ(describe(parseDisplaySettings({"302", "Left: 77"}, 0)), std::vector<std::string>{"Left=77"});
}

TEST(DisplaySettingsRead, HiddenTypesBlockWithoutEndLosesItsLastLine) {
    // Three types without ### give two: the last line read is taken for the end mark, whatever it
    // holds.
    EXPECT_EQ(describe(parseDisplaySettings({"302", "HiddenTypes:", "Historic", "Original", "VPinMame"}, 0)),
              std::vector<std::string>{"HiddenTypes=Historic,Original"});
    // An empty block still gives an item, which is different from a file without the key: it says
    // that no type is hidden.
    EXPECT_EQ(describe(parseDisplaySettings({"302", "HiddenTypes:", "###", "TTWidth: 5"}, 0)),
              (std::vector<std::string>{"HiddenTypes=", "TTWidth=5"}));
}

TEST(DisplaySettingsRead, ColumnWidthsBeyondTheEighthAreIgnored) {
    // The ninth and tenth widths are read and dropped up to ###. If the reader stopped after
    // eight, the rest of the block would be looked at as keys; SelectedColumn behind it shows that
    // reading goes on properly.
    std::vector<std::string> lines = {"302", "ColWidths:", "1", "2", "3",  "4",   "5",
                                      "6",   "7",          "8", "9", "10", "###", "SelectedColumn: 2"};
    EXPECT_EQ(describe(parseDisplaySettings(lines, 1)),
              (std::vector<std::string>{"ColWidths=1,2,3,4,5,6,7,8", "SelectedColumn=2"}));
    // Fewer widths leave the other columns as they are.
    EXPECT_EQ(describe(parseDisplaySettings({"302", "ColWidths:", "50", "60", "###"}, 2)),
              std::vector<std::string>{"ColWidths=50,60,_,_,_,_,_,_"});
}

// One positional file and the items it must give. The text in what names the case in messages and
// is also turned into the test name.
struct OlderCase {
    const char* what;
    int type;
    std::vector<std::string> lines;
    std::vector<std::string> items;
};

// How gtest names the case in its messages and in ctest.
inline void PrintTo(const OlderCase& c, std::ostream* os) { *os << c.what; }

class DisplaySettingsOlder : public ::testing::TestWithParam<OlderCase> {};

TEST_P(DisplaySettingsOlder, PositionalValues) {
    const OlderCase& c = GetParam();
    EXPECT_EQ(describe(parseDisplaySettings(c.lines, c.type)), c.items) << c.what;
}

// Values are known by their position alone, so a single missing or extra line shifts all that
// follow. Below 245 the grid widths 150, 20, 30 belong to columns 1 to 3; column 0 then takes the
// 150 and column 1 becomes 16, which gives 150,16,20,30. Below 200 the lines x and y before the
// widths, and the block up to the second ###, are passed over before the hidden types. Column 7 is
// set to 300 in each grid case, and a file that ends early simply gives fewer items.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DisplaySettingsOlder,
    ::testing::Values(
        OlderCase{"simple list",
                  0,
                  {"250", "1", "2", "3", "4", "220", "1", "Hidden", "Historic", "Original"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "TTWidth=220", "ShowTT=1",
                   "HiddenTypes=Historic,Original"}},
        OlderCase{"compact list: panel width, flag not 1",
                  8,
                  {"250", "1", "2", "3", "4", "486", "0", "Hidden"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "RightWidth=486", "ShowTT=0", "HiddenTypes="}},
        OlderCase{"simple tree: hidden types to ###, then the sort type",
                  5,
                  {"250", "1", "2", "3", "4", "220", "1", "Hidden", "Historic", "###", "6"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "TTWidth=220", "ShowTT=1",
                   "HiddenTypes=Historic", "SortType=6"}},
        OlderCase{"compact tree without sort type",
                  6,
                  {"250", "1", "2", "3", "4", "486", "0", "Hidden", "###"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "RightWidth=486", "ShowTT=0", "HiddenTypes="}},
        OlderCase{"list multi window",
                  4,
                  {"250", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "220", "1", "Hidden",
                   "Original"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "ScreenshotLeft=5", "ScreenshotTop=6",
                   "ScreenshotWidth=7", "ScreenshotHeight=8", "RulesLeft=9", "RulesTop=10", "RulesWidth=11",
                   "RulesHeight=12", "TTWidth=220", "ShowTT=1", "HiddenTypes=Original"}},
        OlderCase{"tree multi window with sort type",
                  7,
                  {"250", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "220", "0", "Hidden",
                   "A", "###", "2"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "ScreenshotLeft=5", "ScreenshotTop=6",
                   "ScreenshotWidth=7", "ScreenshotHeight=8", "RulesLeft=9", "RulesTop=10", "RulesWidth=11",
                   "RulesHeight=12", "TTWidth=220", "ShowTT=0", "HiddenTypes=A", "SortType=2"}},
        OlderCase{"simple grid from 245 on: widths from column 0, column 7 preset",
                  1,
                  {"250", "1", "2", "3", "4", "1", "3", "0", "Widths", "10", "11", "12", "###", "Historic"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "ShowTT=1", "SelectedColumn=3",
                   "SmallestFirst=0", "ColWidths=10,11,12,_,_,_,_,300", "HiddenTypes=Historic"}},
        OlderCase{"simple grid below 245: widths from column 1, then column 0 takes it and column 1 is 16",
                  1,
                  {"240", "1", "2", "3", "4", "0", "2", "1", "Widths", "150", "20", "30", "###"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "ShowTT=0", "SelectedColumn=2",
                   "SmallestFirst=1", "ColWidths=150,16,20,30,_,_,_,300", "HiddenTypes="}},
        OlderCase{"compact grid below 200: two lines skipped, a trailing block skipped",
                  2,
                  {"150", "1", "2", "3", "4", "490", "1", "0", "1", "x", "y", "Widths", "150", "20", "###",
                   "z", "skipped", "###", "Original"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "RightWidth=490", "ShowTT=1", "SelectedColumn=0",
                   "SmallestFirst=1", "ColWidths=150,16,20,_,_,_,_,300", "HiddenTypes=Original"}},
        OlderCase{"grid multi window with both separate windows",
                  3,
                  {"260", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "0", "1", "1",
                   "Widths", "100", "###"},
                  {"Left=1", "Top=2", "Width=3", "Height=4", "ScreenshotLeft=5", "ScreenshotTop=6",
                   "ScreenshotWidth=7", "ScreenshotHeight=8", "RulesLeft=9", "RulesTop=10", "RulesWidth=11",
                   "RulesHeight=12", "ShowTT=0", "SelectedColumn=1", "SmallestFirst=1",
                   "ColWidths=100,_,_,_,_,_,_,300", "HiddenTypes="}},
        OlderCase{"a first line that is no number counts as 0: positional, cut short",
                  0,
                  {"abc", "1", "2"},
                  {"Left=1", "Top=2"}}),
    ::tc::test::NameByWhat());

// The comparisons include the order of the items, which for a grid is not that of the written
// file: the column widths come before the selected column, and the panel width comes last.
TEST(DisplaySettingsDefaults, PerType) {
    EXPECT_EQ(describe(defaultDisplaySettings(0, 1280)),
              (std::vector<std::string>{"Left=50", "Top=50", "Width=300", "Height=400", "TTWidth=220"}));
    EXPECT_EQ(describe(defaultDisplaySettings(5, 1280)), describe(defaultDisplaySettings(0, 1280)));
    EXPECT_EQ(describe(defaultDisplaySettings(8, 1280)),
              (std::vector<std::string>{"Left=0", "Top=50", "Width=800", "Height=462", "RightWidth=486"}));
    EXPECT_EQ(describe(defaultDisplaySettings(6, 1280)), describe(defaultDisplaySettings(8, 1280)));
    // The three windows fit together without overlap: the screenshot starts at 300, where the main
    // window ends, the rules start at 400 below both, and their width of 790 is 300 plus 490.
    EXPECT_EQ(describe(defaultDisplaySettings(4, 1280)),
              (std::vector<std::string>{"Left=0", "Top=0", "Width=300", "Height=400", "TTWidth=220",
                                        "ScreenshotLeft=300", "ScreenshotTop=0", "ScreenshotWidth=490",
                                        "ScreenshotHeight=400", "RulesLeft=0", "RulesTop=400",
                                        "RulesWidth=790", "RulesHeight=200"}));
    const std::vector<std::string> grid = {"ColWidths=140,16,140,30,56,64,58,300", "SelectedColumn=0",
                                           "SmallestFirst=1"};
    EXPECT_EQ(describe(defaultDisplaySettings(1, 1280)),
              join({"Left=0", "Top=0", "Width=524", "Height=400"}, grid));
    // The compact grid takes the screen width, at most 1024.
    EXPECT_EQ(describe(defaultDisplaySettings(2, 1280)),
              join(join({"Left=0", "Top=50", "Width=1024", "Height=462"}, grid), {"RightWidth=490"}));
    // The panel width follows from the window width, and 534 is left for the grid in both cases:
    // 1024 less 490 and 800 less 266.
    EXPECT_EQ(describe(defaultDisplaySettings(2, 800)),
              join(join({"Left=0", "Top=50", "Width=800", "Height=462"}, grid), {"RightWidth=266"}));
    // Only three values are sampled for this type, two of them wherever they stand in the list.
    // The screenshot's left edge of 524 is the width the simple grid gets by default.
    std::vector<std::string> multi = describe(defaultDisplaySettings(3, 1280));
    EXPECT_EQ(multi.front(), "Left=0");
    EXPECT_NE(std::find(multi.begin(), multi.end(), "ScreenshotLeft=524"), multi.end());
    EXPECT_NE(std::find(multi.begin(), multi.end(), "RulesHeight=300"), multi.end());
}

TEST(DisplaySettingsRead, MissingFileIsNoneUnreadableFileIsAnError) {
    test::TempDir dir;
    // A missing file is an ordinary state and gives no value, so the caller can tell it from a
    // file that exists but holds no settings.
    EXPECT_FALSE(readDisplaySettings(dir / "Tablecrate1D1.ini", 0));
    // A directory in place of the file cannot be read.
    std::filesystem::create_directories(dir / "Tablecrate1D2.ini");
    EXPECT_THROW(readDisplaySettings(dir / "Tablecrate1D2.ini", 1), FileError);
}

TEST(DisplaySettingsRead, LfOnlyFilesAreRead) {
    test::TempDir dir;
    // The lines end with LF alone, while the writer uses CR LF; a file edited with other tools
    // must give the same numbers.
    dir.write("Tablecrate1D9.ini", "302\nLeft: 3\nRightWidth: 9\n");
    auto items = readDisplaySettings(dir / "Tablecrate1D9.ini", 8);
    ASSERT_TRUE(items);
    EXPECT_EQ(describe(*items), (std::vector<std::string>{"Left=3", "RightWidth=9"}));
}

// ---- preview lookup -----------------------------------------------------------------

TableRecord entryIn(const std::string& tableDir, bool fp) {
    TableRecord info;
    info.name = "Big Game";
    info.filepath = tableDir + "Big Game.vpt";
    info.pictures = {"shot.jpg", "fly1.jpg", "fly2.jpg", "fly3.jpg"};
    info.family = fp ? Family::FuturePinball : Family::VisualPinball;
    return info;
}

TEST(PreviewLookup, ScreenshotBesideTheProgramFirst) {
    test::TempDir dir;
    const std::string program = dir / "prog/";
    const TableRecord info = entryIn(dir / "tables/", false);
    // Nothing has been written yet, and an empty path is the answer for a picture that is not
    // found. The files are then added from the lowest rank to the highest, so each new one must
    // displace the answer before it.
    EXPECT_EQ(findScreenshot(program, info), "");
    dir.write("tables/shot.jpg", "x");
    EXPECT_EQ(findScreenshot(program, info), dir / "tables/shot.jpg");
    dir.write("prog/Screenshots/shot.jpg", "x");
    EXPECT_EQ(findScreenshot(program, info), dir / "prog/Screenshots/shot.jpg");
    // The separate window's click cycle looks beside the table first.
    EXPECT_EQ(findCyclePicture(program, "", info, 0), dir / "tables/shot.jpg");
}

TEST(PreviewLookup, FlyerBesideTheTableFirstThenProgramThenFlyersDirectory) {
    test::TempDir dir;
    const std::string program = dir / "prog/";
    const std::string flyers = dir / "more";
    const TableRecord info = entryIn(dir / "tables/", false);
    dir.write("more/fly1.jpg", "x");
    // The flyer exists in the additional directory, but an empty directory name means that this
    // place is not searched.
    EXPECT_EQ(findFlyer(program, "", info, 1), "");
    EXPECT_EQ(findFlyer(program, flyers, info, 1), dir / "more/fly1.jpg");
    dir.write("prog/Flyers/fly1.jpg", "x");
    EXPECT_EQ(findFlyer(program, flyers, info, 1), dir / "prog/Flyers/fly1.jpg");
    dir.write("tables/fly1.jpg", "x");
    EXPECT_EQ(findFlyer(program, flyers, info, 1), dir / "tables/fly1.jpg");
    // Position 1 of the click cycle is the first flyer, found in the same place as by the direct
    // lookup.
    EXPECT_EQ(findCyclePicture(program, flyers, info, 1), dir / "tables/fly1.jpg");
    // The additional flyers directory never serves screenshots.
    dir.write("more/shot.jpg", "x");
    EXPECT_EQ(findScreenshot(program, info), "");
    EXPECT_EQ(findCyclePicture(program, flyers, info, 0), "");
}

TEST(PreviewLookup, FuturePinballUsesFPDirectories) {
    test::TempDir dir;
    const std::string program = dir / "prog/";
    const TableRecord info = entryIn(dir / "tables/", true);
    dir.write("prog/Screenshots/shot.jpg", "x");
    dir.write("prog/Flyers/fly2.jpg", "x");
    // Files with the right names lie in the Visual Pinball directories and must not be used for a
    // Future Pinball table. Without these two checks, a lookup that tried both sets would pass.
    EXPECT_EQ(findScreenshot(program, info), "");
    EXPECT_EQ(findFlyer(program, "", info, 2), "");
    dir.write("prog/FPScreenshots/shot.jpg", "x");
    dir.write("prog/FPFlyers/fly2.jpg", "x");
    EXPECT_EQ(findScreenshot(program, info), dir / "prog/FPScreenshots/shot.jpg");
    EXPECT_EQ(findFlyer(program, "", info, 2), dir / "prog/FPFlyers/fly2.jpg");
}

TEST(PreviewLookup, MarkersAndDirectoriesCountAsMissing) {
    test::TempDir dir;
    TableRecord info = entryIn(dir / "tables/", false);
    // A directory with the name of the picture exists at the path, so a mere test for existence
    // would wrongly return it.
    std::filesystem::create_directories(dir / "tables/shot.jpg");
    EXPECT_EQ(findScreenshot(dir / "prog/", info), "");
    info.pictures = {"", "?", "-", ""};
    // With an empty picture name the path would be this directory itself. Creating it makes sure
    // that the name is refused, not just that nothing is found.
    std::filesystem::create_directories(dir / "prog/Screenshots");
    EXPECT_EQ(findScreenshot(dir / "prog/", info), "");
    EXPECT_EQ(findFlyer(dir / "prog/", "", info, 1), "");
    EXPECT_EQ(findFlyer(dir / "prog/", "", info, 2), "");
}

TEST(PreviewLookup, RulesPictureWhenPathContainsJpgAnywhere) {
    // The test looks for .jpg anywhere in the path and in any case, so a directory name is enough;
    // .jpeg does not contain it and counts as text.
    EXPECT_TRUE(isPictureRulesFile("/r/rules.jpg"));
    EXPECT_TRUE(isPictureRulesFile("/r/RULES.JpG"));
    EXPECT_TRUE(isPictureRulesFile("/r/my.jpg.files/rules.txt"));
    EXPECT_FALSE(isPictureRulesFile("/r/rules.rtf"));
    EXPECT_FALSE(isPictureRulesFile("/r/rules.jpeg"));
}

// ---- rules text ---------------------------------------------------------------------

TEST(RulesText, StripRtfKeepsTheVisibleText) {
    // Holds one example of each thing to strip or translate: font and colour tables, an optional
    // group marked with an asterisk, a byte given in hex, escaped braces and backslash, and a
    // Unicode character. In the last one, the question mark after 8364 is the substitute for older
    // readers and must vanish, while the 5 behind it is text.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\*\\generator Writer;}\\pard\\b Rules\\b0\\par Hit the \\'e9toile ramp\\tab twice\\par "
        "Brace \\{ and \\\\ back\\par \\u8364?5 bonus}";
    // The expected literal is split before the 5 because a hex escape takes in all hex digits that
    // follow; written together, the last byte of the euro sign would swallow the 5.
    EXPECT_EQ(stripRtf(rtf),
              "Rules\nHit the \xC3\xA9toile ramp\ttwice\nBrace { and \\ back\n\xE2\x82\xAC"
              "5 bonus");
    EXPECT_TRUE(isRichText(rtf));
    // A byte order mark and blanks before the opening brace are skipped, but the same mark after
    // other text does not make a file rich text.
    EXPECT_TRUE(isRichText("\xEF\xBB\xBF  {\\rtf1 x}"));
    EXPECT_FALSE(isRichText("Plain rules {\\rtf1"));
}

TEST(RulesText, PlainFilesAsTextRtfAsHtmlOrStripped) {
    test::TempDir dir;
    // The last byte is Windows-1252 and comes back as two bytes of UTF-8, while the CR LF inside
    // the text is left as it is.
    const std::string text = dir.write("rules.txt", "Multiball: lock 3 balls\r\nJackpot \xe9");
    RulesText plain = loadRulesText(text);
    EXPECT_FALSE(plain.html);
    EXPECT_EQ(plain.text, "Multiball: lock 3 balls\r\nJackpot \xC3\xA9");

    // A name in Windows-1252 bytes: the text reaches unrtf whatever the name.
    const std::string rtfPath =
        dir.write("r\xE8gles.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Skill shot\\par Extra ball}");
    // With unrtf (make test installs it): HTML.
    RulesText rich = loadRulesText(rtfPath);
    // Depends on the external program: where unrtf is not installed, this line fails although the
    // fallback works.
    EXPECT_TRUE(rich.html);
    EXPECT_NE(rich.text.find("<"), std::string::npos);
    // Without unrtf on the path: the text with the control words stripped.
    RulesText stripped;
    {
        // The search path is reduced to the temporary directory, which holds no programs, so unrtf
        // cannot be started. The result is declared outside the block because it is still needed
        // when the variable is gone.
        test::ScopedEnv noUnrtf("PATH", dir.path());
        stripped = loadRulesText(rtfPath);
    }
    EXPECT_FALSE(stripped.html);
    EXPECT_EQ(stripped.text.find("<"), std::string::npos);
    // Both ways of showing the file must keep the visible words and drop the font name, so the
    // reader loses no rules text when the converter is missing.
    for (const RulesText& shown : {rich, stripped}) {
        EXPECT_NE(shown.text.find("Skill shot"), std::string::npos) << shown.text;
        EXPECT_NE(shown.text.find("Extra ball"), std::string::npos) << shown.text;
        EXPECT_EQ(shown.text.find("Arial"), std::string::npos) << shown.text;
    }
    // unrtf leaves nothing beside the file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        2);

    // A missing file is an error here and not an empty text, unlike a missing settings file.
    EXPECT_THROW(loadRulesText(dir / "missing.txt"), FileError);
}

}  // namespace
}  // namespace tc
