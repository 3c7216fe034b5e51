/*
 * Maps a display type number to its view and preview placement, and turns the settings of a type
 * into text lines and back. Reading yields a list of items: the number on the first line picks the
 * key reader or the positional reader, and both append items in file order, with the type deciding
 * which values belong. Defaults come out as the same kind of items, so a caller can apply them in
 * the same way. Writing produces just the key layout, so an older file changes layout once it is
 * written again. No state is kept between calls.
 */
#include "display/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/text.h"

namespace tc {

// 8 itself takes the fallback and comes out as 8 again, so normalising twice is harmless. The
// functions below depend on this, because they pass an already normalised type on to
// displayLayout.
int normalDisplayType(int displayType) {
    return displayType >= 0 && displayType <= 7 ? displayType : kCompactList;
}

DisplayLayout displayLayout(int displayType) {
    using enum DisplayView;
    using enum PreviewPolicy;
    // Rows stand in the order of DisplayTypeNumber: row 6, for kCompactTree, is a tree with the
    // preview panel. A further type needs a row at its own number and a wider range in
    // normalDisplayType, otherwise it lands in row 8.
    static constexpr DisplayLayout kLayouts[9] = {
        {List, None},
        {Grid, None},
        {Grid, Panel},
        {Grid, SeparateWindows},
        {List, SeparateWindows},
        {Tree, None},
        {Tree, Panel},
        {Tree, SeparateWindows},
        {List, Panel},
    };
    // Normalising first keeps the index within the nine rows: -1 or 42 reads row 8 instead of
    // memory outside the table.
    return kLayouts[normalDisplayType(displayType)];
}

bool isListDisplay(int displayType) { return displayLayout(displayType).view == DisplayView::List; }

bool isGridDisplay(int displayType) { return displayLayout(displayType).view == DisplayView::Grid; }

bool isTreeDisplay(int displayType) { return displayLayout(displayType).view == DisplayView::Tree; }

bool isMultiWindowDisplay(int displayType) {
    return displayLayout(displayType).preview == PreviewPolicy::SeparateWindows;
}

std::string displaySettingsFile(const std::string& programDir, const std::string& configId, int displayType) {
    // programDir must already end with its separator, since none is added here. The number in the
    // name is one above the type: type 0 gives D1, while 42 becomes 8 and gives D9.
    return programDir + "Tablecrate" + configId + "D" + std::to_string(normalDisplayType(displayType) + 1) +
           ".ini";
}

std::string tableSelectionKey(const std::string& name, const std::string& version,
                              const std::string& tabletype) {
    return name + "/" + version + "/" + tabletype;
}

namespace {

// A decimal integer, blanks around it allowed; 0 for anything else.
long long settingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12px" gives 0, and so does a value too large for long
    // long. Callers cannot tell such a 0 from a real one.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

// The list and tree types widen the window for the type lists, except the compact ones.
bool usesTypeListWidth(int type) {
    const DisplayLayout layout = displayLayout(type);
    // True for types 0, 4, 5 and 7. The panel types 2, 6 and 8 store RightWidth instead, so no
    // type knows both widths.
    return layout.view != DisplayView::Grid && layout.preview != PreviewPolicy::Panel;
}
bool usesRightWidth(int type) { return displayLayout(type).preview == PreviewPolicy::Panel; }
bool usesSortType(int type) { return isTreeDisplay(type); }
bool usesGrid(int type) { return isGridDisplay(type); }
bool usesSeparateWindows(int type) { return isMultiWindowDisplay(type); }

struct KeyName {
    const char* name;
    SettingKey key;
};

// Keys whose value is one number on the same line. The names must match those written by
// displaySettingsLines, because a key found nowhere is skipped silently. HiddenTypes,
// LastSelectedTable and ColWidths are missing here because parseKeyLines handles them itself.
constexpr KeyName kNumberKeys[] = {
    {"Left", SettingKey::Left},
    {"Top", SettingKey::Top},
    {"Width", SettingKey::Width},
    {"Height", SettingKey::Height},
    {"ShowTT", SettingKey::ShowTT},
    {"TTWidth", SettingKey::TTWidth},
    {"RightWidth", SettingKey::RightWidth},
    {"SortType", SettingKey::SortType},
    {"SelectedColumn", SettingKey::SelectedColumn},
    {"SmallestFirst", SettingKey::SmallestFirst},
    {"ScreenshotLeft", SettingKey::ScreenshotLeft},
    {"ScreenshotTop", SettingKey::ScreenshotTop},
    {"ScreenshotWidth", SettingKey::ScreenshotWidth},
    {"ScreenshotHeight", SettingKey::ScreenshotHeight},
    {"RulesLeft", SettingKey::RulesLeft},
    {"RulesTop", SettingKey::RulesTop},
    {"RulesWidth", SettingKey::RulesWidth},
    {"RulesHeight", SettingKey::RulesHeight},
};

// Filters the key layout by type, so a stray key of another type has no effect. It has to agree
// with the switch in displaySettingsLines: a key written for a type but refused here would be lost
// on the next read.
bool typeKnows(int type, SettingKey key) {
    switch (key) {
        case SettingKey::TTWidth:
            return usesTypeListWidth(type);
        case SettingKey::RightWidth:
            return usesRightWidth(type);
        case SettingKey::SortType:
            return usesSortType(type);
        case SettingKey::SelectedColumn:
        case SettingKey::SmallestFirst:
        case SettingKey::ColWidths:
            return usesGrid(type);
        case SettingKey::ScreenshotLeft:
        case SettingKey::ScreenshotTop:
        case SettingKey::ScreenshotWidth:
        case SettingKey::ScreenshotHeight:
        case SettingKey::RulesLeft:
        case SettingKey::RulesTop:
        case SettingKey::RulesWidth:
        case SettingKey::RulesHeight:
            return usesSeparateWindows(type);
        // The common keys, such as the window place, ShowTT and HiddenTypes, belong to each type.
        // A new key that is special to some types needs its own case, or it is accepted
        // everywhere.
        default:
            return true;
    }
}

void parseKeyLines(const std::vector<std::string>& lines, int type, std::vector<SettingItem>& items) {
    std::size_t i = 1;
    while (i < lines.size()) {
        const std::string& line = lines[i++];
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // Skips the colon and the one character after it: in "Left: 50" the colon is at 4 and the
        // value starts at 6. The length test matters for a line such as "HiddenTypes:", where
        // substr would otherwise start beyond the end and throw.
        std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        if (key == "HiddenTypes") {
            SettingItem item;
            item.key = SettingKey::HiddenTypes;
            // The block ends with "###"; when the file ends first, the line read last is
            // not taken.
            bool closed = false;
            std::vector<std::string> block;
            while (i < lines.size()) {
                const std::string& row = lines[i++];
                if (row == "###") {
                    closed = true;
                    break;
                }
                block.push_back(row);
            }
            // With rows A and B and no "###" after them, just A is kept.
            if (!closed && !block.empty()) block.pop_back();
            item.lines = std::move(block);
            // Added even when the block is empty, since an empty list is a valid new content:
            // nothing is hidden.
            items.push_back(std::move(item));
        } else if (key == "LastSelectedTable") {
            SettingItem item;
            item.key = SettingKey::LastSelectedTable;
            item.text = value;
            items.push_back(std::move(item));
        } else if (key == "ColWidths") {
            SettingItem item;
            item.key = SettingKey::ColWidths;
            int column = 0;
            while (i < lines.size()) {
                const std::string& row = lines[i++];
                if (row == "###") break;
                // Rows after the eighth are read up to "###" but not stored. With fewer rows the
                // remaining columns stay unset, which means unchanged. Unlike the hidden types, an
                // unclosed block keeps its last row.
                if (column < 8)
                    item.widths[static_cast<std::size_t>(column)] = static_cast<int>(settingNumber(row));
                ++column;
            }
            // The type is checked after the block has been read, so the index is past the rows
            // whether or not the item is kept.
            if (typeKnows(type, SettingKey::ColWidths)) items.push_back(std::move(item));
        } else {
            for (const KeyName& known : kNumberKeys) {
                if (key == known.name) {
                    if (typeKnows(type, known.key))
                        items.push_back(SettingItem::value(known.key, settingNumber(value)));
                    break;
                }
            }
        }
    }
}

// Reads the older layout, in which the values stand in a fixed order without keys.
class PositionalReader {
public:
    // Both vectors are held by reference and must outlive the reader. Items go straight into the
    // caller's list, so whatever was read before a file breaks off stays there.
    PositionalReader(const std::vector<std::string>& lines, std::vector<SettingItem>& items)
        : lines_(lines), items_(items) {}

    bool atEnd() const { return next_ >= lines_.size(); }
    // The next line, or none at the end of the file.
    const std::string* line() { return atEnd() ? nullptr : &lines_[next_++]; }

    // Returns false at the end of the file and adds nothing then. A line that is present but is no
    // number still counts and gives 0.
    bool number(SettingKey key) {
        const std::string* text = line();
        if (!text) return false;
        items_.push_back(SettingItem::value(key, settingNumber(*text)));
        return true;
    }
    // Compares the line exactly, without trimming: "1" gives 1, anything else 0, including " 1"
    // and "2". The key layout reads its flags as plain numbers instead.
    bool flag(SettingKey key) {
        const std::string* text = line();
        if (!text) return false;
        items_.push_back(SettingItem::value(key, *text == "1" ? 1 : 0));
        return true;
    }
    bool skip(int count = 1) {
        for (int n = 0; n < count; ++n)
            if (!line()) return false;
        return true;
    }
    // Stops at the first missing line; the keys before it have already been added.
    bool numbers(std::initializer_list<SettingKey> keys) {
        for (SettingKey key : keys)
            if (!number(key)) return false;
        return true;
    }
    // Every further line is a hidden type.
    void hiddenTypesToEnd() {
        // The item is added even when no lines are left, which gives an empty hidden list.
        SettingItem item;
        item.key = SettingKey::HiddenTypes;
        while (const std::string* text = line()) item.lines.push_back(*text);
        items_.push_back(std::move(item));
    }
    // Hidden types up to "###"; then, when the file goes on, the sort type.
    void hiddenTypesThenSortType() {
        SettingItem item;
        item.key = SettingKey::HiddenTypes;
        while (const std::string* text = line()) {
            if (*text == "###") break;
            item.lines.push_back(*text);
        }
        items_.push_back(std::move(item));
        // The result is not needed: at the end of the file no sort type is added and the reading
        // is over anyway.
        number(SettingKey::SortType);
    }

private:
    const std::vector<std::string>& lines_;
    std::vector<SettingItem>& items_;
    std::size_t next_ = 1;
};

// The order is that of the lines in the positional layout, as it is for kWindowKeys. Rearranging
// either list would assign the values to the wrong keys.
constexpr std::initializer_list<SettingKey> kPlaceKeys = {SettingKey::Left, SettingKey::Top,
                                                          SettingKey::Width, SettingKey::Height};
constexpr std::initializer_list<SettingKey> kWindowKeys = {
    SettingKey::ScreenshotLeft,   SettingKey::ScreenshotTop, SettingKey::ScreenshotWidth,
    SettingKey::ScreenshotHeight, SettingKey::RulesLeft,     SettingKey::RulesTop,
    SettingKey::RulesWidth,       SettingKey::RulesHeight};

// With no keys in the file, each read must consume exactly the lines its type and format have, in
// this order; one line too many or too few shifts everything after it. Each early return ends a
// file that breaks off and leaves the items read so far in place.
void parsePositional(const std::vector<std::string>& lines, int type, long long format,
                     std::vector<SettingItem>& items) {
    PositionalReader in(lines, items);
    if (!in.numbers(kPlaceKeys)) return;
    if (isGridDisplay(type)) {
        // Below format 200 these two grid types carry extra lines: two before the header, and
        // after the widths one line plus a block closed by "###". They are passed over so that
        // they do not end up as hidden types.
        bool older = format < 200 && (type == kCompactGrid || type == kGridMultiWindow);
        if (type == kCompactGrid && !in.number(SettingKey::RightWidth)) return;
        if (type == kGridMultiWindow && !in.numbers(kWindowKeys)) return;
        if (!in.flag(SettingKey::ShowTT)) return;
        if (!in.number(SettingKey::SelectedColumn)) return;
        if (!in.flag(SettingKey::SmallestFirst)) return;
        if (older && !in.skip(2)) return;
        if (!in.skip()) return;  // header
        SettingItem widths;
        widths.key = SettingKey::ColWidths;
        // Preset for a file that has no row for the last column; a row that is there replaces it.
        widths.widths[7] = 300;
        // Below format 245 the rows start at column 1, and the first one is moved to column 0
        // after the loop. Rows 140, 150, 30 fill columns 1 to 3; then column 0 becomes 140 and
        // column 1 becomes 16, while 150 and 30 stay in columns 2 and 3.
        int column = format < 245 ? 1 : 0;
        bool readColumn1 = false;
        while (const std::string* text = in.line()) {
            if (*text == "###") break;
            if (column < 8) {
                widths.widths[static_cast<std::size_t>(column)] = static_cast<int>(settingNumber(*text));
                if (column == 1) readColumn1 = true;
            }
            ++column;
        }
        if (format < 245) {
            if (readColumn1) widths.widths[0] = widths.widths[1];
            // Must come after the copy to column 0, which would otherwise receive 16.
            widths.widths[1] = 16;
        }
        items.push_back(std::move(widths));
        if (older) {
            in.skip();
            while (const std::string* text = in.line())
                if (*text == "###") break;
        }
        in.hiddenTypesToEnd();
        return;
    }
    // The multi-window types have the eight window values before TTWidth, the compact ones have
    // RightWidth in its place, and the two simple types have TTWidth alone.
    if (type == kListMultiWindow || type == kTreeMultiWindow) {
        if (!in.numbers(kWindowKeys)) return;
        if (!in.number(SettingKey::TTWidth)) return;
    } else if (type == kCompactList || type == kCompactTree) {
        if (!in.number(SettingKey::RightWidth)) return;
    } else if (!in.number(SettingKey::TTWidth)) {
        return;
    }
    if (!in.flag(SettingKey::ShowTT)) return;
    if (!in.skip()) return;  // header
    if (isTreeDisplay(type))
        in.hiddenTypesThenSortType();
    else
        in.hiddenTypesToEnd();
}

}  // namespace

std::vector<SettingItem> parseDisplaySettings(const std::vector<std::string>& lines, int displayType) {
    // The positional reader compares the type with constants such as kCompactList, so a value like
    // 42 has to become 8 first.
    int type = normalDisplayType(displayType);
    std::vector<SettingItem> items;
    if (lines.empty()) return items;
    // A first line that is no number counts as format 0 and leads to the positional layout.
    long long format = settingNumber(lines[0]);
    if (format >= kDisplaySettingsFormat)
        parseKeyLines(lines, type, items);
    else
        parsePositional(lines, type, format, items);
    return items;
}

std::optional<std::vector<SettingItem>> readDisplaySettings(const std::string& path, int displayType) {
    std::vector<std::string> lines;
    if (!readLines(path, lines, kMaxNameListFileBytes)) {
        // errno must still be the one readLines left, so no other call may come between. A missing
        // file gives nullopt, which differs from an empty list of items and lets the caller choose
        // the defaults.
        if (errno == ENOENT) return std::nullopt;
        throw fileOpenError(path);
    }
    return parseDisplaySettings(lines, displayType);
}

// The items leave out ShowTT, HiddenTypes, LastSelectedTable and SortType, so applying them does
// not touch those values.
std::vector<SettingItem> defaultDisplaySettings(int displayType, int screenWidth) {
    int type = normalDisplayType(displayType);
    std::vector<SettingItem> items;
    auto place = [&](int left, int top, int width, int height) {
        items.push_back(SettingItem::value(SettingKey::Left, left));
        items.push_back(SettingItem::value(SettingKey::Top, top));
        items.push_back(SettingItem::value(SettingKey::Width, width));
        items.push_back(SettingItem::value(SettingKey::Height, height));
    };
    auto windows = [&](WindowPlace screenshot, WindowPlace rules) {
        items.push_back(SettingItem::value(SettingKey::ScreenshotLeft, screenshot.left));
        items.push_back(SettingItem::value(SettingKey::ScreenshotTop, screenshot.top));
        items.push_back(SettingItem::value(SettingKey::ScreenshotWidth, screenshot.width));
        items.push_back(SettingItem::value(SettingKey::ScreenshotHeight, screenshot.height));
        items.push_back(SettingItem::value(SettingKey::RulesLeft, rules.left));
        items.push_back(SettingItem::value(SettingKey::RulesTop, rules.top));
        items.push_back(SettingItem::value(SettingKey::RulesWidth, rules.width));
        items.push_back(SettingItem::value(SettingKey::RulesHeight, rules.height));
    };
    auto grid = [&] {
        SettingItem widths;
        widths.key = SettingKey::ColWidths;
        for (std::size_t c = 0; c < 8; ++c) widths.widths[c] = kDefaultColumnWidths[c];
        items.push_back(std::move(widths));
        items.push_back(SettingItem::value(SettingKey::SelectedColumn, 0));
        items.push_back(SettingItem::value(SettingKey::SmallestFirst, 1));
    };
    switch (type) {
        case kSimpleList:
        case kSimpleTree:
            place(50, 50, 300, 400);
            items.push_back(SettingItem::value(SettingKey::TTWidth, 220));
            break;
        case kSimpleGrid:
            place(0, 0, 524, 400);
            grid();
            break;
        case kCompactGrid: {
            // The window is at most 1024 wide and the panel gets what remains beyond 534: a screen
            // of 1920 gives 1024 and 490, one of 800 gives 800 and 266.
            int width = std::min(screenWidth, 1024);
            place(0, 50, width, 462);
            grid();
            items.push_back(SettingItem::value(SettingKey::RightWidth, width - 534));
            break;
        }
        case kGridMultiWindow:
            place(0, 0, 524, 400);
            grid();
            // The screenshot window starts at 524, the right edge of the main window, and the
            // rules window lies below the main window at 400 with the same width.
            windows({524, 0, 498, 400}, {0, 400, 524, 300});
            items.push_back(SettingItem::value(SettingKey::RightWidth, 524 - 534));
            break;
        case kListMultiWindow:
        case kTreeMultiWindow:
            place(0, 0, 300, 400);
            items.push_back(SettingItem::value(SettingKey::TTWidth, 220));
            // The rules window spans the two above it: 300 + 490 = 790.
            windows({300, 0, 490, 400}, {0, 400, 790, 200});
            break;
        default:  // compact tree, compact list
            place(0, 50, 800, 462);
            items.push_back(SettingItem::value(SettingKey::RightWidth, 800 - 314));
            break;
    }
    return items;
}

// The lines do not record the display type, so a file must be read back with the type it was
// written for; the number in the file name is what ties them together.
std::vector<std::string> displaySettingsLines(int displayType, const DisplaySettingsValues& values) {
    int type = normalDisplayType(displayType);
    std::vector<std::string> lines;
    auto add = [&](const char* key, long long number) {
        lines.push_back(std::string(key) + ": " + std::to_string(number));
    };
    lines.push_back(std::to_string(kDisplaySettingsFormat));
    add("Left", values.mainWindow.left);
    add("Top", values.mainWindow.top);
    add("Width", values.mainWindow.width);
    add("Height", values.mainWindow.height);
    add("ShowTT", values.showTypeLists ? 1 : 0);
    lines.push_back("HiddenTypes:");
    // This type is a name that hides the number of the same name just within the loop; the switch
    // below uses the number again.
    for (const std::string& type : values.hiddenTypes) lines.push_back(type);
    lines.push_back("###");
    lines.push_back("LastSelectedTable: " + values.lastSelectedTable);

    auto windowLines = [&] {
        add("ScreenshotLeft", values.screenshotWindow.left);
        add("ScreenshotTop", values.screenshotWindow.top);
        add("ScreenshotWidth", values.screenshotWindow.width);
        add("ScreenshotHeight", values.screenshotWindow.height);
        add("RulesLeft", values.rulesWindow.left);
        add("RulesTop", values.rulesWindow.top);
        add("RulesWidth", values.rulesWindow.width);
        add("RulesHeight", values.rulesWindow.height);
    };
    auto gridLines = [&] {
        add("SelectedColumn", values.selectedColumn);
        add("SmallestFirst", values.smallestFirst ? 1 : 0);
        lines.push_back("ColWidths:");
        // Writes eight rows without column numbers. The reader assigns them by position, so their
        // order must stay the column order.
        for (int width : values.columnWidths) lines.push_back(std::to_string(width));
        lines.push_back("###");
    };
    switch (type) {
        case kSimpleList:
            add("TTWidth", values.savedWidth);
            break;
        case kSimpleTree:
            add("TTWidth", values.savedWidth);
            add("SortType", values.sortType);
            break;
        case kSimpleGrid:
            gridLines();
            break;
        case kCompactGrid:
            add("RightWidth", values.rightWidth);
            gridLines();
            break;
        case kCompactTree:
            add("RightWidth", values.rightWidth);
            add("SortType", values.sortType);
            break;
        case kGridMultiWindow:
            windowLines();
            gridLines();
            break;
        case kListMultiWindow:
            windowLines();
            add("TTWidth", values.savedWidth);
            break;
        case kTreeMultiWindow:
            windowLines();
            add("TTWidth", values.savedWidth);
            add("SortType", values.sortType);
            break;
        // Reached by kCompactList, the value normalDisplayType gives for any number outside 0..7.
        default:
            add("RightWidth", values.rightWidth);
            break;
    }
    return lines;
}

void writeDisplaySettings(const std::string& path, int displayType, const DisplaySettingsValues& values) {
    writeFileAtomic(path, joinLinesCrlf(displaySettingsLines(displayType, values)));
}

}  // namespace tc
