// The list displays: the simple list (type 0), the compact list with the preview panel
// (type 8) and the list multi window with the separate preview windows (type 4).
#pragma once

#include <QString>

#include "display/gui/maindisplay.h"
#include "display/gui/previewsteps.h"

namespace tc {

class TMainDisplaySimpleList : public TMainDisplay {
public:
    TMainDisplaySimpleList(AppState& state, TFormMain& form);

    void fillDisplay() override;
    void toggleTableTypeLists() override;
    void toggleFavourite() override;
    void loadSettings() override;
    void saveSettings() override;
    TableNode* selectedEntry() override;
    TableNode* entryAt(int position) override;
    bool canCyclePreview() override { return false; }
    void cyclePreview() override {}

    // The width the window returns to when the type lists hide.
    int savedWidth = 0;

protected:
    // typeNumber and whether showing the type lists widens a narrow window.
    TMainDisplaySimpleList(AppState& state, TFormMain& form, int typeNumber, bool widensWindow);
    void applySetting(const SettingItem& item) override;
    // The row text of an entry: name, version, " ***" for a favourite.
    static QString rowText(const TableRecord& info);

    bool widensWindow_;
};

class TMainDisplayCompactList : public TMainDisplaySimpleList {
public:
    TMainDisplayCompactList(AppState& state, TFormMain& form);

    void showScreenshot() override { preview_.showScreenshot(selectedEntry()); }
    void showRules() override { preview_.showRules(selectedEntry()); }
    void showFlyer() override { preview_.showFlyer(selectedEntry()); }
    void toggleTableTypeLists() override;
    void loadSettings() override;
    void saveSettings() override;
    void selectionChanged() override;
    void screenshotClicked() override {}
    void flyerClicked() override { preview_.flyerClicked(selectedEntry()); }
    bool canCyclePreview() override { return true; }
    void cyclePreview() override { preview_.cyclePreview(selectedEntry()); }

private:
    PreviewSteps preview_;
};

class TMainDisplayListMultiWindow : public TMainDisplaySimpleList {
public:
    TMainDisplayListMultiWindow(AppState& state, TFormMain& form);

    void loadSettings() override;
    void saveSettings() override;
    void screenshotClicked() override { preview_.screenshotClicked(selectedEntry()); }
    bool canCyclePreview() override { return true; }
    void cyclePreview() override { screenshotClicked(); }

private:
    PreviewSteps preview_;
};

}  // namespace tc
