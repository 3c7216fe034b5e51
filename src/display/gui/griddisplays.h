// The grid displays: one table per row of the main window's sortable grid. The simple grid
// (type 1), the compact grid with the preview panel (type 2) and the grid multi window with
// the separate preview windows (type 3, also the administrator's database edit mode).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Declared before the display base, whose type-list helpers name it.
class QListWidget;
class QWidget;

#include "display/gui/maindisplay.h"

namespace tc {

class TStringGridGV;

// Which database the administrator edits in the grid; None outside the edit mode.
enum class GridEditMode { None, VisualPinball, FuturePinball };

class TMainDisplayGrid : public TMainDisplay {
public:
    ~TMainDisplayGrid() override;

    void fillDisplay() override;
    void toggleFavourite() override;
    void showChangedRows(const std::unordered_set<const TableNode*>& entries, EntryFields fields) override;
    // Reads the settings file, then gives the grid the widths and the sort.
    void loadSettings() override;
    // The grid's widths and sort state into the fields and the file.
    void saveSettings() override;
    TableNode* selectedEntry() override;
    TableNode* entryAt(int position) override;

    GridEditMode editMode() const { return editMode_; }
    // The grid's columns in normal and administrator mode.
    enum Column {
        ColTable = 0,
        ColRating,
        ColAuthors,
        ColYear,
        ColCompany,
        ColType,
        ColDate,
        ColPath,
        ColCrc
    };
    // The columns of the edit mode.
    enum EditColumn {
        EdFileName = 0,
        EdDate,
        EdTable,
        EdVersion,
        EdSearchName,
        EdAuthors,
        EdYear,
        EdCompany,
        EdType,
        EdPictures,
        EdRulesName,
        EdLatest,
        EdDD,
        EdRating
    };

    // Widths of columns 0..7, the sort column and direction; exchanged with the grid only
    // by loadSettings and saveSettings.
    std::array<int, 8> columnWidths{};
    std::uint8_t selectedColumn = 0;
    std::uint8_t smallestFirst = 0;

    // The cell texts of one entry in normal and administrator mode (columns as the grid
    // has them) and in the edit mode.
    static std::vector<std::string> rowTexts(const TableRecord& info, int columnCount);
    static std::vector<std::string> editRowTexts(const TableRecord& info, bool notInDatabase);

protected:
    TMainDisplayGrid(AppState& state, DisplayHost& host, int typeNumber,
                     GridEditMode editMode = GridEditMode::None);

    void applySetting(const SettingItem& item) override;
    // The preview shows the entry of the selected row, also where selectedEntry answers
    // none (the edit mode's rows without a file name).
    TableNode* previewEntry() override { return selectedRowEntry(); }
    // An empty first row; in administrator mode the multi-window grid keeps the commands
    // also then (the edit mode's database rows without a found file).
    bool nothingToSelect() const override;
    // The entry of the selected row; null when no row is selected or it carries none.
    TableNode* selectedRowEntry() const;
    // The default width of a column: its design width scaled to the grid's font, and wide
    // enough for a year, a date or a rating.
    int fittingWidth(int column, int designWidth) const;
    bool gridIsEmpty() const;

    TStringGridGV& grid;

private:
    // Appends (row < 0) or writes the entry into row; returns false when it is skipped.
    bool writeRow(TableNode* entry, bool notInDatabase, int row);
    void editModePasses(TableList& database, TableList& found);

    GridEditMode editMode_;
    int rowCounter_ = 1;
    // Which of columnWidths the settings file gave (while it is read: whether it is a file).
    std::array<bool, 8> savedWidths_{};
    bool readingSavedFile_ = false;
};

using TMainDisplaySimpleGrid = TMainDisplayOfType<TMainDisplayGrid, kSimpleGrid>;
using TMainDisplayCompactGrid = TMainDisplayOfType<TMainDisplayGrid, kCompactGrid>;

class TMainDisplayGridMultiWindow : public TMainDisplayGrid {
public:
    TMainDisplayGridMultiWindow(AppState& state, DisplayHost& host,
                                GridEditMode editMode = GridEditMode::None);
};

}  // namespace tc
