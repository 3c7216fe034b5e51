#include "display/gui/listdisplays.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/separatewindows.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

// ---- simple list -------------------------------------------------------------------

TMainDisplaySimpleList::TMainDisplaySimpleList(AppState& state, TFormMain& form)
    : TMainDisplaySimpleList(state, form, kSimpleList, true) {}

TMainDisplaySimpleList::TMainDisplaySimpleList(AppState& state, TFormMain& form, int typeNumber, bool widensWindow)
    : TMainDisplay(state, form, typeNumber), widensWindow_(widensWindow) {
    showView(form.ListBox);
    form.PanelRight->hide();
    if (form.Splitter) form.Splitter->hide();
    hideSeparateWindows();
    form.GroupBoxTypes->show();
    hideSortAndEditModeItems();
    // The lists start hidden; loadSettings, which always follows, sets the real width.
    toggleTypeLists(widensWindow_, savedWidth);
}

QString TMainDisplaySimpleList::rowText(const TableRecord& info) {
    std::string text = info.name;
    if (!info.version.empty()) text += " " + info.version;
    if (info.favourite == 1) text += " ***";
    return qStringFromStored(text);
}

void TMainDisplaySimpleList::fillDisplay() {
    QListWidget* list = form.ListBox;
    list->clear();
    if (state.vpTables.empty() && state.fpTables.empty()) {
        prompts().message(PromptKind::Information, "", tr(msg::RSnoTableFound), PromptButtons::Ok);
    } else {
        list->setUpdatesEnabled(false);
        for (TableList* tables : {&state.vpTables, &state.fpTables}) {
            for (TableNode* node = tables->first(); node; node = node->next) {
                if (!isEntryShown(node)) continue;
                auto* item = new SortedListItem(rowText(node->info));
                setItemEntry(item, node);
                list->addItem(item);
            }
        }
        list->sortItems();
        list->setUpdatesEnabled(true);
    }
    form.showTableCount(list->count());
    if (!lastSelectedTable.empty() && list->count() > 0) {
        for (int position = 0;; ++position) {
            TableNode* entry = entryAt(position);
            if (!entry) break;
            if (entryKey(entry) == lastSelectedTable) {
                list->setCurrentRow(position);
                form.ListBoxClick();
                break;
            }
        }
    }
}

void TMainDisplaySimpleList::toggleTableTypeLists() { toggleTypeLists(widensWindow_, savedWidth); }

void TMainDisplaySimpleList::toggleFavourite() {
    if (form.ListBox->count() == 0) {
        prompts().message(PromptKind::Error, "", tr(msg::RSnoTableSel), PromptButtons::Ok);
        return;
    }
    TableNode* entry = selectedEntry();
    if (!entry) return;
    toggleFavouriteOf(entry);
}

void TMainDisplaySimpleList::applySetting(const SettingItem& item) {
    if (item.key == SettingKey::TTWidth)
        savedWidth = static_cast<int>(item.number);
    else
        TMainDisplay::applySetting(item);
}

void TMainDisplaySimpleList::loadSettings() { readSettingsFile(); }

void TMainDisplaySimpleList::saveSettings() {
    DisplaySettingsValues values;
    values.savedWidth = savedWidth;
    writeSettings(settingsFileName(), values);
}

TableNode* TMainDisplaySimpleList::selectedEntry() {
    const QList<QListWidgetItem*> selected = form.ListBox->selectedItems();
    return selected.isEmpty() ? nullptr : itemEntry(selected.first());
}

TableNode* TMainDisplaySimpleList::entryAt(int position) {
    if (position < 0 || position >= form.ListBox->count()) return nullptr;
    return itemEntry(form.ListBox->item(position));
}

// ---- compact list ------------------------------------------------------------------

TMainDisplayCompactList::TMainDisplayCompactList(AppState& state, TFormMain& form)
    : TMainDisplaySimpleList(state, form, kCompactList, false), preview_(state, form, *this) {
    putPreviewControlsBack();
    preview_.configureCompact(form.ListBox, true);
}

void TMainDisplayCompactList::toggleTableTypeLists() { toggleTypeLists(false, savedWidth); }

void TMainDisplayCompactList::loadSettings() { readSettingsFile(); }

void TMainDisplayCompactList::saveSettings() {
    DisplaySettingsValues values;
    values.rightWidth = form.rightWidth();
    writeSettings(settingsFileName(), values);
}

void TMainDisplayCompactList::selectionChanged() {
    if ((state.vpTables.empty() && state.fpTables.empty()) || form.ListBox->count() == 0) {
        setTableCommandsEnabled(false);
        return;
    }
    setTableCommandsEnabled(true);
    preview_.compactSelectionChanged(selectedEntry());
}

// ---- list multi window -------------------------------------------------------------

TMainDisplayListMultiWindow::TMainDisplayListMultiWindow(AppState& state, TFormMain& form)
    : TMainDisplaySimpleList(state, form, kListMultiWindow, true), preview_(state, form, *this) {
    movePreviewToSeparateWindows();
}

void TMainDisplayListMultiWindow::loadSettings() { readSettingsFile(); }

void TMainDisplayListMultiWindow::saveSettings() {
    DisplaySettingsValues values;
    values.savedWidth = savedWidth;
    writeSettings(settingsFileName(), values);
}

}  // namespace tc
