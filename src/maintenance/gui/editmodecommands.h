// The administrator's edit modes: the two check items of the "Admin" menu that show one
// database file in the grid, the grid's popup commands that move, copy and fill rows and
// cells, and the "Save Data Base" button.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "core/tablefile.h"

class QAction;
class QMenu;
class QPushButton;

namespace tc {

struct AppState;
class TStringGridGV;

struct EditModeHost {
    AppState& state;
    QMenu* adminMenu;
    QMenu* popupMenu;
    TStringGridGV* grid;
    QPushButton* saveButton;
    // Shows the grid edit mode of a database (futurePinball) or, with none, the display of
    // the configuration again with the tables matched anew.
    std::function<void(Family family)> showEditMode;
    std::function<void()> showNormalDisplay;
    // The main window's handling of a click in the grid.
    std::function<void()> gridClicked;
};

class EditModeCommands : public QObject {
    Q_OBJECT
public:
    EditModeCommands(EditModeHost host, QObject* parent);

    // The row of the grid a "Move Copied Line Above Selected" takes; -1 for none.
    int copiedLine() const { return copiedLine_; }

public slots:
    void menuItemTablecratedatEditModeClick() { switchEditMode(); }
    void menuItemTablecrateFPdatEditModeClick() { switchEditMode(); }
    void ButtonSaveTablecrateDatClick();
    void menuItemAddEntryBelowSelectedClick();
    void menuItemAddEntryAboveSelectedClick();
    void menuItemCopySelectedEntryAboveSelectedClick();
    void menuItemDeleteEntryClick();
    void menuItemCopyEntryselectnewpositionClick();
    void menuItemMoveCopiedEntryAboveSelectedClick();
    void menuItemSetLatesttoYClick() { setSelectedCell(11, "y"); }
    void menuItemSetLatestToNClick() { setSelectedCell(11, "n"); }
    void menuItemMarkDDxClick() { setSelectedCell(12, "x"); }
    void menuItemMarkDDclearClick() { setSelectedCell(12, ""); }
    void menuItemCopyCellClick();
    void menuItemPasteCellClick();
    void pasteContent(const std::string& value);

private:
    void switchEditMode();
    int selectedRow() const;
    void copyRow(int from, int to);
    void deleteRow(int row);
    void insertEmptyRow(int at);
    void setSelectedCell(int column, const std::string& text);

    EditModeHost host_;
    int copiedLine_ = -1;

    // Controls; the language files and the tests find them by their object names.
    QAction* menuItemTablecratedatEditMode = nullptr;
    QAction* menuItemTablecrateFPdatEditMode = nullptr;
};

}  // namespace tc
