// What a display needs of the window that hosts it: the three views, the table-type lists
// with the row of buttons, the commands on the selected table, the preview controls and
// the separate preview windows, the popup items, and the window itself for its place and
// caption. The main window implements it; a display sees nothing else of the window.
#pragma once

class QAction;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class QWidget;

namespace tc {

class TJPEGImage;
class TPreviewWindow;
class TStringGridGV;

// The three views of the tables; a display shows exactly one of them.
struct DisplayViews {
    QListWidget* list;    // ListBox
    QTreeWidget* tree;    // TreeView
    TStringGridGV* grid;  // StringGrid

    // Shows the given view and hides the other two.
    void showOnly(const QWidget* view) const;
};

// The table-type filter lists and the panel below the views that holds them.
struct TypeListControls {
    QWidget* bottomPanel;     // PanelBottom
    QGroupBox* group;         // GroupBoxTypes
    QListWidget* shown;       // ListBoxShow
    QListWidget* hidden;      // ListBoxHide
    QPushButton* moreButton;  // ButtonMore
    QAction* toggleItem;      // menuItemShowTableTypeLists
};

// The commands on the selected table, each as a button and as a popup item.
struct TableCommandControls {
    QPushButton* favouritesButton;  // ButtonFavourites
    QPushButton* editButton;        // ButtonEdit
    QAction* favouritesItem;        // menuItemAddtoFavourites
    QAction* editItem;              // menuItemEdit
};

// The preview panel beside the views, and the separate windows the multi-window displays
// move the screenshot and the rules into.
struct PreviewControls {
    QWidget* panel;           // PanelRight
    QWidget* splitterHandle;  // Splitter
    QWidget* pictures;        // PanelPictures: where the four controls below live in the panel
    QRadioButton* screenshotPage;
    QRadioButton* rulesPage;
    QRadioButton* flyerPage;
    TJPEGImage* screenshot;
    TJPEGImage* flyer;
    TJPEGImage* rulesPicture;
    QTextEdit* rulesText;
    TPreviewWindow* screenshotWindow;  // null while the window does not exist
    TPreviewWindow* rulesWindow;
};

class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    // The window: its place is kept in the settings files, its caption shows the count of
    // tables and the selected file.
    virtual QWidget& mainWindow() = 0;
    virtual DisplayViews views() const = 0;
    virtual TypeListControls typeLists() const = 0;
    virtual TableCommandControls tableCommands() const = 0;
    virtual PreviewControls previewControls() const = 0;
    // A popup item by object name; null when there is no such item.
    virtual QAction* popupItem(const char* name) const = 0;
    // The caption "Tablecrate (%s tables shown)" with the count in place of "%s".
    virtual void showTableCount(int count) = 0;
    // The width of the preview panel, kept while the panel is hidden.
    virtual int rightWidth() const = 0;
    virtual void setRightWidth(int width) = 0;
    // Brings the window in front of the separate preview windows.
    virtual void bringToFront() = 0;
    // Whether the window keeps its place and state while a display is made and reads its
    // settings (a switch to a type that has no place of its own yet).
    virtual bool mainWindowPlaceHeld() const { return false; }
};

}  // namespace tc
