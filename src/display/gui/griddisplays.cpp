/*
 * Fills the host's string grid with the tables, in a normal mode for browsing or an edit mode that
 * lists a database's records. Row 0 holds the headings, and column 0 of a table row carries the
 * TableNode pointer that leads back to its record; selection, favourites, counting and later
 * updates go through it. The constructor sets up columns and menus, loadSettings() applies widths
 * and sort order, and fillDisplay() writes the rows through writeRow(), followed in an edit mode
 * by editModePasses(), which adds found files the database lacks.
 */
#include "display/gui/griddisplays.h"

#include <QAction>
#include <QGroupBox>
#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "display/gui/displayhost.h"
#include "display/gui/stringgridgv.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

std::string ratingText(std::uint8_t rating) {
    // A rating with the top bit set (255) means not rated.
    return (rating & 0x80) != 0 ? std::string() : std::to_string(rating);
}

std::string slashesToUnderscores(std::string path) {
    std::replace(path.begin(), path.end(), '/', '_');
    return path;
}

bool isFavourite(const void* object) {
    return object && static_cast<const TableNode*>(object)->info.favourite != 0;
}

}  // namespace

// ---- grid --------------------------------------------------------------------------

TMainDisplayGrid::TMainDisplayGrid(AppState& state, DisplayHost& host, int typeNumber, GridEditMode editMode)
    : TMainDisplay(state, host, typeNumber), grid(*host.views().grid), editMode_(editMode) {
    const bool edit = editMode_ != GridEditMode::None;
    const int columns = edit ? 14 : state.adminMode ? 9 : state.config.showFilePath ? 8 : 7;
    grid.setColCount(columns);
    grid.clearSelection();
    // Two rows are the smallest grid used: the headings and one blank row, which gridIsEmpty()
    // recognises by its empty first cell.
    grid.setRowCount(2);
    grid.clearRow(1);
    if (edit) {
        grid.setRowSelect(false);
        grid.setEditing(true);
        static const char* const headings[14] = {
            "File Name",    "Date", "Table",   "Version", "S.Name/CRC",
            "Author(s)",    "Year", "Company", "Type",    "Screenshot/Flyers",
            "Rules S.Name", "L.?",  "DD",      "R"};
        static const int widths[13] = {140, 58, 140, 56, 70, 100, 30, 56, 64, 120, 80, 20, 20};
        for (int c = 0; c < 14; ++c) grid.setCell(c, 0, headings[c]);
        for (int c = 0; c < 13; ++c) grid.setColWidth(c, fittingWidth(c, widths[c]));
        grid.setColWidth(13, grid.defaultColWidth());
        grid.setDateColumns({EdDate});
        grid.setSortingLocked(true);
        for (const char* name : {"menuItemAddtoFavourites", "menuItemEdit", "menuItemShowTableTypeLists",
                                 "menuItemGetTableInformation"})
            if (QAction* item = host.popupItem(name)) item->setVisible(false);
        for (const char* name : kSortPopupItems)
            if (QAction* item = host.popupItem(name)) item->setVisible(false);
        for (const char* name : kEditModePopupItems)
            if (QAction* item = host.popupItem(name)) item->setVisible(true);
    } else {
        grid.setEditing(false);
        // Leaving an edit mode: whole rows and the items it hid come back.
        grid.setRowSelect(true);
        showItemsOfNormalMode();
        grid.setCell(ColTable, 0, tr(msg::RStable));
        grid.setCell(ColRating, 0, tr(msg::RSrating));
        grid.setCell(ColAuthors, 0, tr(msg::RSauthor2));
        grid.setCell(ColYear, 0, tr(msg::RSyear2_info));
        grid.setCell(ColCompany, 0, tr(msg::RScompany2_info));
        grid.setCell(ColType, 0, tr(msg::RStype2));
        grid.setCell(ColDate, 0, tr(msg::RSdate));
        if (columns > ColPath) grid.setCell(ColPath, 0, "Path");
        if (columns > ColCrc) grid.setCell(ColCrc, 0, "CRC32");
        grid.setDateColumns({ColDate});
        grid.setNumericColumns({ColRating});
        grid.setSortingLocked(false);
        hideSortAndEditModeItems();
    }
    grid.setEmphasisTest(isFavourite);
    grid.sortByColumn(0, true);
    grid.setCaseSensitive(false);
    host.typeLists().group->show();
    grid.resort();
    // No display is current yet, so a grid click would only bring the window to the front.
    host.bringToFront();
    toggleTableTypeLists();
    preview_.placeControls(&grid, !state.editModeOn);
}

TMainDisplayGrid::~TMainDisplayGrid() {
    // The grid belongs to the host and outlives this display, so the entry pointers are taken out;
    // the next display on the same grid must not find entries it did not put there.
    for (int row = 1; row < grid.rowCount(); ++row) grid.setObject(0, row, nullptr);
}

// Builds the cells of a normal row, with unknown values blank. The vector starts with at least
// seven places so that the fixed columns can be assigned without a check, and is cut to
// columnCount at the end: asked for 5 columns, it fills 7 and returns 5.
std::vector<std::string> TMainDisplayGrid::rowTexts(const TableRecord& info, int columnCount) {
    auto unknownOrNone = [](const std::string& text) { return text == "?" || text == "-"; };
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(columnCount, 7)));
    texts[ColTable] = tableTitle(info);
    texts[ColRating] = ratingText(info.rating);
    if (!unknownOrNone(info.authors)) texts[ColAuthors] = info.authors;
    if (!unknownOrNone(info.year)) texts[ColYear] = info.year;
    if (info.company != "?") texts[ColCompany] = info.company;
    if (!unknownOrNone(info.tabletype)) texts[ColType] = info.tabletype;
    texts[ColDate] = info.filedate;
    if (columnCount > ColPath) texts[ColPath] = info.filepath;
    // Only a search name starting with "$" is a checksum; other search names leave the cell empty.
    if (columnCount > ColCrc && !info.searchname.empty() && info.searchname[0] == '$')
        texts[ColCrc] = info.searchname;
    texts.resize(static_cast<std::size_t>(std::max(columnCount, 0)));
    return texts;
}

// Gives the record's texts as stored, with "?" and "-" left visible. The "*" before the version
// marks a table the database lacks, and showChangedRows() later reads that mark back from the
// cell.
std::vector<std::string> TMainDisplayGrid::editRowTexts(const TableRecord& info, bool notInDatabase) {
    std::vector<std::string> texts(14);
    texts[EdFileName] = info.filepath;
    texts[EdDate] = info.filedate;
    texts[EdTable] = info.name;
    texts[EdVersion] = notInDatabase ? "*" + info.version : info.version;
    texts[EdSearchName] = info.searchname;
    texts[EdAuthors] = info.authors;
    texts[EdYear] = info.year;
    texts[EdCompany] = info.company;
    texts[EdType] = info.tabletype;
    std::string pictures = info.pictures[0].empty() ? std::string("?") : info.pictures[0];
    // Empty names are left out, so pictures a, empty, c, empty give "a/c"; an empty first one
    // still shows as "?", as in "?/b".
    for (std::size_t k = 1; k < 4; ++k)
        if (!info.pictures[k].empty()) pictures += "/" + info.pictures[k];
    texts[EdPictures] = pictures;
    texts[EdRulesName] = info.rulesname.empty() ? std::string("?") : info.rulesname;
    texts[EdLatest] = info.latest != 0 ? "y" : "n";
    if (notInDatabase) texts[EdDD] = slashesToUnderscores(info.filepath);
    texts[EdRating] = ratingText(info.rating);
    return texts;
}

bool TMainDisplayGrid::gridIsEmpty() const {
    // Both tests are needed: lists with tables can still leave row 1 blank when the type filter
    // rejects all of them.
    return (state.vpTables.empty() && state.fpTables.empty()) || grid.cell(0, 1).empty();
}

TableNode* TMainDisplayGrid::selectedRowEntry() const {
    const int row = grid.selectedRow();
    if (row < 1) return nullptr;
    return static_cast<TableNode*>(grid.object(0, row));
}

TableNode* TMainDisplayGrid::selectedEntry() {
    if (gridIsEmpty()) return nullptr;
    return selectedRowEntry();
}

TableNode* TMainDisplayGrid::entryAt(int position) {
    if (gridIsEmpty() || position < 0) return nullptr;
    const int row = position + 1;
    if (row >= grid.rowCount()) return nullptr;
    return static_cast<TableNode*>(grid.object(0, row));
}

namespace {

// The table-type filter of one fill with the answer kept per type text: the type lists do
// not change while the rows are written.
class ShownTypes {
public:
    explicit ShownTypes(const TMainDisplay& display) : display_(display) {}
    // Asks isEntryShown() only for the first entry of a type; later ones take the kept answer, so
    // 300 plain tables of one type cost one call. Favourites have a map of their own, so that
    // their answer does not stand in for plain tables. Unknown types are shown without asking.
    bool shown(TableNode* entry) {
        const std::string& type = entry->info.tabletype;
        if (type == "?" || type == "-") return true;
        if (entry->info.favourite == 0) {
            auto found = plain_.find(type);
            if (found != plain_.end()) return found->second;
            return plain_[type] = display_.isEntryShown(entry);
        }
        auto found = favourite_.find(type);
        if (found != favourite_.end()) return found->second;
        return favourite_[type] = display_.isEntryShown(entry);
    }

private:
    const TMainDisplay& display_;
    std::unordered_map<std::string, bool> plain_;
    std::unordered_map<std::string, bool> favourite_;
};

}  // namespace

bool TMainDisplayGrid::writeRow(TableNode* entry, bool notInDatabase, int row) {
    int target = row;
    // A negative row appends. With rowCounter_ at 1 the blank row 1 is used as it is; at 2 the
    // grid grows from two rows to three and row 2 is written. With a row given, the caller has
    // already inserted it.
    if (row < 0) {
        target = rowCounter_;
        if (rowCounter_ > 1) grid.setRowCount(grid.rowCount() + 1);
    }
    std::vector<std::string> texts = editMode_ != GridEditMode::None
                                         ? editRowTexts(entry->info, notInDatabase)
                                         : rowTexts(entry->info, grid.colCount());
    for (std::size_t c = 0; c < texts.size(); ++c)
        grid.setCell(static_cast<int>(c), target, std::move(texts[c]));
    grid.setObject(0, target, entry);
    // Counted for inserted rows too, so that the next append lands on the new last row: after an
    // insert among rows 1 to 3 the counter goes from 4 to 5.
    ++rowCounter_;
    return true;
}

// Rebuilds the grid from the lists and restores the selection. The order matters: rows are written
// from row 1 down, then sorted, and only then searched for the last selected table, because the
// sort may move it to another row.
void TMainDisplayGrid::fillDisplay() {
    const bool edit = editMode_ != GridEditMode::None;
    grid.hide();
    grid.clearSelection();
    grid.setRowCount(2);
    grid.clearRow(1);
    TableList& database = editMode_ == GridEditMode::FuturePinball ? state.fpDatabase : state.vpDatabase;
    const bool empty = edit ? database.empty() : state.vpTables.empty() && state.fpTables.empty();
    if (empty) {
        prompts().message(PromptKind::Information, "", tr(msg::RSnoTableFound), PromptButtons::Ok);
        return;
    }
    rowCounter_ = 1;
    grid.beginUpdate();
    try {
        if (edit) {
            for (TableNode* node = database.first(); node; node = node->next) {
                // In an edit mode this flag drives the emphasis: database rows are cleared here,
                // and files new to the database get 1 in editModePasses().
                node->info.favourite = 0;
                writeRow(node, false, -1);
            }
            editModePasses(database,
                           editMode_ == GridEditMode::FuturePinball ? state.fpTables : state.vpTables);
        } else {
            ShownTypes filter(*this);
            for (TableList* tables : {&state.vpTables, &state.fpTables})
                for (TableNode* node = tables->first(); node; node = node->next)
                    if (filter.shown(node)) writeRow(node, false, -1);
        }
        grid.resort();
    } catch (...) {
        // An exception must not leave the grid inside its update, so endUpdate() runs on this path
        // as well.
        grid.endUpdate();
        throw;
    }
    grid.endUpdate();

    if (!lastSelectedTable.empty()) {
        for (int row = 1; row < grid.rowCount(); ++row) {
            const auto* entry = static_cast<const TableNode*>(grid.object(0, row));
            // A table that the type filter now hides is not found, and then this loop selects
            // nothing.
            if (!entry || entryKey(entry) != lastSelectedTable) continue;
            grid.selectRow(row);
            // Keeps two rows of context above: row 10 puts row 8 on top, while rows 1 to 3 scroll
            // to the very start.
            grid.setTopRow(row <= 3 ? 1 : row - 2);
            break;
        }
    } else {
        grid.selectRow(1);
    }
    // The count first: the selection change adds the selected table's file name to it.
    int shown = 0;
    // Rows are counted by their entry, because the blank row 1 exists even when no table passed
    // the filter.
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.object(0, row)) ++shown;
    host.showTableCount(shown);
    selectionChanged();
    grid.show();
}

// Works in two passes over a grid that already holds the database rows. The first adds a row for
// each found file whose search name the database lacks; the second gives rows without a file name
// the name, date and entry of a found table with the same checksum.
void TMainDisplayGrid::editModePasses(TableList& database, TableList& found) {
    BusyCursor busy;
    std::unordered_set<std::string> known;
    for (const TableRecord& info : database) known.insert(info.searchname);
    for (TableNode* node = found.first(); node; node = node->next) {
        TableRecord& info = node->info;
        // A found table under a plain search name is compared by checksum instead, and its record
        // keeps the new value; an empty search name is left as it is.
        if (!info.searchname.empty() && info.searchname[0] != '$')
            info.searchname = fileCrcText(info.filepath);
        if (known.count(info.searchname) != 0) continue;
        // A file new to the database: listed bold, latest, among the rows of its name.
        info.favourite = 1;
        info.latest = 1;
        const std::string name = asciiUpper(info.name);
        int position = -1;
        // Looks for the first row with a greater name, ignoring ASCII case. If there is none,
        // position stays -1 and the new row goes to the end.
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (asciiUpper(grid.cell(EdTable, row)) > name) {
                position = row;
                break;
            }
        }
        // With rows Alpha, Beta without a version and Gamma, a new Beta first gets position 3,
        // Gamma's row; row 2 has the same name and no version, so the new row goes in before it,
        // at 2.
        if (position > 1 && asciiUpper(grid.cell(EdTable, position - 1)) == name &&
            grid.cell(EdVersion, position - 1).empty())
            --position;
        if (position < 0) {
            writeRow(node, true, -1);
        } else {
            grid.insertRow(position);
            writeRow(node, true, position);
        }
    }
    // Database rows without a file name that carry a checksum: link them to the found file
    // with that checksum (a Future Pinball file wins over a Visual Pinball one).
    auto firstBySearchName = [](const TableList& list) {
        std::unordered_map<std::string, TableNode*> index;
        // emplace() leaves an existing key alone, so of several tables with one search name the
        // earliest in the list stays in the index.
        for (TableNode* node = list.first(); node; node = node->next)
            index.emplace(node->info.searchname, node);
        return index;
    };
    // Built after the first pass, which may replace search names by checksums; an earlier index
    // would miss those.
    const auto vpIndex = firstBySearchName(state.vpTables);
    const auto fpIndex = firstBySearchName(state.fpTables);
    for (int row = 1; row < grid.rowCount(); ++row) {
        const std::string& searchname = grid.cell(EdSearchName, row);
        if (!grid.cell(EdFileName, row).empty() || searchname.empty() || searchname[0] != '$') continue;
        TableNode* match = nullptr;
        if (auto vp = vpIndex.find(searchname); vp != vpIndex.end()) match = vp->second;
        if (auto fp = fpIndex.find(searchname); fp != fpIndex.end()) match = fp->second;
        if (!match) continue;
        grid.setCell(EdFileName, row, match->info.filepath);
        grid.setCell(EdDate, row, match->info.filedate);
        if (grid.cell(EdDD, row).size() > 2)
            grid.setCell(EdDD, row, slashesToUnderscores(match->info.filepath));
        // From here the row leads to the found table, not to the database record, while the cells
        // not set above keep their text.
        grid.setObject(0, row, match);
    }
}

void TMainDisplayGrid::toggleFavourite() {
    if (gridIsEmpty()) return;
    const int row = grid.selectedRow();
    if (row < 1) {
        prompts().message(PromptKind::Error, "", tr(msg::RSnoTableSel), PromptButtons::Ok);
        return;
    }
    auto* entry = static_cast<TableNode*>(grid.object(0, row));
    if (!entry) return;
    toggleFavouriteOf(entry);
    grid.viewport()->update();
}

// Updates cells in place, asking for neither a refill nor a new sort. A favourite change touches
// no cell; the repaint at the end shows it through the emphasis test.
void TMainDisplayGrid::showChangedRows(const std::unordered_set<const TableNode*>& entries,
                                       EntryFields fields) {
    if (gridIsEmpty()) return;
    const bool edit = editMode_ != GridEditMode::None;
    for (int row = 1; row < grid.rowCount(); ++row) {
        const auto* entry = static_cast<const TableNode*>(grid.object(0, row));
        if (!entry || !entries.contains(entry)) continue;
        const TableRecord& info = entry->info;
        if (edit) {
            // The edit modes show the records' own fields; a row of a table the database
            // lacks keeps its mark.
            if (fields & EntryRating) grid.setCell(EdRating, row, ratingText(info.rating));
            if (fields & EntryDescription) {
                const bool notInDatabase =
                    !grid.cell(EdVersion, row).empty() && grid.cell(EdVersion, row)[0] == '*';
                std::vector<std::string> texts = editRowTexts(info, notInDatabase);
                for (std::size_t c = 0; c < texts.size() && static_cast<int>(c) < grid.colCount(); ++c)
                    grid.setCell(static_cast<int>(c), row, std::move(texts[c]));
            }
            continue;
        }
        std::vector<std::string> texts = rowTexts(info, grid.colCount());
        if (fields & EntryRating) grid.setCell(ColRating, row, std::move(texts[ColRating]));
        if (fields & EntryDescription) {
            for (int c : {ColTable, ColAuthors, ColYear, ColCompany, ColType})
                grid.setCell(c, row, std::move(texts[static_cast<std::size_t>(c)]));
            // A row without the file's date gets it.
            if (grid.cell(ColDate, row).empty()) grid.setCell(ColDate, row, fileDateText(info.filepath));
        }
    }
    grid.viewport()->update();
}

// In admin mode a display with separate preview windows keeps its commands even over an empty
// grid.
bool TMainDisplayGrid::nothingToSelect() const {
    const bool keepsCommands = layout().preview == PreviewPolicy::SeparateWindows && state.adminMode;
    return grid.cell(0, 1).empty() && !keepsCommands;
}

void TMainDisplayGrid::applySetting(const SettingItem& item) {
    switch (item.key) {
        case SettingKey::SelectedColumn:
            selectedColumn = static_cast<std::uint8_t>(item.number);
            break;
        case SettingKey::SmallestFirst:
            smallestFirst = item.number == 1 ? 1 : 0;
            break;
        case SettingKey::ColWidths:
            for (std::size_t c = 0; c < columnWidths.size(); ++c) {
                // A setting may carry only some widths; the others keep their value. Widths are
                // marked as saved only while loadSettings() reads an existing file, and the mark
                // keeps them from being replaced by fitted defaults.
                if (!item.widths[c]) continue;
                columnWidths[c] = *item.widths[c];
                if (readingSavedFile_) savedWidths_[c] = true;
            }
            break;
        default:
            TMainDisplay::applySetting(item);
            break;
    }
}

// Scales a design width to the font in use, and for year, date and rating columns takes the width
// of their widest text if that is more. A year laid out at 30 that scales to 36, where "0000"
// needs 41, becomes 41 wide.
int TMainDisplayGrid::fittingWidth(int column, int designWidth) const {
    const bool edit = editMode_ != GridEditMode::None;
    // The widest text a column of fixed form holds.
    QString widest;
    if (edit ? column == EdYear : column == ColYear)
        widest = QStringLiteral("0000");
    else if (edit ? column == EdDate : column == ColDate)
        widest = QStringLiteral("0000-00-00");
    else if (!edit && column == ColRating)
        widest = QStringLiteral("10");
    const int scaled = grid.scaledWidth(designWidth);
    return widest.isEmpty() ? scaled : std::max(scaled, grid.cellWidthFor(widest));
}

void TMainDisplayGrid::loadSettings() {
    // Widths from the file are the user's and stay as saved; the defaults are laid out for
    // the design font and are scaled to the font in use.
    const bool savedFile = std::filesystem::exists(settingsFileName());
    savedWidths_.fill(false);
    readingSavedFile_ = savedFile;
    try {
        readSettingsFile();
    } catch (...) {
        // The flag must not survive a failed read, or widths applied later from elsewhere would
        // count as saved.
        readingSavedFile_ = false;
        throw;
    }
    readingSavedFile_ = false;
    for (std::size_t c = 0; c < columnWidths.size(); ++c)
        if (!savedWidths_[c]) columnWidths[c] = fittingWidth(static_cast<int>(c), kDefaultColumnWidths[c]);
    // Eight widths are kept at most; the ninth column of admin mode is neither restored here nor
    // saved.
    for (int c = 0; c < 8 && c < grid.colCount(); ++c)
        grid.setColWidth(c, columnWidths[static_cast<std::size_t>(c)]);
    grid.sortByColumn(selectedColumn, smallestFirst != 0);
}

void TMainDisplayGrid::saveSettings() {
    // Columns the grid does not have keep the value they had: with seven columns shown, the eighth
    // width is written back unchanged.
    for (int c = 0; c < 8 && c < grid.colCount(); ++c)
        columnWidths[static_cast<std::size_t>(c)] = grid.colWidth(c);
    selectedColumn = static_cast<std::uint8_t>(grid.sortColumn());
    smallestFirst = grid.sortAscending() ? 1 : 0;
    DisplaySettingsValues values;
    values.selectedColumn = selectedColumn;
    values.smallestFirst = smallestFirst != 0;
    values.columnWidths = columnWidths;
    writeSettings(settingsFileName(), values);
}

// ---- grid multi window ---------------------------------------------------------------

TMainDisplayGridMultiWindow::TMainDisplayGridMultiWindow(AppState& state, DisplayHost& host,
                                                         GridEditMode editMode)
    : TMainDisplayGrid(state, host, kGridMultiWindow, editMode) {}

}  // namespace tc
