// The list displays: the simple list (type 0), the compact list with the preview panel
// (type 8) and the list multi window with the separate preview windows (type 4).
#pragma once

#include <QString>

#include "display/gui/maindisplay.h"

namespace tc {

class TMainDisplaySimpleList : public TMainDisplay {
public:
    TMainDisplaySimpleList(AppState& state, DisplayHost& host);

    void fillDisplay() override;
    void toggleFavourite() override;
    TableNode* selectedEntry() override;
    TableNode* entryAt(int position) override;

protected:
    TMainDisplaySimpleList(AppState& state, DisplayHost& host, int typeNumber);
    bool nothingToSelect() const override;
    void showChangedRows(const std::unordered_set<const TableNode*>& entries, EntryFields fields) override;
    // The row text of an entry: name, version, " ***" for a favourite.
    static QString rowText(const TableRecord& info);
};

using TMainDisplayCompactList = TMainDisplayOfType<TMainDisplaySimpleList, kCompactList>;
using TMainDisplayListMultiWindow = TMainDisplayOfType<TMainDisplaySimpleList, kListMultiWindow>;

}  // namespace tc
