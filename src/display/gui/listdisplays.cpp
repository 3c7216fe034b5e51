/*
 * Shows the entries of both table lists as sorted rows of one list widget, each row tied to its
 * TableNode. A fill filters the nodes through isEntryShown, sorts them as pairs of text and
 * pointer, turns them into items and then reselects the table named by lastSelectedTable, so the
 * settings must be read first. Selection, lookup by position and updates in place get from a row
 * back to its node through itemEntry, so the rows must not outlive the nodes.
 */
#include "display/gui/listdisplays.h"

#include <QGroupBox>
#include <QListWidget>
#include <algorithm>
#include <vector>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/displayhost.h"
#include "display/gui/viewitems.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

// ---- simple list -------------------------------------------------------------------

TMainDisplaySimpleList::TMainDisplaySimpleList(AppState& state, DisplayHost& host)
    : TMainDisplaySimpleList(state, host, kSimpleList) {}

TMainDisplaySimpleList::TMainDisplaySimpleList(AppState& state, DisplayHost& host, int typeNumber)
    : TMainDisplay(state, host, typeNumber) {
    QListWidget* list = host.views().list;
    preview_.showViewAlone(list);
    // toggleTableTypeLists flips whatever state it finds, so the group is shown first to make the
    // toggle below a hide.
    host.typeLists().group->show();
    hideSortAndEditModeItems();
    // The lists start hidden; loadSettings, which always follows, sets the real width.
    toggleTableTypeLists();
    preview_.placeControls(list, true);
}

QString TMainDisplaySimpleList::rowText(const TableRecord& info) {
    std::string text = tableTitle(info);
    if (info.favourite == 1) text += " ***";
    return qStringFromStored(text);
}

void TMainDisplaySimpleList::fillDisplay() {
    QListWidget* list = host.views().list;
    list->clear();
    if (state.vpTables.empty() && state.fpTables.empty()) {
        prompts().message(PromptKind::Information, "", tr(msg::RSnoTableFound), PromptButtons::Ok);
    } else {
        list->setUpdatesEnabled(false);
        // Sorted before they become rows, by the same comparison on the same sequence as
        // sortItems() (std::sort), so equal rows end where they did; no row's text is read
        // back for every comparison.
        struct Row {
            QString text;
            TableNode* node;
        };
        std::vector<Row> rows;
        // An upper bound, since isEntryShown may leave entries out.
        rows.reserve(state.vpTables.size() + state.fpTables.size());
        for (TableList* tables : {&state.vpTables, &state.fpTables})
            for (TableNode* node = tables->first(); node; node = node->next)
                if (isEntryShown(node)) rows.push_back(Row{rowText(node->info), node});
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return SortedListItem::textLess(a.text, b.text); });
        for (Row& row : rows) {
            auto* item = new SortedListItem(std::move(row.text));
            setItemEntry(item, row.node);
            list->addItem(item);
        }
        list->setUpdatesEnabled(true);
    }
    // Counts the rows after the filter, not the tables found.
    host.showTableCount(list->count());
    if (!lastSelectedTable.empty() && list->count() > 0) {
        // The search ends at the first match or when entryAt answers null past the last row.
        // Entries with the same name, version and type share a key, and the uppermost of them is
        // taken.
        for (int position = 0;; ++position) {
            TableNode* entry = entryAt(position);
            if (!entry) break;
            if (entryKey(entry) == lastSelectedTable) {
                list->setCurrentRow(position);
                selectionChangedAsByClick();
                break;
            }
        }
    }
}

void TMainDisplaySimpleList::toggleFavourite() {
    if (host.views().list->count() == 0) {
        prompts().message(PromptKind::Error, "", tr(msg::RSnoTableSel), PromptButtons::Ok);
        return;
    }
    TableNode* entry = selectedEntry();
    // Rows exist but none is selected: nothing happens, and no message appears.
    if (!entry) return;
    toggleFavouriteOf(entry);
}

void TMainDisplaySimpleList::showChangedRows(const std::unordered_set<const TableNode*>& entries,
                                             EntryFields fields) {
    QListWidget* list = host.views().list;
    bool textChanged = false;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        const TableNode* entry = itemEntry(item);
        if (!entry || !entries.contains(entry)) continue;
        QString text = rowText(entry->info);
        if (text == item->text()) continue;
        item->setText(std::move(text));
        textChanged = true;
    }
    // Rows move only when fields contains EntryDescription; without it, a changed favourite mark
    // rewrites the text and leaves the row in its place.
    if (!textChanged || !(fields & EntryDescription)) return;
    // The list keeps its rows sorted; the selection moves with the row.
    list->sortItems();
    // Sorting can carry the selected row out of the visible part, so it is scrolled back into
    // view.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty()) list->scrollToItem(selected.first());
}

bool TMainDisplaySimpleList::nothingToSelect() const { return host.views().list->count() == 0; }

TableNode* TMainDisplaySimpleList::selectedEntry() {
    const QList<QListWidgetItem*> selected = host.views().list->selectedItems();
    return selected.isEmpty() ? nullptr : itemEntry(selected.first());
}

TableNode* TMainDisplaySimpleList::entryAt(int position) {
    const QListWidget* list = host.views().list;
    // The range check gives the search in fillDisplay its end.
    if (position < 0 || position >= list->count()) return nullptr;
    return itemEntry(list->item(position));
}

}  // namespace tc
