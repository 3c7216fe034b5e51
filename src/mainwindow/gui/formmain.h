// The main window: the three table views (list, tree, grid), the table-type lists with
// the button row, the preview panel, the main menu and the popup menu. What the views show
// is the current display object's job; the window's handlers call its operations.
#pragma once

#include <QColor>
#include <QListWidget>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "application/collection.h"
#include "configuration/gui/mainhost.h"
#include "core/tabledb.h"
#include "display/gui/displayhost.h"
#include "display/gui/viewitems.h"
#include "editing/gui/edithost.h"
#include "mainwindow/tablelauncher.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tc {

struct AppState;
class Application;
class TFormRules;
class TFormScreenshot;
class TJPEGImage;
class TMainDisplay;
class TStringGridGV;

class TFormMain : public QMainWindow,
                  public MainHost,
                  public DisplayHost,
                  public EditHost,
                  public CollectionObserver,
                  public LaunchListener {
    Q_OBJECT
public:
    // launcher: plays the tables this window asks for; the window shows what it tells.
    TFormMain(AppState& state, Application& app, TableLauncher& launcher, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The current display; null before the start-up sequence made one.
    TMainDisplay* display() const override { return display_.get(); }
    // Frees the current display (its type lists leave the application state) and takes
    // the new one, which may be null.
    void setDisplay(std::unique_ptr<TMainDisplay> display);
    // Empties the three views and the display's own memory of entries.
    void dropShownEntries();
    // The views follow the collection: emptied before its lists change, filled by the
    // display once they are loaded again.
    void collectionAboutToChange() override;
    void collectionChanged() override;
    // Tables identified anew in the background: the display is filled again shortly, once
    // for the results that come close together.
    void entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) override;

    // The separate preview windows (created after the main window).
    TFormScreenshot* formScreenshot = nullptr;
    TFormRules* formRules = nullptr;

    // A popup item by name; null when this build has no such item.
    QAction* popupItem(const char* name) const override;

    // The menus the commands of the other folders add their items to.
    QMenu* systemMenu() const { return menuSystem; }
    QMenu* extraMenu() const { return menuExtra; }
    QMenu* adminMenu() const { return menuAdmin; }
    QMenu* vpinMameMenu() const { return menuVPinMame; }
    QMenu* popupMenu() const { return PopupMenu; }
    // Puts an item into the "System" menu, above its separator.
    void insertSystemMenuItem(QAction* item);
    // Puts an item into the popup menu before the item named beforeName, at the end when
    // there is no such item.
    void insertPopupItem(QAction* item, const char* beforeName);
    // The button that saves the database in the edit modes.
    QPushButton* saveDatabaseButton() const { return ButtonSaveTablecrateDat; }

    // The "Admin" and "VPinMame" menus and the items that start a simulator alone.
    void setAdminMenuShown(bool shown);
    void setVPinMameMenuShown(bool shown);
    bool vpinMameMenuShown() const;
    void setStartItemsShown(bool visualPinball, bool futurePinball);
    // Takes the selection off the list, tree and grid views.
    void clearViewSelections();
    // Gives the keyboard focus to the view that shows the tables.
    void focusTableView();
    // The font of the views and the rules text; the style's text colour when none is given.
    void setViewFont(const QFont& font, std::optional<QColor> textColour);

    // Edits a table's information; the "Edit" button and item are shown only when set.
    void setEditHandler(std::function<void(TableNode*)> handler);

    // Width of the preview panel (kept while the panel is hidden).
    int rightWidth() const override;
    void setRightWidth(int width) override;
    // Checks a radio button of the preview as a click would (its handler runs).
    void checkRadio(QRadioButton* button);
    // Brings the main window in front of the separate windows.
    void bringToFront() override;
    // While held, a display leaves the window's place and state as they are.
    bool mainWindowPlaceHeld() const override { return placeHeld_; }
    void holdWindowPlace(bool held) { placeHeld_ = held; }
    // The window caption with "%s" of "Tablecrate (%s tables shown)" filled in.
    void showTableCount(int count) override;

    // Runs an action and reports any failure in the standard error box.
    static void reportFailures(const std::function<void()>& action);

    // MainHost (progress() also for EditHost)
    void applyConfiguration() override;
    void saveDisplaySettings() override;
    void setSwitchConfigurationEnabled(bool enabled) override;
    void quitProgram() override;
    ProgressSink& progress() override;

    // DisplayHost (views() also for EditHost)
    QWidget& mainWindow() override { return *this; }
    DisplayViews views() const override;
    TypeListControls typeLists() const override;
    TableCommandControls tableCommands() const override;
    PreviewControls previewControls() const override;

    // LaunchListener: the status line says which simulator runs and which has ended; a
    // start that failed and a simulator that failed soon after its start are told in an
    // error message.
    void runStarted(const LaunchedRun& run) override;
    void launchFailed(const std::string& reason) override;
    void runFinished(const FinishedRun& finished) override;

public slots:
    // Views and buttons.
    void ListBoxClick() override;
    void ListBoxDblClick();
    void StringGridClick();
    void StringGridDblClick();
    void TreeViewChange();
    void TreeViewDblClick();
    void ButtonHideClick();
    void ButtonShowClick();
    void ButtonMoreClick();
    void ButtonFavouritesClick();
    void ButtonEditClick();
    void RadioButtonScreenshotClick();
    void RadioButtonRulesClick();
    void RadioButtonFlyerClick();
    void JPEGImageScreenshotClick();
    void JPEGImageFlyerClick();
    void SplitterMoved();
    // Menu items.
    void menuItemConfigurationClick();
    void menuItemSwitchConfigurationClick();
    void menuItemExitClick();
    void menuItemViewClick();
    void menuItemPlayRandomTableClick();
    void menuItemStartVPClick();
    void menuItemStartFuturePinballClick();
    void menuItemHelpClick();
    void menuItemBasicTipsClick();
    void DirectWebLinks1Click();
    void menuItemAboutClick();
    void menuItemAddtoFavouritesClick();
    void menuItemEditClick();
    void menuItemShowTableTypeListsClick();
    void menuItemSortbyAuthorsClick();
    void menuItemSortbyCompanyClick();
    void menuItemSortbyDirectoryClick();
    void menuItemSortbyFileDateClick();
    void menuItemSortbyNameClick();
    void menuItemSortbyRatingClick();
    void menuItemSortbyTableTypeClick();
    void menuItemSortbyYearClick();
    void menuItemStartTableClick();

public:
    // Key presses of the views (comma key, Enter, letters).
    void ListBoxKeyDown(int key);
    void TreeViewKeyDown(int key);
    void StringGridKeyDown(int key);
    void StringGridKeyPress(QChar character);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void buildPreviewPanel();
    void buildMenus();
    void moveTypes(QListWidget* from, QListWidget* to);
    // Plays the entry's table (double click, Enter, "Start Table", "Play Random Table").
    void launchEntry(const TableNode* entry);
    TableNode* selectedListEntry() const;
    QTreeWidgetItem* selectedTreeNode() const;
    void sortBy(int kind);
    void popupAt(QWidget* view, const QPoint& position);
    // The popup menu opened from the keyboard, at the view's current row.
    void popupAtCurrentRow(QWidget* view);
    // Opens the first menu of the menu bar (F10).
    void openMenuBar();
    // Runs an operation of the current display, when there is one, reporting any failure.
    void runOnDisplay(void (TMainDisplay::*operation)());
    // The status line's note on the running simulator.
    void showPlayingStatus(const QString& text);

    AppState& state_;
    Application& app_;
    std::unique_ptr<TMainDisplay> display_;
    std::function<void(TableNode*)> editHandler_;
    int rightWidth_ = 296;
    bool firstShown_ = false;
    bool listPressedByRightButton_ = false;
    bool closing_ = false;
    TableLauncher& launcher_;
    bool placeHeld_ = false;
    QLabel* LabelPlaying = nullptr;
    QTimer* refillTimer_ = nullptr;  // fills the display after entriesChanged

    // The views, the type lists, the preview panel and the items the displays enable: the
    // displays reach them through DisplayHost.
    TStringGridGV* StringGrid = nullptr;
    QListWidget* ListBox = nullptr;
    QTreeWidget* TreeView = nullptr;
    QWidget* PanelBottom = nullptr;
    QPushButton* ButtonMore = nullptr;
    QPushButton* ButtonFavourites = nullptr;
    QPushButton* ButtonEdit = nullptr;
    QGroupBox* GroupBoxTypes = nullptr;
    QListWidget* ListBoxShow = nullptr;
    QListWidget* ListBoxHide = nullptr;
    // The handle of the splitter between the views and the preview panel.
    QWidget* Splitter = nullptr;
    QWidget* PanelRight = nullptr;
    QRadioButton* RadioButtonScreenshot = nullptr;
    QRadioButton* RadioButtonRules = nullptr;
    QRadioButton* RadioButtonFlyer = nullptr;
    QWidget* PanelPictures = nullptr;
    TJPEGImage* JPEGImageScreenshot = nullptr;
    TJPEGImage* JPEGImageFlyer = nullptr;
    TJPEGImage* JPEGImageRules = nullptr;
    QTextEdit* RichEditRules = nullptr;
    QAction* menuItemAddtoFavourites = nullptr;
    QAction* menuItemEdit = nullptr;
    QAction* menuItemShowTableTypeLists = nullptr;

    // Controls no other class reaches; the language files and the tests find them by
    // their object names.
    QWidget* PanelLeft = nullptr;
    QWidget* PanelMore = nullptr;
    QPushButton* ButtonSaveTablecrateDat = nullptr;
    QLabel* LabelShow = nullptr;
    QLabel* LabelHide = nullptr;
    QPushButton* ButtonHide = nullptr;
    QPushButton* ButtonShow = nullptr;
    QSplitter* SplitterMain = nullptr;
    QGroupBox* GroupBoxShow = nullptr;
    // Main menu.
    QMenu* menuSystem = nullptr;
    QAction* menuItemConfiguration = nullptr;
    QAction* menuItemSwitchConfiguration = nullptr;
    QAction* SeparatorSystemMenu = nullptr;
    QAction* menuItemExit = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuAdmin = nullptr;
    QMenu* menuExtra = nullptr;
    QAction* menuItemPlayRandomTable = nullptr;
    QAction* SeparatorExtraMenu = nullptr;
    QAction* menuItemStartVP = nullptr;
    QAction* menuItemStartFuturePinball = nullptr;
    QMenu* menuVPinMame = nullptr;
    QMenu* menuHelp = nullptr;
    QAction* menuItemHelp = nullptr;
    QAction* menuItemBasicTips = nullptr;
    QAction* DirectWebLinks1 = nullptr;
    QAction* SeparatorHelpMenu = nullptr;
    QAction* menuItemAbout = nullptr;
    // Popup menu of the views.
    QMenu* PopupMenu = nullptr;
    QAction* menuItemSortbyAuthors = nullptr;
    QAction* menuItemSortbyCompany = nullptr;
    QAction* menuItemSortbyDirectory = nullptr;
    QAction* menuItemSortbyFileDate = nullptr;
    QAction* menuItemSortbyName = nullptr;
    QAction* menuItemSortbyRating = nullptr;
    QAction* menuItemSortbyTableType = nullptr;
    QAction* menuItemSortbyYear = nullptr;
    QAction* menuItemStartTable = nullptr;
};

}  // namespace tc
