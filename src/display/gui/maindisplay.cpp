#include "display/gui/maindisplay.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>

#include "core/appstate.h"
#include "core/favourites.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtext.h"
#include "platform/gui/windowplace.h"

namespace tc {

const char* const kSortPopupItems[8] = {
    "menuItemSortbyCompany",   "menuItemSortbyName",      "menuItemSortbyAuthors",   "menuItemSortbyYear",
    "menuItemSortbyRating",    "menuItemSortbyDirectory", "menuItemSortbyTableType", "menuItemSortbyFileDate"};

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

TMainDisplay::TMainDisplay(AppState& state, TFormMain& form, int typeNumber)
    : state(state), form(form), typeNumber_(normalDisplayType(typeNumber)) {}

TMainDisplay::~TMainDisplay() {
    if (state.typeLists == this) state.typeLists = nullptr;
}

void TMainDisplay::updateRating(const std::string&, const std::string&, int) {}

void TMainDisplay::sortBy(int) {}

TableNode* TMainDisplay::entryAt(int) { return nullptr; }

std::string TMainDisplay::settingsFileName() const {
    return displaySettingsFile(state.programDir, state.configId, typeNumber_);
}

std::string TMainDisplay::entryKey(const TableNode* entry) {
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
    if (listHolds(form.ListBoxShow, type)) return;
    if (listHolds(form.ListBoxHide, type)) return;
    appendType(form.ListBoxShow, type);
}

bool TMainDisplay::isEntryShown(const TableNode* entry) const {
    if (!entry) return false;
    const std::string& type = entry->info.tabletype;
    if (type == "?" || type == "-") return true;
    if (listHolds(form.ListBoxShow, type)) return true;
    return entry->info.favourite != 0 && listHolds(form.ListBoxShow, kFavouriteType);
}

void TMainDisplay::writeSettings(const std::string& fileName, DisplaySettingsValues values) {
    auto placeOf = [](const QWidget* window) {
        const QRect outer = outerPlace(window);
        return WindowPlace{outer.x(), outer.y(), outer.width(), outer.height()};
    };
    values.mainWindow = placeOf(&form);
    values.showTypeLists = form.ButtonMore->text() == qStringFromUtf8(tr(msg::RSless));
    values.hiddenTypes.clear();
    for (int row = 0; row < form.ListBoxHide->count(); ++row)
        values.hiddenTypes.push_back(storedFromQString(form.ListBoxHide->item(row)->text()));
    values.lastSelectedTable = entryKey(selectedEntry());
    if (isMultiWindowDisplay(typeNumber_)) {
        if (form.formScreenshot) values.screenshotWindow = placeOf(form.formScreenshot);
        if (form.formRules) values.rulesWindow = placeOf(form.formRules);
    }
    writeDisplaySettings(fileName, typeNumber_, values);
}

void TMainDisplay::readSettingsFile() {
    std::optional<std::vector<SettingItem>> items = readDisplaySettings(settingsFileName(), typeNumber_);
    if (!items) {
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
    for (const auto& [window, place] : places_) setOuterPlace(window, placeOnScreen(place));
    places_.clear();
}

void TMainDisplay::changePlace(QWidget* window, std::optional<int> left, std::optional<int> top,
                               std::optional<int> width, std::optional<int> height) {
    if (!window) return;
    auto known = places_.find(window);
    QRect place = known != places_.end() ? known->second : outerPlace(window);
    if (left) place.moveLeft(*left);
    if (top) place.moveTop(*top);
    if (width) place.setWidth(*width);
    if (height) place.setHeight(*height);
    if (readingSettings_) places_[window] = place;
    setOuterPlace(window, place);
}

void TMainDisplay::applySetting(const SettingItem& item) {
    const int value = static_cast<int>(item.number);
    const std::nullopt_t same = std::nullopt;
    QWidget* screenshot = form.formScreenshot;
    QWidget* rules = form.formRules;
    switch (item.key) {
    case SettingKey::Left: changePlace(&form, value, same, same, same); break;
    case SettingKey::Top: changePlace(&form, same, value, same, same); break;
    case SettingKey::Width: changePlace(&form, same, same, value, same); break;
    case SettingKey::Height: changePlace(&form, same, same, same, value); break;
    case SettingKey::ShowTT:
        if (item.number == 1) toggleTableTypeLists();
        break;
    case SettingKey::HiddenTypes:
        form.ListBoxHide->clear();
        for (const std::string& type : item.lines) form.ListBoxHide->addItem(new SortedListItem(qStringFromStored(type)));
        form.ListBoxHide->sortItems();
        break;
    case SettingKey::LastSelectedTable: lastSelectedTable = item.text; break;
    case SettingKey::RightWidth: form.setRightWidth(value); break;
    case SettingKey::ScreenshotLeft: changePlace(screenshot, value, same, same, same); break;
    case SettingKey::ScreenshotTop: changePlace(screenshot, same, value, same, same); break;
    case SettingKey::ScreenshotWidth: changePlace(screenshot, same, same, value, same); break;
    case SettingKey::ScreenshotHeight: changePlace(screenshot, same, same, same, value); break;
    case SettingKey::RulesLeft: changePlace(rules, value, same, same, same); break;
    case SettingKey::RulesTop: changePlace(rules, same, value, same, same); break;
    case SettingKey::RulesWidth: changePlace(rules, same, same, value, same); break;
    case SettingKey::RulesHeight: changePlace(rules, same, same, same, value); break;
    default: break;  // the type's own values
    }
}

void TMainDisplay::toggleTypeLists(bool widen, int& savedWidth) {
    const bool nowVisible = form.GroupBoxTypes->isHidden();
    form.GroupBoxTypes->setVisible(nowVisible);
    if (nowVisible) {
        form.PanelBottom->setFixedHeight(206);
        form.ButtonMore->setText(qStringFromUtf8(tr(msg::RSless)));
        form.menuItemShowTableTypeLists->setText(qStringFromUtf8(tr(msg::RShideTableType)));
        const int width = outerPlace(&form).width();
        if (widen && width < 392) {
            savedWidth = width;
            changePlace(&form, std::nullopt, std::nullopt, 392, std::nullopt);
        }
    } else {
        form.PanelBottom->setFixedHeight(28);
        form.ButtonMore->setText(qStringFromUtf8(tr(msg::RSmore)));
        form.menuItemShowTableTypeLists->setText(qStringFromUtf8(tr(msg::RSshowTableType)));
        if (widen) changePlace(&form, std::nullopt, std::nullopt, savedWidth, std::nullopt);
    }
}

void TMainDisplay::setFavouriteCaptions(bool favourite) {
    const QString caption = qStringFromUtf8(tr(favourite ? msg::RSdeleteFromFav : msg::RSaddToFav));
    form.ButtonFavourites->setText(caption);
    form.menuItemAddtoFavourites->setText(caption);
}

void TMainDisplay::toggleFavouriteOf(TableNode* entry) {
    TableRecord& info = entry->info;
    const Family family = info.family;
    std::uint8_t flag;
    if (info.favourite != 0) {
        flag = 0;
        info.favourite = 0;
        setFavouriteCaptions(false);
        removeFavourite(state.programDir, info.name, family);
    } else {
        flag = 1;
        info.favourite = 1;
        setFavouriteCaptions(true);
        if (!listHolds(form.ListBoxShow, kFavouriteType) && !listHolds(form.ListBoxHide, kFavouriteType))
            appendType(form.ListBoxShow, kFavouriteType);
        addFavourite(state.programDir, info.name, family);
    }
    const std::string name = info.name;
    for (TableList* list : {&state.vpTables, &state.fpTables})
        for (TableRecord& other : *list)
            if (other.name == name) other.favourite = flag;
}

void TMainDisplay::setTableCommandsEnabled(bool enabled) {
    form.ButtonFavourites->setEnabled(enabled);
    form.ButtonEdit->setEnabled(enabled);
    form.menuItemAddtoFavourites->setEnabled(enabled);
    form.menuItemEdit->setEnabled(enabled);
}

void TMainDisplay::showView(QWidget* view) {
    for (QWidget* candidate : {static_cast<QWidget*>(form.ListBox), static_cast<QWidget*>(form.TreeView),
                               static_cast<QWidget*>(form.StringGrid)})
        if (candidate) candidate->setVisible(candidate == view);
}

void TMainDisplay::hideSortAndEditModeItems() {
    for (const char* name : kSortPopupItems)
        if (QAction* item = form.popupItem(name)) item->setVisible(false);
    for (const char* name : kEditModePopupItems)
        if (QAction* item = form.popupItem(name)) item->setVisible(false);
}

void TMainDisplay::putPreviewControlsBack() {
    auto* layout = form.PanelPictures->layout();
    for (QWidget* control : {static_cast<QWidget*>(form.JPEGImageScreenshot),
                             static_cast<QWidget*>(form.JPEGImageFlyer), static_cast<QWidget*>(form.JPEGImageRules),
                             static_cast<QWidget*>(form.RichEditRules)})
        if (control->parentWidget() != form.PanelPictures) layout->addWidget(control);
}

void TMainDisplay::movePreviewToSeparateWindows() {
    form.formScreenshot->adopt(form.JPEGImageScreenshot);
    form.JPEGImageScreenshot->show();
    form.JPEGImageFlyer->hide();
    form.formRules->adopt(form.JPEGImageRules);
    form.formRules->adopt(form.RichEditRules);
}

void TMainDisplay::hideSeparateWindows() {
    if (form.formScreenshot) form.formScreenshot->hide();
    if (form.formRules) form.formRules->hide();
}

}  // namespace tc
