/*
 * Shows the screenshot, flyers and rules of the selected table, either on the pages of a panel
 * beside the view or in two separate windows. placeControls puts the shared widgets where the
 * policy wants them and is meant to run before selections arrive; selectionChanged then branches
 * by policy. In the panel a selection empties the widgets and loads the checked page, and the
 * other pages load when they are first shown, so an empty widget means "not loaded yet". In
 * separate windows everything is loaded at once on selection. Both forms share pictureIndex_,
 * which each selection sets to 0 and which clicks and cycle advance past pictures whose file is
 * not found.
 */
#include "display/gui/tablepreview.h"

#include <QLayout>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <functional>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/displayhost.h"
#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/preview.h"
#include "display/rulestext.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

// Cuts after the last slash: "a/b/t.x" gives "t.x". A path without a slash comes back whole, and
// one ending in a slash gives an empty string.
std::string fileNameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The separate windows may be null, so callers that only want them hidden need no check of their
// own.
void setVisibleIfThere(QWidget* window, bool visible) {
    if (window) window->setVisible(visible);
}

}  // namespace

// The state and the host are held by reference and must outlive this object; the layout is copied,
// so the policy stays fixed for the object's lifetime.
TablePreview::TablePreview(AppState& state, DisplayHost& host, DisplayLayout layout)
    : state_(state), host_(host), layout_(layout) {}

// ---- where the controls are ------------------------------------------------------------

void TablePreview::showViewAlone(QWidget* view) {
    // The panel must exist here, while the splitter handle and both windows may be null.
    const PreviewControls preview = host_.previewControls();
    host_.views().showOnly(view);
    preview.panel->hide();
    if (preview.splitterHandle) preview.splitterHandle->hide();
    setVisibleIfThere(preview.screenshotWindow, false);
    setVisibleIfThere(preview.rulesWindow, false);
}

void TablePreview::placeControls(QWidget* view, bool showPanel) {
    const PreviewControls preview = host_.previewControls();
    switch (policy()) {
        case PreviewPolicy::None:
            showViewAlone(view);
            break;
        case PreviewPolicy::Panel: {
            // A multi-window display may have moved the controls into the separate windows.
            QLayout* pictures = preview.pictures->layout();
            // Adding a widget to the layout gives it the layout's parent, which takes it back from
            // a separate window. Widgets already in the panel are skipped, so calling this again
            // does not reorder them.
            for (QWidget* control :
                 {static_cast<QWidget*>(preview.screenshot), static_cast<QWidget*>(preview.flyer),
                  static_cast<QWidget*>(preview.rulesPicture), static_cast<QWidget*>(preview.rulesText)})
                if (control->parentWidget() != preview.pictures) pictures->addWidget(control);
            host_.views().showOnly(view);
            preview.panel->setVisible(showPanel);
            if (preview.splitterHandle) preview.splitterHandle->setVisible(showPanel);
            preview.screenshot->hide();
            preview.rulesPicture->hide();
            preview.rulesText->hide();
            // panelSelectionChanged enables a page again once the selected table has something for
            // it.
            for (QRadioButton* page : {preview.screenshotPage, preview.rulesPage, preview.flyerPage})
                page->setEnabled(false);
            setVisibleIfThere(preview.screenshotWindow, false);
            setVisibleIfThere(preview.rulesWindow, false);
            break;
        }
        case PreviewPolicy::SeparateWindows:
            // The windows keep their visibility until a table is selected.
            preview.screenshotWindow->adopt(preview.screenshot);
            // An earlier placement in the panel hides the screenshot widget, so it has to be shown
            // again explicitly.
            preview.screenshot->show();
            // The flyer widget has no place in this form: windowsSelectionChanged and
            // screenshotClicked load flyers into the screenshot widget instead.
            preview.flyer->hide();
            preview.rulesWindow->adopt(preview.rulesPicture);
            preview.rulesWindow->adopt(preview.rulesText);
            host_.views().showOnly(view);
            preview.panel->hide();
            if (preview.splitterHandle) preview.splitterHandle->hide();
            break;
    }
}

// ---- selection -------------------------------------------------------------------------

void TablePreview::selectionChanged(const TableNode& entry) {
    // With the policy None a selection changes nothing, not even the caption. Only the panel form
    // writes the selected file into the main window's caption.
    if (policy() == PreviewPolicy::Panel)
        panelSelectionChanged(entry);
    else if (policy() == PreviewPolicy::SeparateWindows)
        windowsSelectionChanged(entry.info);
}

// Emptiness is what showPicturePage and showRules test before loading. If a widget kept its
// content across a selection, its page would go on showing the previous table.
void TablePreview::clearPictures() {
    const PreviewControls preview = host_.previewControls();
    for (TJPEGImage* picture : {preview.screenshot, preview.flyer, preview.rulesPicture})
        if (!picture->isEmpty()) picture->clear();
    if (!preview.rulesText->document()->isEmpty()) preview.rulesText->clear();
}

// Replaces whatever the text box held. Only text flagged as HTML is interpreted as such; other
// text goes in as plain text, so any angle brackets in it stay visible. QString::fromStdString
// reads the bytes as UTF-8.
void TablePreview::loadRules(const std::string& rulesFile) {
    QTextEdit* rulesText = host_.previewControls().rulesText;
    RulesText rules = loadRulesText(rulesFile);
    if (rules.html)
        rulesText->setHtml(QString::fromStdString(rules.text));
    else
        rulesText->setPlainText(QString::fromStdString(rules.text));
}

// Replaces the previous selection's suffix instead of adding another, by searching the caption for
// the translated word. The caption before the suffix must therefore not contain that word, or it
// would be cut there.
void TablePreview::showSelectedInCaption(const TableRecord& info) {
    QWidget& window = host_.mainWindow();
    QString caption = window.windowTitle();
    const QString selected = qStringFromUtf8(tr(msg::RSselected));
    const int at = caption.indexOf(selected);
    // Steps back over the " (" before the word: found at 14, the first 12 characters stay. The
    // lower bound of 0 matters because QString::left returns the whole string for a negative
    // length.
    if (at >= 0) caption = caption.left(std::max(0, at - 2));
    caption += QStringLiteral(" (") + selected + QLatin1Char(' ') +
               qStringFromStored(fileNameOfPath(info.filepath)) + QLatin1Char(')');
    window.setWindowTitle(caption);
}

void TablePreview::panelSelectionChanged(const TableNode& entry) {
    const PreviewControls preview = host_.previewControls();
    const TableRecord& info = entry.info;
    // Has to come before the show calls below, which load a file only into an empty widget.
    clearPictures();
    const std::string screenshot = findScreenshot(state_.programDir, info);
    const std::string flyer1 = findFlyer(state_.programDir, state_.config.flyersDir, info, 1);
    const std::string flyer2 = findFlyer(state_.programDir, state_.config.flyersDir, info, 2);
    const std::string& rules = info.rulesfile;
    // The page that is checked loads the new table's file.
    if (preview.screenshotPage->isChecked())
        showScreenshot(&entry);
    else if (preview.flyerPage->isChecked())
        showFlyer(&entry);
    else if (preview.rulesPage->isChecked())
        showRules(&entry);
    // showFlyer loads flyer 1, so the index must stand at 0 for flyerClicked to go on to flyer 2.
    pictureIndex_ = 0;
    preview.screenshotPage->setEnabled(!screenshot.empty());
    preview.rulesPage->setEnabled(!rules.empty());
    preview.flyerPage->setEnabled(!flyer1.empty());
    preview.flyerPage->setText(qStringFromUtf8(tr(flyer2.empty() ? msg::RSflyer : msg::RSflyers)));
    const bool rulesPicture = !rules.empty() && isPictureRulesFile(rules);
    // Settles visibility after the show calls, which reveal their widget even when no file was
    // found. A widget ends up visible only if its page is checked and the table has something for
    // it, so a checked page without a file shows nothing.
    preview.screenshot->setVisible(!screenshot.empty() && preview.screenshotPage->isChecked());
    preview.flyer->setVisible(!flyer1.empty() && preview.flyerPage->isChecked());
    preview.rulesPicture->setVisible(rulesPicture && preview.rulesPage->isChecked());
    preview.rulesText->setVisible(!rules.empty() && !rulesPicture && preview.rulesPage->isChecked());
    showSelectedInCaption(info);
}

// The flyer word is added only next to a screenshot; with a flyer alone the title is the name and
// one blank. The plural is chosen by twoFlyers, which the caller derives from flyer 2.
std::string TablePreview::screenshotWindowTitle(const TableRecord& info, bool screenshot, bool flyer,
                                                bool twoFlyers) const {
    const Message& flyerWord = twoFlyers ? msg::RSflyers : msg::RSflyer;
    std::string title = displayText(info.name);
    if (layout_.view == DisplayView::List) {
        // The list: name, " Screenshot " or one blank, then "and " and "Flyer(s)".
        title += screenshot ? tr(msg::RSscreenshot1) : std::string(" ");
        if (screenshot && flyer) title += "and " + tr(flyerWord);
    } else {
        // The grid and the tree: the looked-up words with a blank on either side.
        title += screenshot ? " " + tr(msg::RSscreenshot) + " " : std::string(" ");
        if (screenshot && flyer) title += tr(msg::RSand) + " " + tr(flyerWord);
    }
    return title;
}

void TablePreview::windowsSelectionChanged(const TableRecord& info) {
    const PreviewControls preview = host_.previewControls();
    const std::string screenshot = findScreenshot(state_.programDir, info);
    const std::string flyer1 = findFlyer(state_.programDir, state_.config.flyersDir, info, 1);
    const std::string flyer2 = findFlyer(state_.programDir, state_.config.flyersDir, info, 2);
    // A rules file that has gone since the matching pass counts as none: missing files
    // hide their window, they are no error.
    const std::string rules = previewFileExists(info.rulesfile) ? info.rulesfile : std::string();
    // Index 0 is the screenshot's place in the cycle, so the first click goes on to flyer 1.
    pictureIndex_ = 0;

    // Flyer 1 stands in when there is no screenshot; with neither, the widget is emptied and its
    // window hidden below.
    if (!screenshot.empty())
        preview.screenshot->loadFromFile(screenshot);
    else if (!flyer1.empty())
        preview.screenshot->loadFromFile(flyer1);
    else
        preview.screenshot->clear();

    const bool rulesPicture = !rules.empty() && isPictureRulesFile(rules);
    // Without rules the old content may stay loaded, because both rules widgets and their window
    // are hidden below.
    if (!rules.empty()) {
        if (rulesPicture) {
            preview.rulesPicture->loadFromFile(rules);
        } else {
            preview.rulesPicture->clear();
            loadRules(rules);
        }
    }
    const bool picture = !screenshot.empty() || !flyer1.empty();
    preview.screenshot->setVisible(picture);
    preview.rulesPicture->setVisible(rulesPicture);
    preview.rulesText->setVisible(!rules.empty() && !rulesPicture);

    if (preview.screenshotWindow) {
        if (picture)
            preview.screenshotWindow->setWindowTitle(QString::fromStdString(
                screenshotWindowTitle(info, !screenshot.empty(), !flyer1.empty(), !flyer2.empty())));
        preview.screenshotWindow->setVisible(picture);
    }
    if (preview.rulesWindow) {
        if (!rules.empty())
            preview.rulesWindow->setWindowTitle(qStringFromStored(info.name) +
                                                qStringFromUtf8(tr(msg::RSrules)));
        preview.rulesWindow->setVisible(!rules.empty());
    }
    // The list brings the main window back in front of the windows it showed.
    if (layout_.view == DisplayView::List) host_.bringToFront();
}

// ---- the panel's pages -----------------------------------------------------------------

void TablePreview::showPicturePage(TJPEGImage* picture, const TableNode* entry,
                                   const std::function<std::string(const TableRecord&)>& findFile) {
    // Does nothing outside the panel form, where the widgets may sit in the separate windows. A
    // null entry is enough if the picture is already loaded; if it is empty, the method returns
    // and leaves visibility as it was.
    if (policy() != PreviewPolicy::Panel) return;
    if (picture->isEmpty()) {
        if (!entry) return;
        const std::string file = findFile(entry->info);
        if (file.empty())
            picture->clear();
        else
            picture->loadFromFile(file);
    }
    const PreviewControls preview = host_.previewControls();
    for (QWidget* control :
         {static_cast<QWidget*>(preview.screenshot), static_cast<QWidget*>(preview.flyer),
          static_cast<QWidget*>(preview.rulesPicture), static_cast<QWidget*>(preview.rulesText)})
        control->setVisible(control == picture);
}

void TablePreview::showScreenshot(const TableNode* entry) {
    showPicturePage(host_.previewControls().screenshot, entry,
                    [this](const TableRecord& info) { return findScreenshot(state_.programDir, info); });
}

// The picture and the text box share this page, and it loads only when both are empty. A page
// already loaded is shown again without reading the file, even for a null entry.
void TablePreview::showRules(const TableNode* entry) {
    if (policy() != PreviewPolicy::Panel) return;
    const PreviewControls preview = host_.previewControls();
    if (preview.rulesPicture->isEmpty() && preview.rulesText->document()->isEmpty()) {
        if (!entry) return;
        const std::string& rules = entry->info.rulesfile;
        if (!rules.empty()) {
            if (isPictureRulesFile(rules)) {
                preview.rulesPicture->loadFromFile(rules);
            } else {
                // The picture must be empty when text is loaded, since its emptiness alone decides
                // below which of the two widgets is shown.
                preview.rulesPicture->clear();
                loadRules(rules);
            }
        }
    }
    preview.screenshot->hide();
    preview.flyer->hide();
    // With no rules at all the picture is empty too, so the blank text box is shown.
    const bool picture = !preview.rulesPicture->isEmpty();
    preview.rulesPicture->setVisible(picture);
    preview.rulesText->setVisible(!picture);
}

void TablePreview::showFlyer(const TableNode* entry) {
    showPicturePage(host_.previewControls().flyer, entry, [this](const TableRecord& info) {
        return findFlyer(state_.programDir, state_.config.flyersDir, info, 1);
    });
}

// Index 0..2 stands for flyer 1..3. With flyers 1 and 3 present, a click at index 0 tries flyer 2,
// finds nothing and loads flyer 3; the next click wraps to flyer 1.
void TablePreview::flyerClicked(const TableNode* entry) {
    if (policy() != PreviewPolicy::Panel || !entry) return;
    for (;;) {
        pictureIndex_ = static_cast<std::uint8_t>((pictureIndex_ + 1) % 3);
        const std::string flyer =
            findFlyer(state_.programDir, state_.config.flyersDir, entry->info, pictureIndex_ + 1);
        if (!flyer.empty()) {
            host_.previewControls().flyer->loadFromFile(flyer);
            return;
        }
        // Coming round to 0 without a file ends the search, so a table with no flyers cannot loop
        // forever. At most three lookups are made.
        if (pictureIndex_ == 0) return;
    }
}

// QRadioButton::setChecked does not emit clicked, so the page is shown explicitly here. A button
// that is neither the screenshot's nor the rules' is taken as the flyer's.
void TablePreview::checkPage(QRadioButton* page, const TableNode& entry) {
    const PreviewControls preview = host_.previewControls();
    page->setChecked(true);
    if (page == preview.screenshotPage)
        showScreenshot(&entry);
    else if (page == preview.rulesPage)
        showRules(&entry);
    else
        showFlyer(&entry);
}

void TablePreview::nextPanelPage(const TableNode& entry) {
    const PreviewControls preview = host_.previewControls();
    // Goes round in the order screenshot, rules, flyer, skipping a disabled page. If both others
    // are disabled, the current page stays checked.
    auto checkFirstEnabled = [&](QRadioButton* first, QRadioButton* second) {
        if (first->isEnabled())
            checkPage(first, entry);
        else if (second->isEnabled())
            checkPage(second, entry);
    };
    if (preview.screenshotPage->isChecked()) {
        checkFirstEnabled(preview.rulesPage, preview.flyerPage);
    } else if (preview.rulesPage->isChecked()) {
        checkFirstEnabled(preview.flyerPage, preview.screenshotPage);
    } else if (preview.flyerPage->isChecked()) {
        // On to a later flyer when its file exists (a name alone would step back to flyer 1
        // for ever); otherwise back to flyer 1 and on to the next page.
        bool laterFlyer = false;
        // Looks only at flyers after the current one: index 0 checks flyers 2 and 3, index 1
        // checks flyer 3, and index 2 checks none.
        for (int k = pictureIndex_ + 2; k <= 3 && !laterFlyer; ++k)
            laterFlyer = !findFlyer(state_.programDir, state_.config.flyersDir, entry.info, k).empty();
        if (pictureIndex_ != 2 && laterFlyer) {
            flyerClicked(&entry);
            return;
        }
        // From 2 the step in flyerClicked wraps to 0 and loads flyer 1. This must happen before
        // leaving the page, because showFlyer does not reload a picture that is already there and
        // would come back to the last flyer.
        pictureIndex_ = 2;
        flyerClicked(&entry);
        checkFirstEnabled(preview.screenshotPage, preview.rulesPage);
    }
}

// ---- the screenshot window's pictures ----------------------------------------------------

void TablePreview::screenshotClicked(const TableNode* entry) {
    // Works like flyerClicked but over four places, 0 the screenshot and 1..3 the flyers. With a
    // screenshot and flyer 2 only, a click at 0 passes 1 and loads flyer 2 at index 2; the next
    // passes 3 and returns to the screenshot.
    if (policy() != PreviewPolicy::SeparateWindows || !entry) return;
    for (;;) {
        pictureIndex_ = static_cast<std::uint8_t>((pictureIndex_ + 1) % 4);
        const int k = pictureIndex_;
        const std::string picture =
            findCyclePicture(state_.programDir, state_.config.flyersDir, entry->info, k);
        if (!picture.empty()) {
            host_.previewControls().screenshot->loadFromFile(picture);
            return;
        }
        // Place 0 is the last one tried, so when no picture is found the search ends here with the
        // widget unchanged.
        if (k == 0) return;
    }
}

// A null entry or the policy None makes this a no-op, so a caller need not check either first.
void TablePreview::cycle(const TableNode* entry) {
    if (!entry) return;
    if (policy() == PreviewPolicy::Panel)
        nextPanelPage(*entry);
    else if (policy() == PreviewPolicy::SeparateWindows)
        screenshotClicked(entry);
}

}  // namespace tc
