/*
 * Runs the editing of the database in the grid: it adds the menu items, switches between edit mode
 * and normal display, changes grid rows and cells, and saves. The constructor connects the menu
 * items and the save button to handlers, which work on the grid they get through host_. Row 0 of
 * the grid is the heading, so data rows start at 1, and handlers do nothing without a selected
 * data row. Edits stay in the grid until the save button writes all rows. Moving a line takes two
 * commands, linked by the row number in copiedLine_.
 */
#include "maintenance/gui/editmodecommands.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "application/appstate.h"
#include "core/text.h"
#include "display/gui/stringgridgv.h"
#include "maintenance/editsave.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// The values of the "Select..." submenu: the item names and the texts they fill in.
const std::pair<const char*, const char*> kSelectValues[] = {
    {"menuItemVPinMame", "VPinMame"},
    {"menuItemHistoric", "Historic"},
    {"menuItemOriginal", "Original"},
    {"menuItemWilliamsElectronicsInc", "Williams Electronics Inc."},
    {"menuItemBallyManufacturingCorporation", "Bally Manufacturing Corporation"},
    {"menuItemDGottliebandCo", "D. Gottlieb and Co."},
    {"menuItemSternElectronicsInc", "Stern Electronics Inc."},
    {"menuItemDataEastUSAInc", "Data East USA Inc."},
    {"menuItemAtariInc", "Atari Inc."},
    {"menuItemGamePlanInc", "Game Plan Inc."},
    {"menuItemMidwayMfgCoasubsidiaryofWMSIndustriesInc",
     "Midway Mfg. Co., a subsidiary of WMS Industries, Inc."},
};

// The menu is the parent and so owns the action. With before null, insertAction appends it at the
// end.
QAction* addAction(QMenu* menu, const char* name, const char* caption, QAction* before = nullptr) {
    auto* action = new QAction(QString::fromUtf8(caption), menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, action);
    return action;
}

// The popup item the line commands go before: "Rate Table..." or "Start Table"; none: the end.
QAction* lineCommandsPlace(QMenu* popup) {
    // The names are tried in turn, so "Rate Table..." is preferred wherever the two items stand in
    // the menu.
    const QList<QAction*> items = popup->actions();
    for (const char* name : {"menuItemRateTable", "menuItemStartTable"})
        for (QAction* item : items)
            if (item->objectName() == QLatin1String(name)) return item;
    return nullptr;
}

}  // namespace

// The menus and the button in host_ are used at once, so they must exist before this object is
// made.
EditModeCommands::EditModeCommands(EditModeHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    menuItemTablecratedatEditMode =
        addAction(host_.adminMenu, "menuItemTablecratedatEditMode", "Tablecrate.dat Edit Mode");
    menuItemTablecrateFPdatEditMode =
        addAction(host_.adminMenu, "menuItemTablecrateFPdatEditMode", "Tablecrate.FPdat Edit Mode");
    for (QAction* item : {menuItemTablecratedatEditMode, menuItemTablecrateFPdatEditMode})
        item->setCheckable(true);
    // The check mark is toggled by the handler, as the menu's own toggling is.
    connect(menuItemTablecratedatEditMode, &QAction::triggered, this,
            &EditModeCommands::menuItemTablecratedatEditModeClick);
    connect(menuItemTablecrateFPdatEditMode, &QAction::triggered, this,
            &EditModeCommands::menuItemTablecrateFPdatEditModeClick);
    connect(host_.saveButton, &QPushButton::clicked, this, &EditModeCommands::ButtonSaveTablecrateDatClick);

    QMenu* popup = host_.popupMenu;
    // Each item takes its caption from the same position in captions below, so both lists must
    // change together. The two cell commands must stay last, as the loop picks them by position.
    const std::pair<const char*, void (EditModeCommands::*)()> rowItems[] = {
        {"menuItemAddEntryAboveSelected", &EditModeCommands::menuItemAddEntryAboveSelectedClick},
        {"menuItemAddEntryBelowSelected", &EditModeCommands::menuItemAddEntryBelowSelectedClick},
        {"menuItemCopySelectedEntryAboveSelected",
         &EditModeCommands::menuItemCopySelectedEntryAboveSelectedClick},
        {"menuItemDeleteEntry", &EditModeCommands::menuItemDeleteEntryClick},
        {"menuItemCopyEntryselectnewposition", &EditModeCommands::menuItemCopyEntryselectnewpositionClick},
        {"menuItemMoveCopiedEntryAboveSelected",
         &EditModeCommands::menuItemMoveCopiedEntryAboveSelectedClick},
        {"menuItemSetLatesttoY", &EditModeCommands::menuItemSetLatesttoYClick},
        {"menuItemSetLatestToN", &EditModeCommands::menuItemSetLatestToNClick},
        {"menuItemMarkDDx", &EditModeCommands::menuItemMarkDDxClick},
        {"menuItemMarkDDclear", &EditModeCommands::menuItemMarkDDclearClick},
        {"menuItemCopyCell", &EditModeCommands::menuItemCopyCellClick},
        {"menuItemPasteCell", &EditModeCommands::menuItemPasteCellClick},
    };
    const char* captions[] = {"Add Entry Above Selected",
                              "Add Entry Below Selected",
                              "Copy Selected Line Above Selected",
                              "Delete Entry",
                              "Copy Selected Line Number",
                              "Move Copied Line Above Selected",
                              "Set Latest to Y",
                              "Set Latest To N",
                              "Mark DD x",
                              "Mark DD clear",
                              "Copy Cell",
                              "Paste Cell"};
    QAction* linesBefore = lineCommandsPlace(popup);
    for (std::size_t i = 0; i < std::size(rowItems); ++i) {
        // Copy Cell and Paste Cell follow "Start Table" at the end.
        const bool cellCommand = i >= std::size(rowItems) - 2;
        // Inserting each one before the same item keeps the line commands in list order. Of the 12
        // entries, numbers 10 and 11 get null and go to the end.
        QAction* item = addAction(popup, rowItems[i].first, captions[i], cellCommand ? nullptr : linesBefore);
        item->setVisible(false);  // shown by the edit-mode grid
        connect(item, &QAction::triggered, this, rowItems[i].second);
    }
    auto* select = new QMenu(QStringLiteral("Select..."), popup);
    // The submenu's own action gets a name and the popup as parent, like the items added above.
    select->menuAction()->setObjectName(QStringLiteral("menuItemSelect"));
    select->menuAction()->setParent(popup);
    popup->addMenu(select);
    select->menuAction()->setVisible(false);
    for (const auto& [name, value] : kSelectValues) {
        // The text to fill in is the caption as well.
        QAction* item = addAction(select, name, value);
        const std::string text = value;
        connect(item, &QAction::triggered, this, [this, text] { pasteContent(text); });
    }
}

// Forgets a line number picked earlier, as the grid is about to show other rows. Should both items
// be checked, Visual Pinball wins. The save button is set before the display changes, and an
// exception from the display is shown as a message and goes no further.
void EditModeCommands::switchEditMode() {
    // The check mark has been toggled by the trigger.
    copiedLine_ = -1;
    const bool visualPinball = menuItemTablecratedatEditMode->isChecked();
    const bool futurePinball = menuItemTablecrateFPdatEditMode->isChecked();
    host_.saveButton->setVisible(visualPinball || futurePinball);
    try {
        if (visualPinball || futurePinball)
            host_.showEditMode(visualPinball ? Family::VisualPinball : Family::FuturePinball);
        else
            host_.showNormalDisplay();
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
    }
}

void EditModeCommands::ButtonSaveTablecrateDatClick() {
    // The button shows only in edit mode, so if the Visual Pinball item is unchecked, the Future
    // Pinball one is meant.
    const Family family =
        menuItemTablecratedatEditMode->isChecked() ? Family::VisualPinball : Family::FuturePinball;
    TStringGridGV& grid = *host_.grid;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(grid.rowCount()));
    // One buffer serves all rows, because each pass overwrites every column.
    std::vector<std::string> cells(static_cast<std::size_t>(grid.colCount()));
    // Starts below the heading. Empty rows are saved too: for Visual Pinball such a row becomes a
    // line of 11 separators.
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            cells[static_cast<std::size_t>(col)] = grid.cell(col, row);
        lines.push_back(editedDatabaseLine(cells, family));
    }
    try {
        // Lives inside the try block, so the busy cursor is gone before an error message appears.
        BusyCursor busy;
        saveEditedDatabase(host_.state.programDir, family, lines);
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
    }
}

// Gives -1 for the heading and for a selection outside the grid; callers test for a negative row.
int EditModeCommands::selectedRow() const {
    const int row = host_.grid->selectionTop();
    return row >= 1 && row < host_.grid->rowCount() ? row : -1;
}

// Copies the cell texts and the objects attached to the cells. The target row must already exist,
// so callers insert it first.
void EditModeCommands::copyRow(int from, int to) {
    TStringGridGV& grid = *host_.grid;
    for (int col = 0; col < grid.colCount(); ++col) {
        grid.setCell(col, to, grid.cell(col, from));
        grid.setObject(col, to, grid.object(col, from));
    }
}

void EditModeCommands::insertEmptyRow(int at) { host_.grid->insertRow(at); }

void EditModeCommands::deleteRow(int row) {
    TStringGridGV& grid = *host_.grid;
    const int last = grid.rowCount() - 1;
    if (last <= 1) {
        grid.clearRow(row);  // the grid keeps one data row under its heading
        return;
    }
    // The row goes to the end, the rows below it close up, and the shorter count cuts it off: with
    // data rows 1 to 5, deleting row 3 leaves the old rows 4 and 5 as 3 and 4.
    grid.moveRow(row, last);
    grid.setRowCount(last);
}

void EditModeCommands::menuItemAddEntryBelowSelectedClick() {
    const int row = selectedRow();
    if (row < 0) return;
    insertEmptyRow(row + 1);
}

void EditModeCommands::menuItemAddEntryAboveSelectedClick() {
    const int row = selectedRow();
    if (row < 0) return;
    insertEmptyRow(row);
    // The new line has taken over the selected row's number, and the old line is now one further
    // down.
    host_.grid->selectRow(row);
}

void EditModeCommands::menuItemCopySelectedEntryAboveSelectedClick() {
    const int row = selectedRow();
    if (row < 0) return;
    insertEmptyRow(row);
    host_.grid->selectRow(row);
    // The insertion pushed the source down: for a selected row 4 it is now row 5, and the copy
    // goes into row 4.
    copyRow(row + 1, row);
}

void EditModeCommands::menuItemDeleteEntryClick() {
    const int row = selectedRow();
    if (row < 0) return;
    TStringGridGV& grid = *host_.grid;
    // The column and the top row are noted before the deletion so that they can be put back after
    // it. A negative column counts as 0.
    const int column = std::max(0, grid.selectionLeft());
    const int top = grid.topRow();
    deleteRow(row);
    // The selection stays where the deleted line was: on the next line, or on the one above
    // at the end. The view stays where it was, so the next command acts on the line in sight.
    grid.selectCell(column, std::min(row, grid.rowCount() - 1));
    grid.setTopRow(top);
    // The callback is optional, so it is tested before the call.
    if (host_.gridClicked) host_.gridClicked();
}

void EditModeCommands::menuItemCopyEntryselectnewpositionClick() {
    const int row = selectedRow();
    if (row < 0) return;
    // Only the row number is kept; the cells are read when the move runs.
    copiedLine_ = row;
}

void EditModeCommands::menuItemMoveCopiedEntryAboveSelectedClick() {
    const int row = selectedRow();
    // The number must still name a data row. When it doesn't, the command does nothing.
    if (row < 0 || copiedLine_ < 1 || copiedLine_ >= host_.grid->rowCount()) return;
    int copied = copiedLine_;
    // The empty row inserted below pushes down every line from row on, including the copied one if
    // it stands there. Moving 5 above 2 inserts at 2, copies from 6 and deletes 6. Moving 2 above
    // 5 inserts at 5, copies from 2 and deletes 2, so the line ends up in row 4.
    if (copied >= row) ++copied;
    insertEmptyRow(row);
    copyRow(copied, row);
    deleteRow(copied);
    // After a move upwards this selects the moved line. After a move downwards it selects the line
    // it was put above, which is back at its old number.
    host_.grid->selectRow(row);
    if (host_.gridClicked) host_.gridClicked();
    // Each picked line number serves for one move.
    copiedLine_ = -1;
}

// Writes to the given column of the selected row, whichever column is selected, and skips columns
// the grid doesn't have.
void EditModeCommands::setSelectedCell(int column, const std::string& text) {
    const int row = selectedRow();
    if (row < 0 || column >= host_.grid->colCount()) return;
    host_.grid->setCell(column, row, text);
}

void EditModeCommands::menuItemCopyCellClick() {
    const int row = selectedRow();
    const int col = host_.grid->selectionLeft();
    if (row < 0 || col < 0) return;
    // The text is kept in the application state, where Paste Cell reads it. Copying an empty cell
    // makes the next paste clear its target.
    host_.state.cellClipboard = host_.grid->cell(col, row);
}

void EditModeCommands::menuItemPasteCellClick() { pasteContent(host_.state.cellClipboard); }

// Shared by Paste Cell and the "Select..." values: the text replaces the whole content of the
// selected cell.
void EditModeCommands::pasteContent(const std::string& value) {
    const int row = selectedRow();
    const int col = host_.grid->selectionLeft();
    if (row < 0 || col < 0) return;
    host_.grid->setCell(col, row, value);
}

}  // namespace tc
