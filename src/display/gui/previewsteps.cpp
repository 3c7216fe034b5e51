/*
 * Loads, shows and rotates the pictures and rules text of the selected table, and updates the
 * window captions to match. In the compact displays a selection change empties the preview
 * controls and fills the one whose page is checked; the show steps later fill the others on
 * demand, taking an empty control to mean that nothing is loaded yet. The multi-window displays
 * load on selection instead and title the separate windows. Both ways share display.pictureIndex,
 * which a selection resets to 0 and the click steps advance, so a selection step has to come
 * before the clicks that belong to it.
 */
#include "display/gui/previewsteps.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "display/preview.h"
#include "display/rulestext.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

// Returns what follows the last '/': "tables/a.fpt" gives "a.fpt". A path without a slash comes
// back whole, and one that ends in a slash gives an empty name.
std::string fileNameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The three objects are held by reference and not owned, so they must outlive this one.
PreviewSteps::PreviewSteps(AppState& state, TFormMain& form, TMainDisplay& display)
    : state(state), form(form), display(display) {}

// Emptiness is what showScreenshot, showRules and showFlyer test before they load. A control left
// filled here would go on showing the previous table's picture or text after the selection has
// changed.
void PreviewSteps::clearPictures() {
    if (!form.JPEGImageScreenshot->isEmpty()) form.JPEGImageScreenshot->clear();
    if (!form.JPEGImageFlyer->isEmpty()) form.JPEGImageFlyer->clear();
    if (!form.JPEGImageRules->isEmpty()) form.JPEGImageRules->clear();
    if (!form.RichEditRules->document()->isEmpty()) form.RichEditRules->clear();
}

void PreviewSteps::loadRules(const std::string& rulesFile) {
    RulesText rules = loadRulesText(rulesFile);
    // The loader decides whether the text is markup. Plain text goes in by its own call, so that
    // characters such as "<" in it are shown and not read as tags.
    if (rules.html)
        form.RichEditRules->setHtml(QString::fromStdString(rules.text));
    else
        form.RichEditRules->setPlainText(QString::fromStdString(rules.text));
}

void PreviewSteps::setFavouriteCaptions(bool favourite) {
    // The caption names what the command will do next, not the present state: a favourite is
    // offered removal, any other table is offered adding.
    const QString caption = qStringFromUtf8(tr(favourite ? msg::RSdeleteFromFav : msg::RSaddToFav));
    form.ButtonFavourites->setText(caption);
    form.menuItemAddtoFavourites->setText(caption);
}

void PreviewSteps::showSelectedInCaption(const TableRecord& info) {
    QString caption = form.windowTitle();
    const QString selected = qStringFromUtf8(tr(msg::RSselected));
    const int at = caption.indexOf(selected);
    // Cuts off the part added for the previous selection, or the caption would grow with each one.
    // The 2 covers the " (" before the word: in "Tables (Selected: a.fpt)" the word is at 8, so
    // left(6) keeps "Tables". The lower bound of 0 covers a word found in the first two places.
    if (at >= 0) caption = caption.left(std::max(0, at - 2));
    caption += QStringLiteral(" (") + selected + QLatin1Char(' ') + qStringFromStored(fileNameOfPath(info.filepath)) +
               QLatin1Char(')');
    form.setWindowTitle(caption);
}

void PreviewSteps::configureCompact(QWidget* view, bool showPanel) {
    // Exactly the control passed as view stays visible; a null or foreign view would hide all
    // three.
    for (QWidget* candidate : {static_cast<QWidget*>(form.ListBox), static_cast<QWidget*>(form.TreeView),
                               static_cast<QWidget*>(form.StringGrid)})
        candidate->setVisible(candidate == view);
    form.PanelRight->setVisible(showPanel);
    if (form.Splitter) form.Splitter->setVisible(showPanel);
    form.JPEGImageScreenshot->hide();
    form.JPEGImageRules->hide();
    form.RichEditRules->hide();
    // The page buttons stay disabled until compactSelectionChanged finds out which files the
    // selected table has.
    form.RadioButtonScreenshot->setEnabled(false);
    form.RadioButtonRules->setEnabled(false);
    form.RadioButtonFlyer->setEnabled(false);
    // The separate windows may not have been created, hence the null tests. In a compact display
    // the previews belong in the panel, so windows that exist are hidden.
    if (form.formScreenshot) form.formScreenshot->hide();
    if (form.formRules) form.formRules->hide();
}

// The order matters: the controls are emptied first, then the checked page is loaded, then
// visibility is set from the files found. A null entry leaves the previous preview as it was.
void PreviewSteps::compactSelectionChanged(TableNode* entry) {
    if (!entry) return;
    const TableRecord& info = entry->info;
    clearPictures();
    const std::string screenshot = findScreenshot(state.programDir, info);
    const std::string flyer1 = findFlyer(state.programDir, state.config.flyersDir, info, 1);
    const std::string flyer2 = findFlyer(state.programDir, state.config.flyersDir, info, 2);
    const std::string& rules = info.rulesfile;
    // Just the checked page is loaded now. The other pages are filled by their own show step when
    // the user turns to them, which keeps moving through a long list quick.
    if (form.RadioButtonScreenshot->isChecked())
        showScreenshot(entry);
    else if (form.RadioButtonFlyer->isChecked())
        showFlyer(entry);
    else if (form.RadioButtonRules->isChecked())
        showRules(entry);
    // Index 0 stands for flyer 1, the one showFlyer loads into an emptied control.
    display.pictureIndex = 0;
    form.RadioButtonScreenshot->setEnabled(!screenshot.empty());
    form.RadioButtonRules->setEnabled(!rules.empty());
    form.RadioButtonFlyer->setEnabled(!flyer1.empty());
    form.RadioButtonFlyer->setText(qStringFromUtf8(tr(flyer2.empty() ? msg::RSflyer : msg::RSflyers)));
    const bool rulesPicture = !rules.empty() && isPictureRulesFile(rules);
    // The show steps make their control visible even when the table has no such file. These lines
    // settle it again: with the screenshot page checked and no screenshot found, showScreenshot
    // shows an empty picture and this hides it.
    form.JPEGImageScreenshot->setVisible(!screenshot.empty() && form.RadioButtonScreenshot->isChecked());
    form.JPEGImageFlyer->setVisible(!flyer1.empty() && form.RadioButtonFlyer->isChecked());
    form.JPEGImageRules->setVisible(rulesPicture && form.RadioButtonRules->isChecked());
    form.RichEditRules->setVisible(!rules.empty() && !rulesPicture && form.RadioButtonRules->isChecked());
    setFavouriteCaptions(info.favourite != 0);
    showSelectedInCaption(info);
}

// Loads when the control is empty and otherwise reuses what it holds, so going back to this page
// does not read the file again. A null entry therefore matters just when there is something to
// load; in that case the step ends before it changes any visibility.
void PreviewSteps::showScreenshot(TableNode* entry) {
    if (form.JPEGImageScreenshot->isEmpty()) {
        if (!entry) return;
        const std::string screenshot = findScreenshot(state.programDir, entry->info);
        if (screenshot.empty())
            form.JPEGImageScreenshot->clear();
        else
            form.JPEGImageScreenshot->loadFromFile(screenshot);
    }
    form.JPEGImageScreenshot->show();
    form.JPEGImageRules->hide();
    form.JPEGImageFlyer->hide();
    form.RichEditRules->hide();
}

void PreviewSteps::showRules(TableNode* entry) {
    // Rules fill either the picture or the text, so both must be empty before they count as not
    // loaded.
    if (form.JPEGImageRules->isEmpty() && form.RichEditRules->document()->isEmpty()) {
        if (!entry) return;
        const std::string& rules = entry->info.rulesfile;
        if (!rules.empty()) {
            if (isPictureRulesFile(rules)) {
                form.JPEGImageRules->loadFromFile(rules);
            } else {
                form.JPEGImageRules->clear();
                loadRules(rules);
            }
        }
    }
    form.JPEGImageScreenshot->hide();
    form.JPEGImageFlyer->hide();
    // The kind of rules is read back from the control that was filled, which also works when the
    // load above was skipped. A table without rules ends with the empty text control visible;
    // compactSelectionChanged hides it afterwards.
    const bool picture = !form.JPEGImageRules->isEmpty();
    form.JPEGImageRules->setVisible(picture);
    form.RichEditRules->setVisible(!picture);
}

// Loads flyer 1 into an empty control. If flyerClicked has already put a later flyer there, that
// one stays, in step with display.pictureIndex.
void PreviewSteps::showFlyer(TableNode* entry) {
    if (form.JPEGImageFlyer->isEmpty()) {
        if (!entry) return;
        const std::string flyer = findFlyer(state.programDir, state.config.flyersDir, entry->info, 1);
        if (flyer.empty())
            form.JPEGImageFlyer->clear();
        else
            form.JPEGImageFlyer->loadFromFile(flyer);
    }
    form.JPEGImageFlyer->show();
    form.JPEGImageScreenshot->hide();
    form.JPEGImageRules->hide();
    form.RichEditRules->hide();
}

// Moves to the next flyer that exists, with pictureIndex 0 to 2 standing for flyers 1 to 3. With
// flyers 1 and 3 present and the index at 0, index 1 finds no flyer 2, then index 2 loads flyer 3;
// the next click wraps to 0 and loads flyer 1.
void PreviewSteps::flyerClicked(TableNode* entry) {
    if (!entry) return;
    for (;;) {
        display.pictureIndex = static_cast<std::uint8_t>((display.pictureIndex + 1) % 3);
        const std::string flyer =
            findFlyer(state.programDir, state.config.flyersDir, entry->info, display.pictureIndex + 1);
        if (!flyer.empty()) {
            form.JPEGImageFlyer->loadFromFile(flyer);
            return;
        }
        // Back at index 0 without a file, the search gives up. This ends the loop for a table that
        // has no flyers, after three turns at most.
        if (display.pictureIndex == 0) return;
    }
}

// Goes round the pages in the order screenshot, rules, flyers, and steps through the flyers before
// it leaves their page. Disabled pages are passed over, so it relies on compactSelectionChanged
// having set the buttons for this entry.
void PreviewSteps::cyclePreview(TableNode* entry) {
    if (!entry) return;
    // With neither button enabled the present page stays checked.
    auto checkFirstEnabled = [this](QRadioButton* first, QRadioButton* second) {
        if (first->isEnabled())
            form.checkRadio(first);
        else if (second->isEnabled())
            form.checkRadio(second);
    };
    if (form.RadioButtonScreenshot->isChecked()) {
        checkFirstEnabled(form.RadioButtonRules, form.RadioButtonFlyer);
    } else if (form.RadioButtonRules->isChecked()) {
        checkFirstEnabled(form.RadioButtonFlyer, form.RadioButtonScreenshot);
    } else if (form.RadioButtonFlyer->isChecked()) {
        // On to a later flyer when its file exists (a name alone would step back to flyer 1
        // for ever); otherwise back to flyer 1 and on to the next page.
        bool laterFlyer = false;
        // The flyer shown is number pictureIndex + 1, so the search begins one later: index 0
        // tries flyers 2 and 3, index 1 tries flyer 3, and index 2 tries none.
        for (int k = display.pictureIndex + 2; k <= 3 && !laterFlyer; ++k)
            laterFlyer = !findFlyer(state.programDir, state.config.flyersDir, entry->info, k).empty();
        if (display.pictureIndex != 2 && laterFlyer) {
            flyerClicked(entry);
            return;
        }
        // From index 2 the step in flyerClicked lands on 0, which reloads flyer 1. The flyer page
        // thus starts from its first flyer when the cycle comes round again.
        display.pictureIndex = 2;
        flyerClicked(entry);
        checkFirstEnabled(form.RadioButtonScreenshot, form.RadioButtonRules);
    }
}

// Loads picture and rules at once, without the empty test of the compact steps, since both windows
// can be in view together.
void PreviewSteps::multiWindowSelectionChanged(TableNode* entry) {
    if (!entry) return;
    const TableRecord& info = entry->info;
    const std::string screenshot = findScreenshot(state.programDir, info);
    const std::string flyer1 = findFlyer(state.programDir, state.config.flyersDir, info, 1);
    const std::string flyer2 = findFlyer(state.programDir, state.config.flyersDir, info, 2);
    // A rules file that has gone since the matching pass counts as none: missing files
    // hide their window, they are no error.
    const std::string rules = previewFileExists(info.rulesfile) ? info.rulesfile : std::string();

    // One picture control serves both kinds here: the screenshot is preferred, and flyer 1 stands
    // in when there is none.
    if (!screenshot.empty())
        form.JPEGImageScreenshot->loadFromFile(screenshot);
    else if (!flyer1.empty())
        form.JPEGImageScreenshot->loadFromFile(flyer1);
    else
        form.JPEGImageScreenshot->clear();

    const bool rulesPicture = !rules.empty() && isPictureRulesFile(rules);
    // Without rules the two controls keep their old contents, and the visibility calls further
    // down hide them.
    if (!rules.empty()) {
        if (rulesPicture) {
            form.JPEGImageRules->loadFromFile(rules);
        } else {
            form.JPEGImageRules->clear();
            loadRules(rules);
        }
    }
    display.pictureIndex = 0;
    form.JPEGImageRules->setVisible(rulesPicture);
    form.RichEditRules->setVisible(!rules.empty() && !rulesPicture);

    const bool picture = !screenshot.empty() || !flyer1.empty();
    if (form.formScreenshot) {
        if (picture) {
            // name, " " + " Screenshot " + " " when there is a screenshot (else one blank),
            // then "and " + " " + "Flyer(s)" when there are a screenshot and a flyer.
            std::string rest = screenshot.empty() ? std::string(" ") : " " + tr(msg::RSscreenshot) + " ";
            if (!screenshot.empty() && !flyer1.empty())
                rest += tr(msg::RSand) + " " + tr(flyer2.empty() ? msg::RSflyer : msg::RSflyers);
            form.formScreenshot->setWindowTitle(qStringFromStored(info.name) + qStringFromUtf8(rest));
        }
        form.formScreenshot->setVisible(picture);
    }
    if (form.formRules) {
        // A window about to be hidden keeps its old title.
        if (!rules.empty()) form.formRules->setWindowTitle(qStringFromStored(info.name) + qStringFromUtf8(tr(msg::RSrules)));
        form.formRules->setVisible(!rules.empty());
    }
    setFavouriteCaptions(info.favourite != 0);
}

// Works like flyerClicked but over four places, and passes the index on as it is, without adding
// 1. From index 1 with a picture just at 0, it tries 2 and 3 in vain and then loads 0. Reaching 0
// without a picture ends the search and leaves the present picture in place.
void PreviewSteps::screenshotClicked(TableNode* entry) {
    if (!entry) return;
    for (;;) {
        display.pictureIndex = static_cast<std::uint8_t>((display.pictureIndex + 1) % 4);
        const int k = display.pictureIndex;
        const std::string picture =
            findCyclePicture(state.programDir, state.config.flyersDir, entry->info, k);
        if (!picture.empty()) {
            form.JPEGImageScreenshot->loadFromFile(picture);
            return;
        }
        if (k == 0) return;
    }
}

}  // namespace tc
