// The preview of the selected table, one component for every display type in one of three
// forms (the type's preview policy): none; the preview panel beside the view, whose radio
// buttons choose the screenshot, rules or flyer page; or the two separate windows, the
// screenshot window stepping through screenshot and flyers on a click. The display hands
// over its selected entry; null counts as no selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/tabledb.h"
#include "display/settings.h"

class QRadioButton;
class QWidget;

namespace tc {

struct AppState;
class DisplayHost;
class TJPEGImage;

class TablePreview {
public:
    TablePreview(AppState& state, DisplayHost& host, DisplayLayout layout);

    PreviewPolicy policy() const { return layout_.preview; }

    // Shows the view alone: the other views, the preview panel and the separate windows
    // hidden.
    void showViewAlone(QWidget* view);
    // Puts the preview controls where the policy has them and shows the view: the panel
    // gets them back (shown when showPanel, its pages disabled until a table is selected),
    // the separate windows take the screenshot and the rules.
    void placeControls(QWidget* view, bool showPanel);

    // A table was selected: its pictures and rules are looked up and shown.
    void selectionChanged(const TableNode& entry);

    // The pages of the panel, as its radio buttons choose them.
    void showScreenshot(const TableNode* entry);
    void showRules(const TableNode* entry);
    void showFlyer(const TableNode* entry);
    // A click on the panel's flyer picture: the next flyer that exists.
    void flyerClicked(const TableNode* entry);
    // A click on the screenshot window's picture: the next of screenshot and flyers.
    void screenshotClicked(const TableNode* entry);
    // The comma key: the next page of the panel, or the next picture of the screenshot
    // window; without a preview there is nothing to step through.
    bool canCycle() const { return policy() != PreviewPolicy::None; }
    void cycle(const TableNode* entry);

    // Position in the picture cycle: the panel's flyer (0..2) or the screenshot window's
    // picture (0 the screenshot, 1..3 the flyers); 0 after every selection.
    std::uint8_t pictureIndex() const { return pictureIndex_; }

private:
    void panelSelectionChanged(const TableNode& entry);
    void windowsSelectionChanged(const TableRecord& info);
    void nextPanelPage(const TableNode& entry);
    // Checks a page's radio button and shows the page, as a click on the button does.
    void checkPage(QRadioButton* page, const TableNode& entry);
    // A picture page of the panel: the picture loads the file that findFile names when it
    // is empty, then shows alone.
    void showPicturePage(TJPEGImage* picture, const TableNode* entry,
                         const std::function<std::string(const TableRecord&)>& findFile);
    void clearPictures();
    void loadRules(const std::string& rulesFile);
    // " (Selected: file name)" after the table count in the main window's caption.
    void showSelectedInCaption(const TableRecord& info);
    // The screenshot window's title for a table with the pictures found.
    std::string screenshotWindowTitle(const TableRecord& info, bool screenshot, bool flyer,
                                      bool twoFlyers) const;

    AppState& state_;
    DisplayHost& host_;
    DisplayLayout layout_;
    std::uint8_t pictureIndex_ = 0;
};

}  // namespace tc
