// The preview steps of the compact displays (pictures and rules in PanelRight) and of the
// multi-window displays (separate windows), shared by the list, grid and tree displays.
#pragma once

#include <string>

#include "display/gui/maindisplay.h"

class QWidget;

namespace tc {

// The entry given to each step is the display's selected entry; null counts as no
// selection.
class PreviewSteps {
public:
    PreviewSteps(AppState& state, TFormMain& form, TMainDisplay& display);

    // Compact types.
    void configureCompact(QWidget* view, bool showPanel);
    void compactSelectionChanged(TableNode* entry);
    void showScreenshot(TableNode* entry);
    void showRules(TableNode* entry);
    void showFlyer(TableNode* entry);
    void flyerClicked(TableNode* entry);
    void cyclePreview(TableNode* entry);

    // Multi-window types.
    void multiWindowSelectionChanged(TableNode* entry);
    void screenshotClicked(TableNode* entry);

    // " (Selected: file name)" after the table count in the main window caption.
    void showSelectedInCaption(const TableRecord& info);
    void setFavouriteCaptions(bool favourite);

private:
    void clearPictures();
    void loadRules(const std::string& rulesFile);

    AppState& state;
    TFormMain& form;
    TMainDisplay& display;
};

}  // namespace tc
