/*
 * Builds the main window's controls and menus and turns their events into calls on the current
 * display, the application or the table launcher. The window owns the controls and one
 * exchangeable display, which fills and reads them; most handlers go through runOnDisplay, which
 * does nothing without a display and reports exceptions. The window also observes the collection,
 * dropping row pointers before the entries change and filling again afterwards, and listens to the
 * launcher to keep the status line. The views are built first, since the splitter and the left
 * panel come from there. The first showing starts the application's start-up sequence, and the
 * first closing runs its end.
 */
#include "mainwindow/gui/formmain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <random>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "display/gui/jpegimage.h"
#include "display/gui/maindisplay.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "display/gui/treedisplays.h"
#include "display/settings.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/playmessages.h"
#include "mainwindow/tablelauncher.h"
#include "platform/gui/mnemonics.h"
#include "platform/gui/openurl.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFormMain::TFormMain(AppState& state, Application& app, TableLauncher& launcher, QWidget* parent)
    : QMainWindow(parent),
      CollectionObserver(state.collection),
      LaunchListener(launcher),
      state_(state),
      app_(app),
      launcher_(launcher) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Tablecrate"));
    buildViews();
    buildPreviewPanel();
    buildMenus();
    // The order of adding fixes the indices: 0 is the table side, 1 the preview side.
    // setRightWidth and SplitterMoved rely on it.
    SplitterMain->addWidget(PanelLeft);
    SplitterMain->addWidget(PanelRight);
    // With these factors a wider or narrower window changes the table side, while the preview side
    // keeps its width as long as there is room.
    SplitterMain->setStretchFactor(0, 1);
    SplitterMain->setStretchFactor(1, 0);
    SplitterMain->setHandleWidth(10);
    SplitterMain->setChildrenCollapsible(false);
    // Handle 1 lies between the two panels and exists only once both have been added.
    Splitter = SplitterMain->handle(1);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setToolTip(QStringLiteral("Drag me to resize screenshot"));
    connect(SplitterMain, &QSplitter::splitterMoved, this, &TFormMain::SplitterMoved);
    setCentralWidget(SplitterMain);
    // The display types restore any window size, also below what the controls would like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(1, 1);
    resize(696, 520);
    setRightWidth(296);
    // A start while a simulator runs is asked first.
    launcher_.askBeforeSecondStart = [](const std::string& running, const std::string& starting) {
        const std::string text = formatText(tc::tr(msg::RSstillRunning), {running, starting});
        return prompts().message(PromptKind::Question, "", text, PromptButtons::YesNo) == PromptResult::Yes;
    };
    // F10 opens the first menu of the menu bar, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &TFormMain::openMenuBar);
}

// Removing the display through setDisplay also clears the type-list pointer in the shared state,
// which would otherwise still point at a destroyed display.
TFormMain::~TFormMain() {
    // The display refers to the controls; it goes first.
    setDisplay(nullptr);
}

// The grid, the list and the tree share one layout and are meant to be shown one at a time; the
// list is the one left visible here. Each view reports clicks and keys to a handler of this
// window, and the handler asks the display to act.
void TFormMain::buildViews() {
    SplitterMain = new QSplitter(Qt::Horizontal, this);
    SplitterMain->setObjectName(QStringLiteral("SplitterMain"));
    SplitterMain->setOpaqueResize(true);

    PanelLeft = new QWidget;
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setMinimumSize(1, 1);
    auto* left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->setSizeConstraint(QLayout::SetNoConstraint);

    StringGrid = new TStringGridGV(PanelLeft);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setColCount(8);
    StringGrid->setRowCount(2);
    StringGrid->setRowSelect(true);
    ListBox = new QListWidget(PanelLeft);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setUniformItemSizes(true);
    TreeView = new QTreeWidget(PanelLeft);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    for (QWidget* view : {static_cast<QWidget*>(StringGrid), static_cast<QWidget*>(ListBox),
                          static_cast<QWidget*>(TreeView)}) {
        view->setMinimumSize(1, 1);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For these scrolling views the position counts from the viewport, not from the frame, and
        // popupAt converts it accordingly.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { popupAt(view, position); });
        left->addWidget(view, 1);
    }
    TreeView->hide();
    StringGrid->hide();

    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    // A right press selects the row under the mouse for the popup menu: the selection
    // handler hears of it as of a click.
    ListBox->viewport()->installEventFilter(this);
    // The filter on the viewport sees the press before the list does, so the flag already
    // describes this press when itemPressed arrives. Left presses are left to itemClicked; without
    // the test they would run the handler twice.
    connect(ListBox, &QListWidget::itemPressed, this, [this] {
        if (listPressedByRightButton_) ListBoxClick();
    });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
    ListBox->installEventFilter(this);
    connect(StringGrid, &TStringGridGV::gridClick, this, &TFormMain::StringGridClick);
    connect(StringGrid, &TStringGridGV::gridDblClick, this, &TFormMain::StringGridDblClick);
    connect(StringGrid, &TStringGridGV::gridKeyDown, this, [this](QKeyEvent* event) {
        // These keys are accepted even in an edit mode, where StringGridKeyDown returns without
        // acting.
        if (event->key() == Qt::Key_Comma || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            StringGridKeyDown(event->key());
            event->accept();
        }
    });
    connect(StringGrid, &TStringGridGV::gridKeyPress, this, &TFormMain::StringGridKeyPress);
    // The selection, not the current item: a click makes the item current before it
    // selects it, and the display reads the selection.
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, [this] { TreeViewChange(); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { TreeViewDblClick(); });
    // Opening or closing a node makes it current, which in a single-selection tree also selects
    // it. TreeViewChange then runs if the selection moved, and TreeViewDblClick has to allow for
    // this when it collapses nodes.
    connect(TreeView, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { TreeView->setCurrentItem(item); });
    connect(TreeView, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { TreeView->setCurrentItem(item); });
    TreeView->installEventFilter(this);
    StringGrid->installEventFilter(this);

    PanelBottom = new QWidget(PanelLeft);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    // Of the 201 pixels the button row takes 28, which leaves 173 for the type lists. The panel is
    // added with stretch 0, so additional height goes to the table view above it.
    PanelBottom->setFixedHeight(201);
    auto* bottom = new QVBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->setSizeConstraint(QLayout::SetNoConstraint);
    left->addWidget(PanelBottom, 0);

    PanelMore = new QWidget(PanelBottom);
    PanelMore->setObjectName(QStringLiteral("PanelMore"));
    PanelMore->setFixedHeight(28);
    auto* more = new QHBoxLayout(PanelMore);
    more->setContentsMargins(2, 1, 2, 1);
    more->setSpacing(4);
    more->setSizeConstraint(QLayout::SetNoConstraint);
    ButtonMore = makeButton(PanelMore, "ButtonMore", "Less <<");
    ButtonFavourites = makeButton(PanelMore, "ButtonFavourites", "Add to Favourites");
    ButtonEdit = makeButton(PanelMore, "ButtonEdit", "Edit");
    ButtonSaveTablecrateDat = makeButton(PanelMore, "ButtonSaveTablecrateDat", "Save Data Base");
    ButtonSaveTablecrateDat->hide();
    ButtonEdit->hide();  // shown once an edit dialog is there
    for (QPushButton* button : {ButtonMore, ButtonFavourites, ButtonEdit, ButtonSaveTablecrateDat}) {
        button->setMinimumWidth(1);
        more->addWidget(button);
    }
    more->addStretch(1);
    bottom->addWidget(PanelMore);
    connect(ButtonMore, &QPushButton::clicked, this, &TFormMain::ButtonMoreClick);
    connect(ButtonFavourites, &QPushButton::clicked, this, &TFormMain::ButtonFavouritesClick);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFormMain::ButtonEditClick);

    GroupBoxTypes = new QGroupBox(QStringLiteral("Table Types"), PanelBottom);
    GroupBoxTypes->setObjectName(QStringLiteral("GroupBoxTypes"));
    GroupBoxTypes->setMinimumSize(1, 1);
    auto* types = new QGridLayout(GroupBoxTypes);
    types->setSizeConstraint(QLayout::SetNoConstraint);
    LabelShow = new QLabel(QStringLiteral("Show:"), GroupBoxTypes);
    LabelShow->setObjectName(QStringLiteral("LabelShow"));
    LabelHide = new QLabel(QStringLiteral("Hide:"), GroupBoxTypes);
    LabelHide->setObjectName(QStringLiteral("LabelHide"));
    ListBoxShow = new QListWidget(GroupBoxTypes);
    ListBoxShow->setObjectName(QStringLiteral("ListBoxShow"));
    ListBoxHide = new QListWidget(GroupBoxTypes);
    ListBoxHide->setObjectName(QStringLiteral("ListBoxHide"));
    // Several types can be marked at once; moveTypes moves all the marked ones in one go.
    for (QListWidget* list : {ListBoxShow, ListBoxHide}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(1, 1);
    }
    ButtonHide = makeButton(GroupBoxTypes, "ButtonHide", ">");
    ButtonShow = makeButton(GroupBoxTypes, "ButtonShow", "<");
    for (QPushButton* button : {ButtonHide, ButtonShow}) button->setFixedWidth(32);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(ButtonHide);
    arrows->addWidget(ButtonShow);
    arrows->addStretch(1);
    types->addWidget(LabelShow, 0, 0);
    types->addWidget(LabelHide, 0, 2);
    types->addWidget(ListBoxShow, 1, 0);
    types->addLayout(arrows, 1, 1);
    types->addWidget(ListBoxHide, 1, 2);
    bottom->addWidget(GroupBoxTypes, 1);
    connect(ButtonHide, &QPushButton::clicked, this, &TFormMain::ButtonHideClick);
    connect(ButtonShow, &QPushButton::clicked, this, &TFormMain::ButtonShowClick);
}

// The screenshot, the flyer, the rules picture and the rules text lie in the same grid cell, so
// showing one means hiding the others. The window starts with the screenshot; the display gets the
// controls through previewControls and switches between them.
void TFormMain::buildPreviewPanel() {
    PanelRight = new QWidget;
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->setMinimumSize(1, 1);
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    right->setSizeConstraint(QLayout::SetNoConstraint);

    GroupBoxShow = new QGroupBox(QStringLiteral("Show"), PanelRight);
    GroupBoxShow->setObjectName(QStringLiteral("GroupBoxShow"));
    GroupBoxShow->setMinimumSize(1, 1);
    auto* radios = new QHBoxLayout(GroupBoxShow);
    radios->setContentsMargins(6, 2, 6, 2);
    radios->setSizeConstraint(QLayout::SetNoConstraint);
    RadioButtonScreenshot = new QRadioButton(QStringLiteral("Screenshot"), GroupBoxShow);
    RadioButtonScreenshot->setObjectName(QStringLiteral("RadioButtonScreenshot"));
    RadioButtonRules = new QRadioButton(QStringLiteral("Rules"), GroupBoxShow);
    RadioButtonRules->setObjectName(QStringLiteral("RadioButtonRules"));
    RadioButtonFlyer = new QRadioButton(QStringLiteral("Flyer"), GroupBoxShow);
    RadioButtonFlyer->setObjectName(QStringLiteral("RadioButtonFlyer"));
    RadioButtonScreenshot->setChecked(true);
    for (QRadioButton* radio : {RadioButtonScreenshot, RadioButtonRules, RadioButtonFlyer}) {
        radio->setMinimumWidth(1);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    right->addWidget(GroupBoxShow);
    // The clicked signal comes from the user only, not from setChecked. Code that selects a button
    // itself must therefore call the handler too, as checkRadio does.
    connect(RadioButtonScreenshot, &QRadioButton::clicked, this, &TFormMain::RadioButtonScreenshotClick);
    connect(RadioButtonRules, &QRadioButton::clicked, this, &TFormMain::RadioButtonRulesClick);
    connect(RadioButtonFlyer, &QRadioButton::clicked, this, &TFormMain::RadioButtonFlyerClick);

    PanelPictures = new QWidget(PanelRight);
    PanelPictures->setObjectName(QStringLiteral("PanelPictures"));
    PanelPictures->setMinimumSize(1, 1);
    auto* pictures = new QGridLayout(PanelPictures);
    pictures->setContentsMargins(0, 0, 0, 0);
    pictures->setSizeConstraint(QLayout::SetNoConstraint);
    JPEGImageScreenshot = new TJPEGImage(PanelPictures);
    JPEGImageScreenshot->setObjectName(QStringLiteral("JPEGImageScreenshot"));
    JPEGImageFlyer = new TJPEGImage(PanelPictures);
    JPEGImageFlyer->setObjectName(QStringLiteral("JPEGImageFlyer"));
    JPEGImageRules = new TJPEGImage(PanelPictures);
    JPEGImageRules->setObjectName(QStringLiteral("JPEGImageRules"));
    RichEditRules = new QTextEdit(PanelPictures);
    RichEditRules->setObjectName(QStringLiteral("RichEditRules"));
    RichEditRules->setReadOnly(true);
    RichEditRules->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditRules->setMinimumSize(1, 1);
    for (QWidget* control :
         {static_cast<QWidget*>(JPEGImageScreenshot), static_cast<QWidget*>(JPEGImageFlyer),
          static_cast<QWidget*>(JPEGImageRules), static_cast<QWidget*>(RichEditRules)})
        pictures->addWidget(control, 0, 0);
    JPEGImageFlyer->hide();
    JPEGImageRules->hide();
    RichEditRules->hide();
    right->addWidget(PanelPictures, 1);
    connect(JPEGImageScreenshot, &TJPEGImage::clicked, this, &TFormMain::JPEGImageScreenshotClick);
    connect(JPEGImageFlyer, &TJPEGImage::clicked, this, &TFormMain::JPEGImageFlyerClick);
}

// The object names given here are more than labels: popupItem finds entries by them, and other
// windows' commands name them as insertion points. Renaming an item means changing those callers
// as well.
void TFormMain::buildMenus() {
    auto addMenu = [this](const char* name, const char* title) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Creates the action as a child of its menu, which is what lets popupItem find it with
    // findChild. The handlers take no argument, so the checked flag of the triggered signal is
    // dropped.
    auto addItem = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                          void (TFormMain::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto addSeparator = [](QMenu* menu, const char* name) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };

    menuSystem = addMenu("menuSystem", "System");
    menuItemConfiguration = addItem(menuSystem, "menuItemConfiguration", "Configuration...",
                                    QKeySequence("Ctrl+C"), &TFormMain::menuItemConfigurationClick);
    menuItemSwitchConfiguration =
        addItem(menuSystem, "menuItemSwitchConfiguration", "Switch Configuration", QKeySequence("Ctrl+S"),
                &TFormMain::menuItemSwitchConfigurationClick);
    // Enabled later through setSwitchConfigurationEnabled.
    menuItemSwitchConfiguration->setEnabled(false);
    SeparatorSystemMenu = addSeparator(menuSystem, "N1");
    menuItemExit =
        addItem(menuSystem, "menuItemExit", "Exit", QKeySequence("Ctrl+E"), &TFormMain::menuItemExitClick);

    // The nine display types, switched at once.
    menuView = addMenu("menuView", "View");
    // An action group is exclusive by default, so checking one type unchecks the one before it.
    auto* displayTypes = new QActionGroup(menuView);
    const struct {
        const char* name;
        const char* caption;
        int type;
    } viewItems[] = {{"menuItemViewSimpleList", "Simple List", kSimpleList},
                     {"menuItemViewCompactList", "Compact List", kCompactList},
                     {"menuItemViewListMultiWindow", "List Multi Window", kListMultiWindow},
                     {"menuItemViewSimpleGrid", "Simple Grid", kSimpleGrid},
                     {"menuItemViewCompactGrid", "Compact Grid", kCompactGrid},
                     {"menuItemViewGridMultiWindow", "Grid Multi Window", kGridMultiWindow},
                     {"menuItemViewSimpleTree", "Simple Tree", kSimpleTree},
                     {"menuItemViewCompactTree", "Compact Tree", kCompactTree},
                     {"menuItemViewTreeMultiWindow", "Tree Multi Window", kTreeMultiWindow}};
    for (const auto& view : viewItems) {
        // The separators come before the first grid and the first tree type, which gives three
        // groups of three.
        if (view.type == kSimpleGrid || view.type == kSimpleTree) menuView->addSeparator();
        QAction* item =
            addItem(menuView, view.name, view.caption, QKeySequence(), &TFormMain::menuItemViewClick);
        item->setCheckable(true);
        // All the types share one handler; the number stored here tells menuItemViewClick which of
        // them was chosen.
        item->setData(view.type);
        displayTypes->addAction(item);
    }

    menuAdmin = addMenu("menuAdmin", "Admin");
    // A menu in the menu bar is shown or hidden through its action; hiding the QMenu itself would
    // only close it.
    menuAdmin->menuAction()->setVisible(false);

    menuExtra = addMenu("menuExtra", "Extra");
    addSeparator(menuExtra, "N4");
    menuItemPlayRandomTable = addItem(menuExtra, "menuItemPlayRandomTable", "Play Random Table",
                                      QKeySequence("Ctrl+R"), &TFormMain::menuItemPlayRandomTableClick);
    SeparatorExtraMenu = addSeparator(menuExtra, "N3");
    menuItemStartVP = addItem(menuExtra, "menuItemStartVP", "Start Visual Pinball", QKeySequence("Ctrl+V"),
                              &TFormMain::menuItemStartVPClick);
    menuItemStartFuturePinball = addItem(menuExtra, "menuItemStartFuturePinball", "Start Future Pinball",
                                         QKeySequence("Ctrl+F"), &TFormMain::menuItemStartFuturePinballClick);
    // Both stay hidden until setStartItemsShown is told which simulators to offer.
    menuItemStartVP->setVisible(false);
    menuItemStartFuturePinball->setVisible(false);

    menuVPinMame = addMenu("menuVPinMame", "VPinMame");
    menuVPinMame->menuAction()->setVisible(false);

    menuHelp = addMenu("menuHelp", "Help");
    menuItemHelp =
        addItem(menuHelp, "menuItemHelp", "Help", QKeySequence("Ctrl+H"), &TFormMain::menuItemHelpClick);
    menuItemBasicTips = addItem(menuHelp, "menuItemBasicTips", "Basic Tips", QKeySequence("Ctrl+T"),
                                &TFormMain::menuItemBasicTipsClick);
    DirectWebLinks1 = addItem(menuHelp, "DirectWebLinks1", "Direct Web Links...", QKeySequence("Ctrl+W"),
                              &TFormMain::DirectWebLinks1Click);
    SeparatorHelpMenu = addSeparator(menuHelp, "N2");
    menuItemAbout =
        addItem(menuHelp, "menuItemAbout", "About", QKeySequence("Ctrl+A"), &TFormMain::menuItemAboutClick);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    const QKeySequence none;
    menuItemAddtoFavourites = addItem(PopupMenu, "menuItemAddtoFavourites", "Add to Favourites", none,
                                      &TFormMain::menuItemAddtoFavouritesClick);
    menuItemEdit =
        addItem(PopupMenu, "menuItemEdit", "Edit Table Information...", none, &TFormMain::menuItemEditClick);
    menuItemEdit->setVisible(false);  // shown once an edit dialog is there
    menuItemShowTableTypeLists = addItem(PopupMenu, "menuItemShowTableTypeLists", "Show Table Type Lists",
                                         none, &TFormMain::menuItemShowTableTypeListsClick);
    menuItemSortbyAuthors = addItem(PopupMenu, "menuItemSortbyAuthors", "Sort by Author(s)", none,
                                    &TFormMain::menuItemSortbyAuthorsClick);
    menuItemSortbyCompany = addItem(PopupMenu, "menuItemSortbyCompany", "Sort by Company", none,
                                    &TFormMain::menuItemSortbyCompanyClick);
    menuItemSortbyDirectory = addItem(PopupMenu, "menuItemSortbyDirectory", "Sort by Directory", none,
                                      &TFormMain::menuItemSortbyDirectoryClick);
    menuItemSortbyFileDate = addItem(PopupMenu, "menuItemSortbyFileDate", "Sort by File Date (Month)", none,
                                     &TFormMain::menuItemSortbyFileDateClick);
    menuItemSortbyName =
        addItem(PopupMenu, "menuItemSortbyName", "Sort by Name", none, &TFormMain::menuItemSortbyNameClick);
    menuItemSortbyRating = addItem(PopupMenu, "menuItemSortbyRating", "Sort by Rating", none,
                                   &TFormMain::menuItemSortbyRatingClick);
    menuItemSortbyTableType = addItem(PopupMenu, "menuItemSortbyTableType", "Sort by Table Type", none,
                                      &TFormMain::menuItemSortbyTableTypeClick);
    menuItemSortbyYear =
        addItem(PopupMenu, "menuItemSortbyYear", "Sort by Year", none, &TFormMain::menuItemSortbyYearClick);
    menuItemStartTable =
        addItem(PopupMenu, "menuItemStartTable", "Start Table", none, &TFormMain::menuItemStartTableClick);
    // A hidden action stays in the menu's list, so insertPopupItem can still place other items
    // before it.
    menuItemStartTable->setVisible(false);
    // Every menu and item, also those the other windows' commands add later, gets a letter.
    keepMnemonics(menuBar());
    keepMnemonics(PopupMenu);
}

// Takes the first entry that is visible, enabled and has a menu, so a menu hidden for this
// configuration is passed over. Making it the active action opens it.
void TFormMain::openMenuBar() {
    for (QAction* menu : menuBar()->actions())
        if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
            menuBar()->setActiveAction(menu);
            return;
        }
}

// Returns null when no item has this name. Only children of the popup menu are found, so an item
// added from elsewhere must have the menu as its parent.
QAction* TFormMain::popupItem(const char* name) const {
    return PopupMenu->findChild<QAction*>(QString::fromLatin1(name));
}

// Each item goes directly before the separator, so several items end up in the order of the calls.
void TFormMain::insertSystemMenuItem(QAction* item) { menuSystem->insertAction(SeparatorSystemMenu, item); }

// If the named item is unknown or not in the menu, the new one is appended, so a wrong name shows
// only as a wrong position.
void TFormMain::insertPopupItem(QAction* item, const char* beforeName) {
    QAction* before = popupItem(beforeName);
    if (before && PopupMenu->actions().contains(before))
        PopupMenu->insertAction(before, item);
    else
        PopupMenu->addAction(item);
}

void TFormMain::setAdminMenuShown(bool shown) { menuAdmin->menuAction()->setVisible(shown); }

void TFormMain::setVPinMameMenuShown(bool shown) { menuVPinMame->menuAction()->setVisible(shown); }

bool TFormMain::vpinMameMenuShown() const { return menuVPinMame->menuAction()->isVisible(); }

void TFormMain::setStartItemsShown(bool visualPinball, bool futurePinball) {
    menuItemStartVP->setVisible(visualPinball);
    menuItemStartFuturePinball->setVisible(futurePinball);
}

void TFormMain::clearViewSelections() {
    ListBox->clearSelection();
    TreeView->clearSelection();
    StringGrid->clearSelection();
}

// Without a colour, each view takes back the text colour the application has for its class, which
// undoes a colour set by an earlier call. The rules text follows the same font and colour as the
// table views.
void TFormMain::setViewFont(const QFont& font, std::optional<QColor> textColour) {
    QWidget* views[] = {StringGrid, TreeView, ListBox, RichEditRules};
    for (QWidget* view : views) {
        view->setFont(font);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text,
                         textColour ? *textColour : QApplication::palette(view).color(QPalette::Text));
        view->setPalette(palette);
    }
}

void TFormMain::popupAt(QWidget* view, const QPoint& position) {
    QWidget* area = view;
    // The popup position is relative to the viewport; mapping it from the outer widget would shift
    // the menu by the frame and any header.
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(view)) area = scroll->viewport();
    PopupMenu->popup(area->mapToGlobal(position));
}

void TFormMain::popupAtCurrentRow(QWidget* view) {
    // At the row the commands act on, inside the visible part of the view.
    QRect row;
    // The row stays an invalid rectangle when the view has no current item, and the menu then
    // opens at the top left corner of the view.
    if (view == ListBox && ListBox->currentItem())
        row = ListBox->visualItemRect(ListBox->currentItem());
    else if (view == TreeView && TreeView->currentItem())
        row = TreeView->visualItemRect(TreeView->currentItem());
    else if (view == StringGrid && StringGrid->currentIndex().isValid())
        row = StringGrid->visualRect(StringGrid->currentIndex());
    // The cast holds because the callers pass the list, the tree or the grid, which all scroll.
    auto* area = static_cast<QAbstractScrollArea*>(view)->viewport();
    const QRect shown = area->rect();
    QPoint position = row.isValid() ? QPoint(row.left() + 8, row.bottom()) : shown.topLeft();
    // The current row may be scrolled out of sight, so the point is pulled back to the visible
    // edge. The inner max keeps the bounds in order for clamp: a viewport of width 0 has left 0
    // and right -1, and both bounds become 0.
    position.setX(std::clamp(position.x(), shown.left(), std::max(shown.left(), shown.right())));
    position.setY(std::clamp(position.y(), shown.top(), std::max(shown.top(), shown.bottom())));
    popupAt(view, position);
}

// Asks isHidden and not isVisible: a view inside a window that is not on the screen yet counts as
// not hidden, so the focus can be set before the first showing.
void TFormMain::focusTableView() {
    for (QWidget* view :
         {static_cast<QWidget*>(StringGrid), static_cast<QWidget*>(ListBox), static_cast<QWidget*>(TreeView)})
        if (!view->isHidden()) {
            view->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// The rows hold pointers to collection entries. All three views are emptied, including the hidden
// ones, and then the display forgets the entries it keeps itself, so that nothing refers to an
// entry that may go away.
void TFormMain::dropShownEntries() {
    ListBox->clear();
    TreeView->clear();
    StringGrid->clearObjects();  // the view told once, not once per cell
    if (display_) display_->dropEntries();
}

void TFormMain::collectionAboutToChange() {
    // A filling still waiting is cancelled; it would otherwise run while the collection is being
    // changed. collectionChanged fills the display afterwards.
    if (refillTimer_) refillTimer_->stop();
    dropShownEntries();
}

namespace {

// Results of the background CRCs that come within this time are shown with one filling.
constexpr int kRefillDelayMs = 500;

}  // namespace

// Chooses between two ways to follow a change. Without the identification flag, the display
// updates the given rows at once. With it, alone or among other flags, the whole display is filled
// again after a short delay and the entry list is not used.
void TFormMain::entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) {
    if (!(fields & EntryIdentification)) {
        // A rating, a favourite, an edit: the rows of these entries change in place.
        if (display_) display_->showChangedEntries(entries, fields);
        return;
    }
    // Identified again (the background CRCs): the display is filled again once the results
    // that come together have come.
    if (!refillTimer_) {
        // Made on first need and kept; as a child of the window it is deleted with it.
        refillTimer_ = new QTimer(this);
        refillTimer_->setSingleShot(true);
        refillTimer_->setInterval(kRefillDelayMs);
        connect(refillTimer_, &QTimer::timeout, this, [this] {
            // Checked when the timer fires, not when it is started: within the delay the display
            // may have been removed or an edit mode begun, and a filling would then disturb the
            // edit grid.
            if (!display_ || state_.editModeOn) return;
            // The selected table stays selected.
            if (TableNode* selected = display_->selectedEntry())
                display_->lastSelectedTable = TMainDisplay::entryKey(selected);
            display_->fillDisplay();
        });
    }
    // A running timer is not restarted, so a steady stream of results cannot put the filling off
    // for ever. Results at 0, 200 and 450 ms are shown together at 500 ms; one at 600 ms starts a
    // new wait that ends at 1100 ms.
    if (!refillTimer_->isActive()) refillTimer_->start();
}

void TFormMain::collectionChanged() {
    if (display_) display_->fillDisplay();
    focusTableView();
}

// Takes ownership of the new display and destroys the old one; null removes the display. The
// display and the pointer in the shared state change together here, so a display must not be
// replaced in any other way.
void TFormMain::setDisplay(std::unique_ptr<TMainDisplay> display) {
    // Cleared before the old display is destroyed, so its destructor cannot be reached through the
    // shared state.
    if (display_ && state_.typeLists == display_.get()) state_.typeLists = nullptr;
    // Reset separately from the assignment, so display_ is null while the old display is being
    // destroyed. A handler that runs in the meantime finds no display instead of the new one.
    display_.reset();
    display_ = std::move(display);
    state_.typeLists = display_.get();
    // The View menu shows the configured type; it switches nothing in an edit mode.
    menuView->setEnabled(display_ && !state_.editModeOn);
    // In an edit mode the display's own type is not what the user configured, so the type comes
    // from the state. Checking an item here does not emit triggered, so no switch is started.
    const int shown = !display_ ? -1 : state_.editModeOn ? state_.displayType : display_->typeNumber();
    for (QAction* item : menuView->actions())
        if (item->isCheckable()) item->setChecked(item->data().toInt() == shown);
    // A new display shows its own view: the keys go to it, not to a button that took the
    // focus from the view hidden.
    if (display_) focusTableView();
}

// An empty handler hides both the button and the popup item again.
void TFormMain::setEditHandler(std::function<void(TableNode*)> handler) {
    editHandler_ = std::move(handler);
    ButtonEdit->setVisible(static_cast<bool>(editHandler_));
    menuItemEdit->setVisible(static_cast<bool>(editHandler_));
}

int TFormMain::rightWidth() const { return rightWidth_; }

// Keeps the wanted width and divides the splitter accordingly. For a splitter 696 wide, a width of
// 296 and a handle of 10, the table side gets 390. The lower limits keep the sizes from going
// negative in a window narrower than the preview.
void TFormMain::setRightWidth(int width) {
    rightWidth_ = width;
    const int total = SplitterMain->width() > 0 ? SplitterMain->width() : this->width();
    // The sizes are given in the order of the panels, with the table side first. Qt does not emit
    // splitterMoved for this call, so rightWidth_ keeps the value asked for.
    SplitterMain->setSizes({std::max(1, total - width - SplitterMain->handleWidth()), std::max(0, width)});
}

// Does what a click does: checks the button and runs its handler, since setChecked alone emits no
// clicked signal. A button that is none of the three is only checked.
void TFormMain::checkRadio(QRadioButton* button) {
    button->setChecked(true);
    if (button == RadioButtonScreenshot)
        RadioButtonScreenshotClick();
    else if (button == RadioButtonRules)
        RadioButtonRulesClick();
    else if (button == RadioButtonFlyer)
        RadioButtonFlyerClick();
}

void TFormMain::bringToFront() {
    raise();
    activateWindow();
}

// The count replaces the first %s of the translated text; a text without that mark gets it at the
// end. With 12 tables, "%s tables" becomes "12 tables" and "Tables: " becomes "Tables: 12".
void TFormMain::showTableCount(int count) {
    QString caption = qStringFromUtf8(tc::tr(msg::RStablesShown));
    const int at = caption.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        caption.replace(at, 2, QString::number(count));
    else
        caption += QString::number(count);
    setWindowTitle(caption);
}

// Runs an action from an event handler and shows a standard exception as an error message, because
// exceptions must not pass through Qt's event loop. What the action did before it failed stays
// done, and the caller carries on afterwards.
void TFormMain::reportFailures(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        prompts().message(PromptKind::Error, "", failure.what(), PromptButtons::Ok);
    }
}

// ---- MainHost ----------------------------------------------------------------------

void TFormMain::applyConfiguration() { app_.applyConfiguration(); }

void TFormMain::saveDisplaySettings() {
    if (display_) display_->saveSettings();
}

void TFormMain::setSwitchConfigurationEnabled(bool enabled) {
    menuItemSwitchConfiguration->setEnabled(enabled);
}

void TFormMain::quitProgram() { app_.quitProgram(); }

ProgressSink& TFormMain::progress() { return app_.progressSink(); }

// ---- DisplayHost -------------------------------------------------------------------

DisplayViews TFormMain::views() const { return {ListBox, TreeView, StringGrid}; }

// This and the neighbouring functions lend the display pointers to controls that the window keeps
// owning. The display may use them only while the window lives, which is why the destructor
// removes it first.
TypeListControls TFormMain::typeLists() const {
    return {PanelBottom, GroupBoxTypes, ListBoxShow, ListBoxHide, ButtonMore, menuItemShowTableTypeLists};
}

TableCommandControls TFormMain::tableCommands() const {
    return {ButtonFavourites, ButtonEdit, menuItemAddtoFavourites, menuItemEdit};
}

PreviewControls TFormMain::previewControls() const {
    // Filled by position, so the order here has to follow the declaration of PreviewControls; two
    // controls of the same type could be swapped unnoticed.
    return {PanelRight,       Splitter,         PanelPictures,       RadioButtonScreenshot,
            RadioButtonRules, RadioButtonFlyer, JPEGImageScreenshot, JPEGImageFlyer,
            JPEGImageRules,   RichEditRules,    formScreenshot,      formRules};
}

// ---- window events -----------------------------------------------------------------

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window gets a show event again after being hidden, but the start-up sequence belongs to
    // the first one only.
    if (firstShown_) return;
    firstShown_ = true;
    // The window is painted first; the start-up sequence follows at once.
    QTimer::singleShot(0, this, [this] { app_.FormShow(); });
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // A second close event must not save and shut down again, so the flag is set before the call
    // and also covers a close that arrives from within it.
    if (!closing_) {
        closing_ = true;
        app_.FormClose();
    }
    event->accept();
}

// Sees the events of the three views, and of the list's viewport, before they do. Returning true
// keeps an event from the view; what is only observed, such as a mouse press, goes on to the view.
bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ListBox || watched == TreeView || watched == StringGrid) && opensPopupMenu(event)) {
        popupAtCurrentRow(static_cast<QWidget*>(watched));
        return true;
    }
    if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonPress)
        listPressedByRightButton_ = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (event->type() == QEvent::KeyPress && (watched == ListBox || watched == TreeView)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Kept from the view, which would otherwise use them for its own activation or letter
        // search. The comma steps through the previews; Return and Enter start the table.
        if (code == Qt::Key_Comma || code == Qt::Key_Return || code == Qt::Key_Enter) {
            if (watched == ListBox)
                ListBoxKeyDown(code);
            else
                TreeViewKeyDown(code);
            return true;
        }
        if (watched == ListBox) {
            // A keyboard move of the selection counts as a click, as the mouse does.
            const int before = ListBox->currentRow();
            // The filter runs before the list has handled the key, so the comparison waits for the
            // next turn of the event loop. With row 3 current, Down gives 3 before and 4 after,
            // and counts as a click; a key that leaves the row alone does nothing.
            QTimer::singleShot(0, this, [this, before] {
                if (ListBox->currentRow() != before) ListBoxClick();
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- views -------------------------------------------------------------------------

TableNode* TFormMain::selectedListEntry() const {
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    // The list allows one selected row, so the first is the selection; null means that nothing is
    // selected.
    return selected.isEmpty() ? nullptr : itemEntry(selected.first());
}

// The common way from a handler to the display: calls the given member function if there is a
// display and reports what it throws. New handlers should use it, so that they also work between
// two displays.
void TFormMain::runOnDisplay(void (TMainDisplay::*operation)()) {
    reportFailures([this, operation] {
        if (display_) (display_.get()->*operation)();
    });
}

void TFormMain::ListBoxClick() { runOnDisplay(&TMainDisplay::selectionChanged); }

void TFormMain::ListBoxDblClick() { launchEntry(selectedListEntry()); }

void TFormMain::ListBoxKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ListBoxDblClick();
    } else if (key == Qt::Key_Comma) {
        runOnDisplay(&TMainDisplay::cyclePreview);
    }
}

void TFormMain::StringGridClick() {
    runOnDisplay(&TMainDisplay::selectionChanged);
    // Comes after the display has reacted, so this window ends up in front of others that the
    // reaction may have raised.
    bringToFront();
}

void TFormMain::StringGridDblClick() {
    if (state_.editModeOn) return;
    const int row = StringGrid->selectedRow();
    // Row 0 is the header and a missing selection is below 1 as well; neither has a table to
    // start.
    if (row < 1) return;
    // The entry is attached to the first column's cell, whichever column was clicked.
    launchEntry(static_cast<const TableNode*>(StringGrid->object(0, row)));
}

void TFormMain::StringGridKeyDown(int key) {
    if (state_.editModeOn) return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StringGridDblClick();
    } else if (key == Qt::Key_Comma) {
        runOnDisplay(&TMainDisplay::cyclePreview);
    }
}

// Jumps to the first row whose cell in the sorted column begins with the typed letter. The search
// starts at row 1 each time, so typing the same letter again finds the same row. Without a sorted
// column nothing happens.
void TFormMain::StringGridKeyPress(QChar character) {
    if (state_.editModeOn) return;
    // Only a to z are folded to capitals; other letters must match in their case.
    auto upper = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c; };
    const QChar typed = upper(character);
    const int column = StringGrid->sortColumn();
    if (column < 0) return;
    for (int row = 1; row < StringGrid->rowCount(); ++row) {
        const std::string& cell = StringGrid->cell(column, row);
        if (cell.empty()) continue;
        const QString text = qStringFromStored(cell);
        if (text.isEmpty() || upper(text.at(0)) != typed) continue;
        // The top row stops where the last page begins. With 100 rows, 20 of them visible, a match
        // in row 95 gives top row 80, and the match is still on the page.
        StringGrid->setTopRow(std::min(row, StringGrid->rowCount() - StringGrid->visibleRowCount()));
        StringGrid->selectRow(row);
        StringGridClick();
        return;
    }
}

QTreeWidgetItem* TFormMain::selectedTreeNode() const {
    const QList<QTreeWidgetItem*> selected = TreeView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TFormMain::TreeViewChange() {
    // Not each node is of interest to the display: one that treeItemHasChildren turns down changes
    // the selection without the display being told.
    if (!treeItemHasChildren(selectedTreeNode())) return;
    runOnDisplay(&TMainDisplay::selectionChanged);
}

void TFormMain::TreeViewDblClick() {
    QTreeWidgetItem* item = selectedTreeNode();
    // Item and entry are read before anything is collapsed, because each collapsed node becomes
    // the current one and moves the selection.
    TableNode* entry = treeItemEntry(item);
    if (!entry) return;
    // Closes the node and everything under it, using a list of nodes still to visit in place of
    // recursion. The table is launched after the tree has settled.
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        node->setExpanded(false);
        for (int child = 0; child < node->childCount(); ++child) pending.push_back(node->child(child));
    }
    launchEntry(entry);
}

void TFormMain::TreeViewKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        TreeViewDblClick();
    } else if (key == Qt::Key_Comma) {
        runOnDisplay(&TMainDisplay::cyclePreview);
    }
}

void TFormMain::moveTypes(QListWidget* from, QListWidget* to) {
    // Goes from the bottom up because taking a row moves the later ones up. With rows 1 and 3
    // marked, taking 3 first leaves 1 in its place; the other way round, row 3 would have become
    // row 2.
    for (int row = from->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = from->item(row);
        if (!item->isSelected()) continue;
        // A new item is made so that the target list sorts by the rules of SortedListItem. The old
        // one belongs to nobody after takeItem and has to be deleted here.
        to->addItem(new SortedListItem(item->text()));
        delete from->takeItem(row);
    }
    to->sortItems();
    runOnDisplay(&TMainDisplay::fillDisplay);
}

void TFormMain::ButtonHideClick() { moveTypes(ListBoxShow, ListBoxHide); }

void TFormMain::ButtonShowClick() { moveTypes(ListBoxHide, ListBoxShow); }

void TFormMain::ButtonMoreClick() {
    if (display_) display_->toggleTableTypeLists();
}

void TFormMain::ButtonFavouritesClick() { runOnDisplay(&TMainDisplay::toggleFavourite); }

// Finds the entry in the way that suits the display type and hands it to the edit handler. Without
// a selection the user is asked to choose a table first; a selection that has no entry does
// nothing.
void TFormMain::ButtonEditClick() {
    if (!editHandler_ || !display_) return;
    const int type = display_->typeNumber();
    TableNode* entry = nullptr;
    auto warn = [] {
        prompts().message(PromptKind::Warning, "", tc::tr(msg::RSselectTableFirst), PromptButtons::Ok);
    };
    if (isGridDisplay(type)) {
        // An empty first cell below the header means that the grid shows no table, so a request to
        // select one would be of no use.
        if (StringGrid->cell(0, 1).empty()) return;
        const int row = StringGrid->selectedRow();
        if (row < 1) return warn();
        entry = static_cast<TableNode*>(StringGrid->object(0, row));
    } else if (isTreeDisplay(type)) {
        // A node may be selected without belonging to a table. There is no warning then, and the
        // null check at the end stops it.
        if (!selectedTreeNode()) return warn();
        entry = display_->selectedEntry();
    } else {
        if (ListBox->selectedItems().isEmpty()) return warn();
        entry = selectedListEntry();
    }
    if (entry) editHandler_(entry);
}

void TFormMain::RadioButtonScreenshotClick() { runOnDisplay(&TMainDisplay::showScreenshot); }

void TFormMain::RadioButtonRulesClick() { runOnDisplay(&TMainDisplay::showRules); }

void TFormMain::RadioButtonFlyerClick() { runOnDisplay(&TMainDisplay::showFlyer); }

void TFormMain::JPEGImageScreenshotClick() { runOnDisplay(&TMainDisplay::screenshotClicked); }

void TFormMain::JPEGImageFlyerClick() { runOnDisplay(&TMainDisplay::flyerClicked); }

void TFormMain::SplitterMoved() {
    const QList<int> sizes = SplitterMain->sizes();
    // The width of a hidden preview is not recorded; its size of 0 would replace the width to be
    // restored when it is shown again.
    if (sizes.size() > 1 && !PanelRight->isHidden()) rightWidth_ = sizes[1];
    StringGrid->viewport()->update();
}

// ---- launching ---------------------------------------------------------------------

void TFormMain::launchEntry(const TableNode* entry) {
    // Null is allowed, so callers can pass on a missing selection unchecked. The stored name is
    // converted for display; the path goes through unchanged.
    if (entry) launcher_.launchTable(entry->info.filepath, displayText(entry->info.name));
}

namespace {

QString runningText(const LaunchedRun& run) {
    return qStringFromUtf8(formatText(tc::tr(run.isTable() ? msg::RSplaying : msg::RSrunning), {run.name}));
}

}  // namespace

void TFormMain::runStarted(const LaunchedRun& run) { showPlayingStatus(runningText(run)); }

// A simulator that is not set, missing or fails to start is named in a message.
void TFormMain::launchFailed(const std::string& reason) { prompts().error(reason); }

void TFormMain::runFinished(const FinishedRun& finished) {
    // The status line goes back to the one started last that still runs.
    const LaunchedRun* running = launcher_.latestRunning();
    // With two programs running, the end of the later one brings back the text of the earlier.
    // Only when nothing runs any more does the line say that the finished one has ended.
    showPlayingStatus(running ? runningText(*running)
                              : qStringFromUtf8(formatText(tc::tr(msg::RSplayEnded), {finished.run.name})));
    // Shown after the status line is up to date, since the message may wait for the user.
    if (!finished.quickFailure.empty()) prompts().error(finished.quickFailure);
}

void TFormMain::showPlayingStatus(const QString& text) {
    // Made at the first start of a program; statusBar() creates the bar on demand, so the window
    // has none from here until then.
    if (!LabelPlaying) {
        LabelPlaying = new QLabel(this);
        LabelPlaying->setObjectName(QStringLiteral("LabelPlaying"));
        statusBar()->addWidget(LabelPlaying, 1);
    }
    LabelPlaying->setText(text);
}

void TFormMain::menuItemStartVPClick() { launcher_.startSimulator("Visual Pinball", state_.config.vpPath); }

void TFormMain::menuItemStartFuturePinballClick() {
    launcher_.startSimulator("Future Pinball", state_.config.fpPath);
}

// Picks at random from what the current view shows, not from the whole collection, so hidden table
// types are left out. The chosen row is then selected and started through the same handlers as a
// user's click and double click.
void TFormMain::menuItemPlayRandomTableClick() {
    if (!display_) return;
    // Seeded anew at each call from two clocks, so no generator has to be kept between calls.
    std::mt19937 random(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                               std::chrono::system_clock::now().time_since_epoch().count()));
    const int type = display_->typeNumber();
    if (isGridDisplay(type)) {
        if (StringGrid->rowCount() < 2) return;
        // Row 0 is the header: with 10 rows the draw is from 1 to 9, and the check above makes
        // sure that there is at least one.
        std::uniform_int_distribution<int> pick(1, StringGrid->rowCount() - 1);
        const int row = pick(random);
        StringGrid->selectRow(row);
        StringGrid->setTopRow(row);
        StringGridClick();
        StringGridDblClick();
    } else if (isTreeDisplay(type)) {
        // Every node is a candidate, also the information lines of a table not opened yet
        // (a line: the node and the line's place under it; the node itself: -1).
        auto* tree = dynamic_cast<TMainDisplaySimpleTree*>(display_.get());
        std::vector<std::pair<QTreeWidgetItem*, int>> nodes;
        std::vector<QTreeWidgetItem*> pending;
        for (int top = 0; top < TreeView->topLevelItemCount(); ++top)
            pending.push_back(TreeView->topLevelItem(top));
        while (!pending.empty()) {
            QTreeWidgetItem* node = pending.back();
            pending.pop_back();
            nodes.emplace_back(node, -1);
            const TableNode* entry = treeItemEntry(node);
            if (tree && entry && node->childCount() == 0) {
                const int lines = static_cast<int>(tree->informationLines(entry->info).size());
                for (int line = 0; line < lines; ++line) nodes.emplace_back(node, line);
            }
            for (int child = 0; child < node->childCount(); ++child) pending.push_back(node->child(child));
        }
        if (nodes.empty()) return;
        std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
        auto [picked, line] = nodes[pick(random)];
        // A line number of 0 or more was recorded only when tree was set, so the pointer can be
        // used here. The lines have to be made into nodes before one of them can be selected.
        if (line >= 0) {
            tree->addInformationLines(picked);
            picked = picked->child(std::min(line, picked->childCount() - 1));
        }
        {
            const QSignalBlocker once(TreeView);  // the change handler runs once, below
            TreeView->setCurrentItem(picked);
        }
        TreeViewChange();
        TreeViewDblClick();
    } else {
        if (ListBox->count() == 0) return;
        std::uniform_int_distribution<int> pick(0, ListBox->count() - 1);
        // Setting the current row emits no itemClicked, so the two handlers are called directly,
        // first the selection and then the start.
        ListBox->setCurrentRow(pick(random));
        ListBoxClick();
        ListBoxDblClick();
    }
}

// ---- menu commands -----------------------------------------------------------------

void TFormMain::menuItemConfigurationClick() {
    // Saved before the dialog opens, because confirming it replaces the display. A failure to save
    // is reported, and the dialog opens all the same.
    reportFailures([this] { saveDisplaySettings(); });
    app_.showConfigurationDialog();
}

void TFormMain::menuItemSwitchConfigurationClick() {
    // The settings belong to the configuration still active, so they are saved before startUp lets
    // another one be chosen and loaded.
    reportFailures([this] { saveDisplaySettings(); });
    app_.startUp();
}

// Goes through closeEvent, so leaving by the menu runs the same closing steps as the window's
// close button.
void TFormMain::menuItemExitClick() { close(); }

void TFormMain::menuItemViewClick() {
    // The sender is known only while a signal is being handled; called directly, this function
    // does nothing.
    if (auto* item = qobject_cast<QAction*>(sender())) app_.switchDisplayType(item->data().toInt());
}

void TFormMain::menuItemHelpClick() { openHelp(state_.helpFile, "introduction"); }

void TFormMain::menuItemBasicTipsClick() { app_.showBasicTips(); }

void TFormMain::DirectWebLinks1Click() { app_.showLinks(); }

void TFormMain::menuItemAboutClick() { app_.showAbout(); }

void TFormMain::menuItemAddtoFavouritesClick() { ButtonFavouritesClick(); }

void TFormMain::menuItemEditClick() { ButtonEditClick(); }

void TFormMain::menuItemShowTableTypeListsClick() { ButtonMoreClick(); }

// The number is passed to the display unchanged, so the numbers in the handlers below must agree
// with those TMainDisplay::sortBy expects. They do not follow the order of the popup menu: the
// entry for the name comes fifth there but passes 1.
void TFormMain::sortBy(int kind) {
    reportFailures([this, kind] {
        if (display_) display_->sortBy(kind);
    });
}

void TFormMain::menuItemSortbyNameClick() { sortBy(1); }
void TFormMain::menuItemSortbyAuthorsClick() { sortBy(2); }
void TFormMain::menuItemSortbyCompanyClick() { sortBy(3); }
void TFormMain::menuItemSortbyDirectoryClick() { sortBy(4); }
void TFormMain::menuItemSortbyTableTypeClick() { sortBy(5); }
void TFormMain::menuItemSortbyYearClick() { sortBy(6); }
void TFormMain::menuItemSortbyFileDateClick() { sortBy(7); }
void TFormMain::menuItemSortbyRatingClick() { sortBy(8); }

void TFormMain::menuItemStartTableClick() {
    // Asks the display for the selected table, so it needs no distinction between list, grid and
    // tree.
    if (display_) launchEntry(display_->selectedEntry());
}

}  // namespace tc
