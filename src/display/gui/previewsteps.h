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
    void compactSelectionChanged(listelem* entry);
    void showScreenshot(listelem* entry);
    void showRules(listelem* entry);
    void showFlyer(listelem* entry);
    void flyerClicked(listelem* entry);
    void cyclePreview(listelem* entry);

    // Multi-window types.
    void multiWindowSelectionChanged(listelem* entry);
    void screenshotClicked(listelem* entry);

    // " (Selected: file name)" after the table count in the main window caption.
    void showSelectedInCaption(const tabletyp& info);
    void setFavouriteCaptions(bool favourite);

private:
    void clearPictures();
    void loadRules(const std::string& rulesFile);

    AppState& state;
    TFormMain& form;
    TMainDisplay& display;
};

}  // namespace tc
