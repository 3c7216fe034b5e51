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

listelem* TMainDisplay::entryAt(int) { return nullptr; }

std::string TMainDisplay::settingsFileName() const {
    return displaySettingsFile(state.programDir, state.configId, typeNumber_);
}

std::string TMainDisplay::entryKey(const listelem* entry) {
    if (!entry) return std::string();
    return tableSelectionKey(entry->info.name, entry->info.version, entry->info.tabletype);
}

bool TMainDisplay::listHolds(const QListWidget* list, const std::string& type) {
    const QString text = qs(type);
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TMainDisplay::appendType(QListWidget* list, const std::string& type) {
    list->addItem(new SortedListItem(qs(type)));
    list->sortItems();
}

void TMainDisplay::addTableType(const std::string& type) {
    if (listHolds(form.ListBoxShow, type)) return;
    if (listHolds(form.ListBoxHide, type)) return;
    appendType(form.ListBoxShow, type);
}

bool TMainDisplay::isEntryShown(const listelem* entry) const {
    if (!entry) return false;
    const std::string& type = entry->info.tabletype;
    if (type == "?" || type == "-") return true;
    if (listHolds(form.ListBoxShow, type)) return true;
    return entry->info.favourite != 0 && listHolds(form.ListBoxShow, kFavouriteType);
}

void TMainDisplay::writeSettings(const std::string& fileName, DisplaySettingsValues values) {
    values.mainWindow = {form.x(), form.y(), form.width(), form.height()};
    values.showTypeLists = form.ButtonMore->text() == qu(tr(msg::RSless));
    values.hiddenTypes.clear();
    for (int row = 0; row < form.ListBoxHide->count(); ++row)
        values.hiddenTypes.push_back(stored(form.ListBoxHide->item(row)->text()));
    values.lastSelectedTable = entryKey(selectedEntry());
    if (isMultiWindowDisplay(typeNumber_)) {
        if (form.formScreenshot) {
            QRect place = form.formScreenshot->geometry();
            values.screenshotWindow = {form.formScreenshot->x(), form.formScreenshot->y(), place.width(),
                                       place.height()};
        }
        if (form.formRules) {
            QRect place = form.formRules->geometry();
            values.rulesWindow = {form.formRules->x(), form.formRules->y(), place.width(), place.height()};
        }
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
    // A window that exists on the screen but is hidden may report its place without its
    // frame; the places are taken once and then changed one value at a time.
    places_.clear();
    for (const SettingItem& item : *items) applySetting(item);
    places_.clear();
}

void TMainDisplay::moveWindow(QWidget* window, std::optional<int> left, std::optional<int> top) {
    if (!window) return;
    auto known = places_.find(window);
    QPoint place = known != places_.end() ? known->second : window->pos();
    if (left) place.setX(*left);
    if (top) place.setY(*top);
    places_[window] = place;
    window->move(place);
}

void TMainDisplay::applySetting(const SettingItem& item) {
    const int value = static_cast<int>(item.number);
    auto resizeWindow = [](QWidget* window, std::optional<int> width, std::optional<int> height) {
        if (window) window->resize(width.value_or(window->width()), height.value_or(window->height()));
    };
    QWidget* screenshot = form.formScreenshot;
    QWidget* rules = form.formRules;
    switch (item.key) {
    case SettingKey::Left: moveWindow(&form, value, std::nullopt); break;
    case SettingKey::Top: moveWindow(&form, std::nullopt, value); break;
    case SettingKey::Width: resizeWindow(&form, value, std::nullopt); break;
    case SettingKey::Height: resizeWindow(&form, std::nullopt, value); break;
    case SettingKey::ShowTT:
        if (item.number == 1) toggleTableTypeLists();
        break;
    case SettingKey::HiddenTypes:
        form.ListBoxHide->clear();
        for (const std::string& type : item.lines) form.ListBoxHide->addItem(new SortedListItem(qs(type)));
        form.ListBoxHide->sortItems();
        break;
    case SettingKey::LastSelectedTable: lastSelectedTable = item.text; break;
    case SettingKey::RightWidth: form.setRightWidth(value); break;
    case SettingKey::ScreenshotLeft: moveWindow(screenshot, value, std::nullopt); break;
    case SettingKey::ScreenshotTop: moveWindow(screenshot, std::nullopt, value); break;
    case SettingKey::ScreenshotWidth: resizeWindow(screenshot, value, std::nullopt); break;
    case SettingKey::ScreenshotHeight: resizeWindow(screenshot, std::nullopt, value); break;
    case SettingKey::RulesLeft: moveWindow(rules, value, std::nullopt); break;
    case SettingKey::RulesTop: moveWindow(rules, std::nullopt, value); break;
    case SettingKey::RulesWidth: resizeWindow(rules, value, std::nullopt); break;
    case SettingKey::RulesHeight: resizeWindow(rules, std::nullopt, value); break;
    default: break;  // the type's own values
    }
}

void TMainDisplay::toggleTypeLists(bool widen, int& savedWidth) {
    const bool nowVisible = form.GroupBoxTypes->isHidden();
    form.GroupBoxTypes->setVisible(nowVisible);
    if (nowVisible) {
        form.PanelBottom->setFixedHeight(206);
        form.ButtonMore->setText(qu(tr(msg::RSless)));
        form.menuItemShowTableTypeLists->setText(qu(tr(msg::RShideTableType)));
        if (widen && form.width() < 392) {
            savedWidth = form.width();
            form.resize(392, form.height());
        }
    } else {
        form.PanelBottom->setFixedHeight(28);
        form.ButtonMore->setText(qu(tr(msg::RSmore)));
        form.menuItemShowTableTypeLists->setText(qu(tr(msg::RSshowTableType)));
        if (widen) form.resize(savedWidth, form.height());
    }
}

void TMainDisplay::setFavouriteCaptions(bool favourite) {
    const QString caption = qu(tr(favourite ? msg::RSdeleteFromFav : msg::RSaddToFav));
    form.ButtonFavourites->setText(caption);
    form.menuItemAddtoFavourites->setText(caption);
}

void TMainDisplay::toggleFavouriteOf(listelem* entry) {
    tabletyp& info = entry->info;
    const Family family = info.isfp == 1 ? Family::FuturePinball : Family::VisualPinball;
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
        for (tabletyp& other : *list)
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
