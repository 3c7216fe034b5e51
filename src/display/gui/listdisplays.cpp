#include "display/gui/listdisplays.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextEdit>

#include "core/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/preview.h"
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

QString TMainDisplaySimpleList::rowText(const tabletyp& info) {
    std::string text = info.name;
    if (!info.version.empty()) text += " " + info.version;
    if (info.favourite == 1) text += " ***";
    return qs(text);
}

void TMainDisplaySimpleList::fillDisplay() {
    QListWidget* list = form.ListBox;
    list->clear();
    if (state.vpTables.empty() && state.fpTables.empty()) {
        prompts().message(PromptKind::Information, "", tr(msg::RSnoTableFound), PromptButtons::Ok);
    } else {
        list->setUpdatesEnabled(false);
        for (TableList* tables : {&state.vpTables, &state.fpTables}) {
            for (listelem* node = tables->first(); node; node = node->next) {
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
            listelem* entry = entryAt(position);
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
    listelem* entry = selectedEntry();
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

listelem* TMainDisplaySimpleList::selectedEntry() {
    const QList<QListWidgetItem*> selected = form.ListBox->selectedItems();
    return selected.isEmpty() ? nullptr : itemEntry(selected.first());
}

listelem* TMainDisplaySimpleList::entryAt(int position) {
    if (position < 0 || position >= form.ListBox->count()) return nullptr;
    return itemEntry(form.ListBox->item(position));
}

// ---- compact list ------------------------------------------------------------------

TMainDisplayCompactList::TMainDisplayCompactList(AppState& state, TFormMain& form)
    : TMainDisplaySimpleList(state, form, kCompactList, false) {
    putPreviewControlsBack();
    showView(form.ListBox);
    form.PanelRight->show();
    if (form.Splitter) form.Splitter->show();
    form.JPEGImageScreenshot->hide();
    form.JPEGImageRules->hide();
    form.RichEditRules->hide();
    form.RadioButtonScreenshot->setEnabled(false);
    form.RadioButtonRules->setEnabled(false);
    form.RadioButtonFlyer->setEnabled(false);
    hideSeparateWindows();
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
    listelem* entry = selectedEntry();
    if (!entry) return;
    const tabletyp& info = entry->info;
    clearPreview();
    const std::string screenshot = findScreenshot(state.programDir, info);
    const std::string flyer1 = findFlyer(state.programDir, state.config.flyersDir, info, 1);
    const std::string flyer2 = findFlyer(state.programDir, state.config.flyersDir, info, 2);
    const std::string& rules = info.rulesfile;
    if (form.RadioButtonScreenshot->isChecked())
        showScreenshot();
    else if (form.RadioButtonFlyer->isChecked())
        showFlyer();
    else if (form.RadioButtonRules->isChecked())
        showRules();
    pictureIndex = 0;
    form.RadioButtonScreenshot->setEnabled(!screenshot.empty());
    form.RadioButtonRules->setEnabled(!rules.empty());
    form.RadioButtonFlyer->setEnabled(!flyer1.empty());
    form.RadioButtonFlyer->setText(qu(tr(flyer2.empty() ? msg::RSflyer : msg::RSflyers)));
    const bool rulesPicture = !rules.empty() && isPictureRulesFile(rules);
    form.JPEGImageScreenshot->setVisible(!screenshot.empty() && form.RadioButtonScreenshot->isChecked());
    form.JPEGImageFlyer->setVisible(!flyer1.empty() && form.RadioButtonFlyer->isChecked());
    form.JPEGImageRules->setVisible(rulesPicture && form.RadioButtonRules->isChecked());
    form.RichEditRules->setVisible(!rules.empty() && !rulesPicture && form.RadioButtonRules->isChecked());
    setFavouriteCaptions(info.favourite != 0);

    QString caption = form.windowTitle();
    const QString selected = qu(tr(msg::RSselected));
    const int at = caption.indexOf(selected);
    if (at >= 0) caption = caption.left(std::max(0, at - 2));
    std::size_t slash = info.filepath.rfind('/');
    caption += QStringLiteral(" (") + selected + QLatin1Char(' ') +
               qs(slash == std::string::npos ? info.filepath : info.filepath.substr(slash + 1)) + QLatin1Char(')');
    form.setWindowTitle(caption);
}

void TMainDisplayCompactList::showScreenshot() {
    if (form.JPEGImageScreenshot->isEmpty()) {
        listelem* entry = selectedEntry();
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

void TMainDisplayCompactList::showRules() {
    if (form.JPEGImageRules->isEmpty() && form.RichEditRules->document()->isEmpty()) {
        listelem* entry = selectedEntry();
        if (!entry) return;
        const std::string& rules = entry->info.rulesfile;
        if (!rules.empty()) {
            if (isPictureRulesFile(rules)) {
                form.JPEGImageRules->loadFromFile(rules);
            } else {
                form.JPEGImageRules->clear();
                loadRulesInto(rules);
            }
        }
    }
    form.JPEGImageScreenshot->hide();
    form.JPEGImageFlyer->hide();
    const bool picture = !form.JPEGImageRules->isEmpty();
    form.JPEGImageRules->setVisible(picture);
    form.RichEditRules->setVisible(!picture);
}

void TMainDisplayCompactList::showFlyer() {
    if (form.JPEGImageFlyer->isEmpty()) {
        listelem* entry = selectedEntry();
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

void TMainDisplayCompactList::flyerClicked() {
    listelem* entry = selectedEntry();
    if (!entry) return;
    for (;;) {
        pictureIndex = static_cast<std::uint8_t>((pictureIndex + 1) % 3);
        const std::string flyer = findFlyer(state.programDir, state.config.flyersDir, entry->info, pictureIndex + 1);
        if (!flyer.empty()) {
            form.JPEGImageFlyer->loadFromFile(flyer);
            return;
        }
        if (pictureIndex == 0) return;
    }
}

void TMainDisplayCompactList::cyclePreview() {
    listelem* entry = selectedEntry();
    if (!entry) return;
    auto checkFirstEnabled = [&](QRadioButton* first, QRadioButton* second) {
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
        // Go on to a later flyer when one exists; otherwise back to flyer 1 and on to the
        // next page.
        bool laterFlyer = false;
        for (int k = pictureIndex + 2; k <= 3 && !laterFlyer; ++k)
            laterFlyer = !findFlyer(state.programDir, state.config.flyersDir, entry->info, k).empty();
        if (pictureIndex != 2 && laterFlyer) {
            flyerClicked();
            return;
        }
        pictureIndex = 2;
        flyerClicked();
        checkFirstEnabled(form.RadioButtonScreenshot, form.RadioButtonRules);
    }
}

// ---- list multi window -------------------------------------------------------------

TMainDisplayListMultiWindow::TMainDisplayListMultiWindow(AppState& state, TFormMain& form)
    : TMainDisplaySimpleList(state, form, kListMultiWindow, true) {
    movePreviewToSeparateWindows();
}

void TMainDisplayListMultiWindow::loadSettings() { readSettingsFile(); }

void TMainDisplayListMultiWindow::saveSettings() {
    DisplaySettingsValues values;
    values.savedWidth = savedWidth;
    writeSettings(settingsFileName(), values);
}

void TMainDisplayListMultiWindow::screenshotClicked() {
    listelem* entry = selectedEntry();
    if (!entry) return;
    for (;;) {
        pictureIndex = static_cast<std::uint8_t>((pictureIndex + 1) % 4);
        const int k = pictureIndex;
        const std::string picture = findCyclePicture(state.programDir, state.config.flyersDir, entry->info, k);
        if (!picture.empty()) {
            form.JPEGImageScreenshot->loadFromFile(picture);
            return;
        }
        if (k == 0) return;
    }
}

}  // namespace tc
