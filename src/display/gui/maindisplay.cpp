/*
 * Joins the main window's controls, the settings file and the preview around the hooks that the
 * view classes override. Loading turns the file into items that applySetting carries out one by
 * one, with window places collected in places_ and put on a screen at the end. The type filter has
 * no store of its own: the rows of the shown and hidden lists are its state. A selection passes
 * through selectionChanged to the commands, the captions and the preview, while changed records
 * come in through showChangedEntries.
 */
#include "display/gui/maindisplay.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "application/appstate.h"
#include "core/favourites.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/displayhost.h"
#include "display/gui/separatewindows.h"
#include "display/gui/viewitems.h"
#include "platform/gui/qtext.h"
#include "platform/gui/windowplace.h"
#include "platform/prompts.h"

namespace tc {

const char* const kSortPopupItems[8] = {
    "menuItemSortbyCompany", "menuItemSortbyName",      "menuItemSortbyAuthors",   "menuItemSortbyYear",
    "menuItemSortbyRating",  "menuItemSortbyDirectory", "menuItemSortbyTableType", "menuItemSortbyFileDate"};

const char* const kEditModePopupItems[14] = {"menuItemAddEntryBelowSelected",
                                             "menuItemAddEntryAboveSelected",
                                             "menuItemCopySelectedEntryAboveSelected",
                                             "menuItemDeleteEntry",
                                             "menuItemCopyEntryselectnewposition",
                                             "menuItemMoveCopiedEntryAboveSelected",
                                             "menuItemSetLatesttoY",
                                             "menuItemSetLatestToN",
                                             "menuItemMarkDDx",
                                             "menuItemMarkDDclear",
                                             "menuItemStartTable",
                                             "menuItemCopyCell",
                                             "menuItemPasteCell",
                                             "menuItemSelect"};

// preview_ is declared before typeNumber_ and therefore built first, so its layout comes from the
// argument; typeNumber_ has no value yet at that point.
TMainDisplay::TMainDisplay(AppState& state, DisplayHost& host, int typeNumber)
    : state(state),
      host(host),
      preview_(state, host, displayLayout(typeNumber)),
      typeNumber_(normalDisplayType(typeNumber)) {}

TMainDisplay::~TMainDisplay() {
    // Clears the pointer only while it still names this display, so a successor that has already
    // registered itself stays in place.
    if (state.typeLists == this) state.typeLists = nullptr;
}

void TMainDisplay::showChangedEntries(const std::vector<TableNode*>& entries, EntryFields fields) {
    if (entries.empty()) return;
    const std::unordered_set<const TableNode*> changed(entries.begin(), entries.end());
    showChangedRows(changed, fields);
    if (!(fields & EntryFavourite)) return;
    // The first entry's mark decides for the whole batch. The type is added only when neither list
    // has it, so a hidden "Favourite" stays hidden; removing a mark leaves the type where it is.
    if (entries.front()->info.favourite != 0) {
        const TypeListControls lists = host.typeLists();
        if (!listHolds(lists.shown, kFavouriteType) && !listHolds(lists.hidden, kFavouriteType))
            appendType(lists.shown, kFavouriteType);
    }
    // The captions describe the selected table, so a change to other tables leaves them alone.
    if (const TableNode* selected = selectedEntry(); selected && changed.contains(selected))
        setFavouriteCaptions(selected->info.favourite != 0);
}

void TMainDisplay::sortBy(int) {}

TableNode* TMainDisplay::entryAt(int) { return nullptr; }

void TMainDisplay::loadSettings() { readSettingsFile(); }

void TMainDisplay::saveSettings() { writeSettings(settingsFileName(), {}); }

std::string TMainDisplay::settingsFileName() const {
    return displaySettingsFile(state.programDir, state.configId, typeNumber_);
}

std::string TMainDisplay::entryKey(const TableNode* entry) {
    // No entry gives an empty key; the simple list's fill takes an empty lastSelectedTable to mean
    // that nothing is to be reselected.
    if (!entry) return std::string();
    return tableSelectionKey(entry->info.name, entry->info.version, entry->info.tabletype);
}

bool TMainDisplay::listHolds(const QListWidget* list, const std::string& type) {
    const QString text = qStringFromStored(type);
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TMainDisplay::appendType(QListWidget* list, const std::string& type) {
    list->addItem(new SortedListItem(qStringFromStored(type)));
    list->sortItems();
}

void TMainDisplay::addTableType(const std::string& type) {
    const TypeListControls lists = host.typeLists();
    if (listHolds(lists.shown, type)) return;
    if (listHolds(lists.hidden, type)) return;
    appendType(lists.shown, type);
}

std::vector<std::string> TMainDisplay::tableTypes() const {
    const TypeListControls lists = host.typeLists();
    std::vector<std::string> types;
    for (const QListWidget* list : {lists.shown, lists.hidden})
        for (int row = 0; row < list->count(); ++row)
            types.push_back(storedFromQString(list->item(row)->text()));
    return types;
}

void TMainDisplay::takeOverTableTypes(const std::vector<std::string>& types) {
    const TypeListControls lists = host.typeLists();
    // A type in both lists would still pass isEntryShown, which asks the shown list only, so its
    // row there goes. The loop runs from the bottom because takeItem moves the rows below up by
    // one; it also hands over the item, which must then be deleted.
    for (int row = lists.shown->count() - 1; row >= 0; --row)
        if (listHolds(lists.hidden, storedFromQString(lists.shown->item(row)->text())))
            delete lists.shown->takeItem(row);
    for (const std::string& type : types) addTableType(type);
}

// Types "?" and "-" pass whatever the lists say. Otherwise one reason is enough: an entry whose
// own type is hidden still appears when it is a favourite and "Favourite" is shown, and one whose
// type is shown appears even with "Favourite" hidden.
bool TMainDisplay::isEntryShown(const TableNode* entry) const {
    if (!entry) return false;
    const std::string& type = entry->info.tabletype;
    if (type == "?" || type == "-") return true;
    const QListWidget* shown = host.typeLists().shown;
    if (listHolds(shown, type)) return true;
    return entry->info.favourite != 0 && listHolds(shown, kFavouriteType);
}

void TMainDisplay::writeSettings(const std::string& fileName, DisplaySettingsValues values) {
    auto placeOf = [](const QWidget* window) {
        const QRect outer = outerPlace(window);
        return WindowPlace{outer.x(), outer.y(), outer.width(), outer.height()};
    };
    const TypeListControls lists = host.typeLists();
    values.mainWindow = placeOf(&host.mainWindow());
    // The button's caption serves as the record of the lists' state: toggleTableTypeLists sets
    // RSless on showing and RSmore on hiding, so both places must use the same messages.
    values.showTypeLists = lists.moreButton->text() == qStringFromUtf8(tr(msg::RSless));
    values.hiddenTypes.clear();
    for (int row = 0; row < lists.hidden->count(); ++row)
        values.hiddenTypes.push_back(storedFromQString(lists.hidden->item(row)->text()));
    // Asks the view for its selection, so the settings have to be written before the view is
    // emptied.
    values.lastSelectedTable = entryKey(selectedEntry());
    // The file takes the values its type uses.
    values.savedWidth = savedWidth;
    values.rightWidth = host.rightWidth();
    if (layout().preview == PreviewPolicy::SeparateWindows) {
        const PreviewControls preview = host.previewControls();
        if (preview.screenshotWindow) values.screenshotWindow = placeOf(preview.screenshotWindow);
        if (preview.rulesWindow) values.rulesWindow = placeOf(preview.rulesWindow);
    }
    writeDisplaySettings(fileName, typeNumber_, values);
}

void TMainDisplay::readSettingsFile() {
    std::optional<std::vector<SettingItem>> items = readDisplaySettings(settingsFileName(), typeNumber_);
    if (!items) {
        // Without usable settings the defaults depend on the screen's width; 1024 stands in when
        // Qt reports no primary screen.
        int screenWidth = 1024;
        if (QScreen* screen = QGuiApplication::primaryScreen()) screenWidth = screen->geometry().width();
        items = defaultDisplaySettings(typeNumber_, screenWidth);
    }
    // The places are taken once and then changed one value at a time; each change is
    // applied at once (the type lists look at the window's width), and at the end every
    // window is put where its title bar is on a screen.
    places_.clear();
    readingSettings_ = true;
    for (const SettingItem& item : *items) applySetting(item);
    readingSettings_ = false;
    for (const auto& [window, place] : places_)
        if (!placeHeld(window)) setOuterPlace(window, placeOnScreen(place));
    // changePlace prefers an entry here to the window's real place, so leftovers would undo moves
    // the user makes later.
    places_.clear();
}

// A held main window is not moved, but changePlace still records its values while the settings are
// read.
bool TMainDisplay::placeHeld(const QWidget* window) const {
    return window == &host.mainWindow() && host.mainWindowPlaceHeld();
}

void TMainDisplay::changePlace(QWidget* window, std::optional<int> left, std::optional<int> top,
                               std::optional<int> width, std::optional<int> height) {
    if (!window) return;
    auto known = places_.find(window);
    // While the settings are read, each value builds on the place recorded so far, not on what the
    // window system made of the last one.
    QRect place = known != places_.end() ? known->second : outerPlace(window);
    // The move calls keep the size: left 50 turns 300x200 at 10,20 into 300x200 at 50,20, where
    // setLeft would have cut the width to 260.
    if (left) place.moveLeft(*left);
    if (top) place.moveTop(*top);
    if (width) place.setWidth(*width);
    if (height) place.setHeight(*height);
    if (readingSettings_) places_[window] = place;
    if (!placeHeld(window)) setOuterPlace(window, place);
}

void TMainDisplay::applySetting(const SettingItem& item) {
    const int value = static_cast<int>(item.number);
    const std::nullopt_t same = std::nullopt;
    const PreviewControls preview = host.previewControls();
    QWidget* main = &host.mainWindow();
    QWidget* screenshot = preview.screenshotWindow;
    QWidget* rules = preview.rulesWindow;
    switch (item.key) {
        case SettingKey::Left:
            changePlace(main, value, same, same, same);
            break;
        case SettingKey::Top:
            changePlace(main, same, value, same, same);
            break;
        case SettingKey::Width:
            changePlace(main, same, same, value, same);
            break;
        case SettingKey::Height:
            changePlace(main, same, same, same, value);
            break;
        case SettingKey::ShowTT:
            // This is a toggle, so it shows the lists only if they are hidden at this point, as
            // the simple list's constructor leaves them. It can store a savedWidth, which a
            // TTWidth item read later replaces.
            if (item.number == 1) toggleTableTypeLists();
            break;
        case SettingKey::HiddenTypes: {
            QListWidget* hidden = host.typeLists().hidden;
            // The file's types replace the rows. A type that is also in the shown list stays there
            // until takeOverTableTypes removes it.
            hidden->clear();
            for (const std::string& type : item.lines)
                hidden->addItem(new SortedListItem(qStringFromStored(type)));
            hidden->sortItems();
            break;
        }
        case SettingKey::LastSelectedTable:
            lastSelectedTable = item.text;
            break;
        case SettingKey::TTWidth:
            savedWidth = value;
            break;
        case SettingKey::RightWidth:
            host.setRightWidth(value);
            break;
        case SettingKey::ScreenshotLeft:
            changePlace(screenshot, value, same, same, same);
            break;
        case SettingKey::ScreenshotTop:
            changePlace(screenshot, same, value, same, same);
            break;
        case SettingKey::ScreenshotWidth:
            changePlace(screenshot, same, same, value, same);
            break;
        case SettingKey::ScreenshotHeight:
            changePlace(screenshot, same, same, same, value);
            break;
        case SettingKey::RulesLeft:
            changePlace(rules, value, same, same, same);
            break;
        case SettingKey::RulesTop:
            changePlace(rules, same, value, same, same);
            break;
        case SettingKey::RulesWidth:
            changePlace(rules, same, same, value, same);
            break;
        case SettingKey::RulesHeight:
            changePlace(rules, same, same, same, value);
            break;
        default:
            break;  // the type's own values
    }
}

void TMainDisplay::toggleTableTypeLists() {
    // The list and tree types widen a narrow window to 392 pixels for the lists and return
    // it to savedWidth; the grid and compact types never change the width.
    const DisplayLayout shape = layout();
    const bool widen = shape.view != DisplayView::Grid && shape.preview != PreviewPolicy::Panel;
    const TypeListControls lists = host.typeLists();
    QWidget* main = &host.mainWindow();
    // isHidden reports the group's own setting, while isVisible would be false as long as the main
    // window is not shown, so the toggle also works before that.
    const bool nowVisible = lists.group->isHidden();
    lists.group->setVisible(nowVisible);
    if (nowVisible) {
        lists.bottomPanel->setFixedHeight(206);
        lists.moreButton->setText(qStringFromUtf8(tr(msg::RSless)));
        lists.toggleItem->setText(qStringFromUtf8(tr(msg::RShideTableType)));
        const int width = outerPlace(main).width();
        // A window 300 pixels wide stores 300 in savedWidth and grows to 392, and hiding the lists
        // brings back 300. At 392 or more, showing them changes neither the window nor savedWidth.
        if (widen && width < 392) {
            savedWidth = width;
            changePlace(main, std::nullopt, std::nullopt, 392, std::nullopt);
        }
    } else {
        lists.bottomPanel->setFixedHeight(28);
        lists.moreButton->setText(qStringFromUtf8(tr(msg::RSmore)));
        lists.toggleItem->setText(qStringFromUtf8(tr(msg::RSshowTableType)));
        if (widen) changePlace(main, std::nullopt, std::nullopt, savedWidth, std::nullopt);
    }
}

// A type with neither a preview nor commands to set leaves at once. With nothing to select, the
// commands are disabled and the preview stays as it is; a null previewEntry leaves the commands
// enabled but changes no caption and no preview.
void TMainDisplay::selectionChanged() {
    if (preview_.policy() == PreviewPolicy::None && !selectionSetsCommandsWithoutPreview()) return;
    if ((state.vpTables.empty() && state.fpTables.empty()) || nothingToSelect()) {
        setTableCommandsEnabled(false);
        return;
    }
    setTableCommandsEnabled(true);
    TableNode* entry = previewEntry();
    if (!entry) return;
    setFavouriteCaptions(entry->info.favourite != 0);
    preview_.selectionChanged(*entry);
}

// The simple list's fill ends by reselecting through this method, so a preview that throws a
// std::exception shows a message instead of breaking off the fill.
void TMainDisplay::selectionChangedAsByClick() {
    try {
        selectionChanged();
    } catch (const std::exception& failure) {
        prompts().error(failure.what());
    }
}

// The caption names what a click would do, not the present state: a favourite gets the text for
// removing it.
void TMainDisplay::setFavouriteCaptions(bool favourite) {
    const TableCommandControls commands = host.tableCommands();
    const QString caption = qStringFromUtf8(tr(favourite ? msg::RSdeleteFromFav : msg::RSaddToFav));
    commands.favouritesButton->setText(caption);
    commands.favouritesItem->setText(caption);
}

void TMainDisplay::toggleFavouriteOf(TableNode* entry) { state.collection.toggleFavourite(*entry); }

void TMainDisplay::setTableCommandsEnabled(bool enabled) {
    const TableCommandControls commands = host.tableCommands();
    commands.favouritesButton->setEnabled(enabled);
    commands.editButton->setEnabled(enabled);
    commands.favouritesItem->setEnabled(enabled);
    commands.editItem->setEnabled(enabled);
}

void TMainDisplay::hideSortAndEditModeItems() {
    for (const char* name : kSortPopupItems)
        if (QAction* item = host.popupItem(name)) item->setVisible(false);
    for (const char* name : kEditModePopupItems)
        if (QAction* item = host.popupItem(name)) item->setVisible(false);
}

void TMainDisplay::showItemsOfNormalMode() {
    for (const char* name :
         {"menuItemAddtoFavourites", "menuItemShowTableTypeLists", "menuItemGetTableInformation"})
        if (QAction* item = host.popupItem(name)) item->setVisible(true);
    const TableCommandControls commands = host.tableCommands();
    // The edit item follows the edit button's own hidden flag, which holds its value even while
    // the main window is not shown.
    commands.editItem->setVisible(!commands.editButton->isHidden());
}

}  // namespace tc
