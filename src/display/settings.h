// The per-display settings files "Tablecrate<config>D<n>.ini": one small text file per
// configuration and display type holding the window layout, the hidden table types, the
// last selected table and the values of the type itself.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tc {

// Display types as the configuration stores them; any other value is the compact list.
enum DisplayTypeNumber {
    kSimpleList = 0,
    kSimpleGrid = 1,
    kCompactGrid = 2,
    kGridMultiWindow = 3,
    kListMultiWindow = 4,
    kSimpleTree = 5,
    kCompactTree = 6,
    kTreeMultiWindow = 7,
    kCompactList = 8,
};

// 0..8; every value outside 0..7 is the compact list.
int normalDisplayType(int displayType);

// Which view shows the tables, and where the preview of the selected table is: nowhere,
// in the main window's preview panel, or in the two separate windows.
enum class DisplayView { List, Grid, Tree };
enum class PreviewPolicy { None, Panel, SeparateWindows };
struct DisplayLayout {
    DisplayView view;
    PreviewPolicy preview;
};
DisplayLayout displayLayout(int displayType);

bool isListDisplay(int displayType);
bool isGridDisplay(int displayType);
bool isTreeDisplay(int displayType);
bool isMultiWindowDisplay(int displayType);

// programDir + "Tablecrate" + configId + "D" + (type + 1) + ".ini".
std::string displaySettingsFile(const std::string& programDir, const std::string& configId, int displayType);

// The current format number of the files.
inline constexpr int kDisplaySettingsFormat = 302;

enum class SettingKey {
    Left,
    Top,
    Width,
    Height,
    ShowTT,             // number 1: show the type lists
    HiddenTypes,        // lines: the new content of the Hide list
    LastSelectedTable,  // text
    TTWidth,            // the width the window returns to when the type lists hide
    RightWidth,         // width of the preview panel
    SortType,
    SelectedColumn,
    SmallestFirst,  // number 1: ascending
    ColWidths,      // widths: the columns given, others unchanged
    ScreenshotLeft,
    ScreenshotTop,
    ScreenshotWidth,
    ScreenshotHeight,
    RulesLeft,
    RulesTop,
    RulesWidth,
    RulesHeight,
};

// One value read from a settings file (or a default), applied in the order of the file.
struct SettingItem {
    SettingKey key = SettingKey::Left;
    long long number = 0;
    std::string text;
    std::vector<std::string> lines;
    std::array<std::optional<int>, 8> widths;

    static SettingItem value(SettingKey key, long long number) {
        SettingItem item;
        item.key = key;
        item.number = number;
        return item;
    }
};

// The items of a file's lines for a display type: key lines from format 302 on, the older
// positional layout below it. Keys the type does not use are left out.
std::vector<SettingItem> parseDisplaySettings(const std::vector<std::string>& lines, int displayType);

// The items of the type's file; none when the file does not exist. Throws FileError when
// it exists but cannot be read.
std::optional<std::vector<SettingItem>> readDisplaySettings(const std::string& path, int displayType);

// The grid's column widths 0..7 when a type has no file yet, in pixels of the 8-point
// font the layout was designed for.
inline constexpr std::array<int, 8> kDefaultColumnWidths{140, 16, 140, 30, 56, 64, 58, 300};

// What applies when a type has no file yet. screenWidth matters for the compact grid only.
std::vector<SettingItem> defaultDisplaySettings(int displayType, int screenWidth);

struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Everything a display writes; each type writes the values it uses.
struct DisplaySettingsValues {
    WindowPlace mainWindow;
    bool showTypeLists = false;
    std::vector<std::string> hiddenTypes;
    std::string lastSelectedTable;
    int savedWidth = 0;
    int rightWidth = 0;
    int sortType = 0;
    int selectedColumn = 0;
    bool smallestFirst = true;
    std::array<int, 8> columnWidths{};
    WindowPlace screenshotWindow;
    WindowPlace rulesWindow;
};

// The lines of a type's file: the common part, then the type's own lines.
std::vector<std::string> displaySettingsLines(int displayType, const DisplaySettingsValues& values);

// Writes the file atomically with CR LF line ends. Throws FileError.
void writeDisplaySettings(const std::string& path, int displayType, const DisplaySettingsValues& values);

// The key of a shown entry for re-selection: name + "/" + version + "/" + tabletype.
std::string tableSelectionKey(const std::string& name, const std::string& version,
                              const std::string& tabletype);

}  // namespace tc
