/*
 * Fills a list with the stored configurations and acts on the selected row: start, rename or
 * delete. Each time the dialog is shown, FormShow reads the names from the configuration store
 * again, and the button slots then find their target through selectedName. A configuration's
 * number is its row plus one, so the row order ties the list to the store. Starting writes that
 * number to the shared ProgramStart and closes the dialog, while renaming and deleting leave it
 * open.
 */
#include "configuration/gui/formstartconfiguration.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "application/configurationstore.h"
#include "application/programstart.h"
#include "configuration/configmessages.h"
#include "configuration/configurations.h"
#include "configuration/gui/mainhost.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Each item keeps the name's stored bytes beside the text it shows.
constexpr int kStoredNameRole = Qt::UserRole;

// Sets both forms together, so a row never shows one name and hands another to the store.
void setItemName(QListWidgetItem* item, const std::string& name) {
    item->setText(qStringFromStoredOneLine(name));
    item->setData(kStoredNameRole, QByteArray::fromStdString(name));
}

}  // namespace

// Only builds and connects the controls; the list stays empty until the dialog is shown. Each
// control has the dialog as its parent, so Qt deletes it with the dialog.
TFormStartConfiguration::TFormStartConfiguration(ProgramStart& start, ConfigurationStore& configurationStore,
                                                 MainHost* host, QWidget* parent)
    : QDialog(parent), start_(start), configurationStore_(configurationStore), host_(host) {
    setObjectName("FormStartConfiguration");
    setWindowTitle("Select Configuration");

    auto* layout = new QVBoxLayout(this);
    ListBoxConfigurations = new QListWidget(this);
    ListBoxConfigurations->setObjectName("ListBoxConfigurations");
    layout->addWidget(ListBoxConfigurations);
    CheckBoxAlwaysStart = new QCheckBox("Always start with this one", this);
    CheckBoxAlwaysStart->setObjectName("CheckBoxAlwaysStart");
    layout->addWidget(CheckBoxAlwaysStart);
    auto* buttons = new QHBoxLayout;
    ButtonStart = new QPushButton("Start Configuration", this);
    ButtonStart->setObjectName("ButtonStart");
    // Enter starts the configuration. The other two buttons give up autoDefault, since a focused
    // autoDefault button would otherwise take over Enter.
    ButtonStart->setDefault(true);
    ButtonRename = new QPushButton("Rename Configuration", this);
    ButtonRename->setObjectName("ButtonRename");
    ButtonRename->setAutoDefault(false);
    ButtonDelete = new QPushButton("Delete Configuration", this);
    ButtonDelete->setObjectName("ButtonDelete");
    ButtonDelete->setAutoDefault(false);
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonRename);
    buttons->addWidget(ButtonDelete);
    layout->addLayout(buttons);

    connect(ButtonStart, &QPushButton::clicked, this, &TFormStartConfiguration::ButtonStartClick);
    connect(ButtonRename, &QPushButton::clicked, this, &TFormStartConfiguration::ButtonRenameClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormStartConfiguration::ButtonDeleteClick);
    // The slot takes no arguments, so Qt drops the signal's item and the slot works from the
    // selection.
    connect(ListBoxConfigurations, &QListWidget::itemDoubleClicked, this,
            &TFormStartConfiguration::ButtonStartClick);
}

void TFormStartConfiguration::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Rebuilds the list from the store, clearing it first so that showing the dialog again doesn't add
// the names twice. Without a store the list stays empty and the box unchecked.
void TFormStartConfiguration::FormShow() {
    ListBoxConfigurations->clear();
    if (configurationStore_.configurations)
        for (const std::string& name : configurationStore_.configurations->configurationNames())
            setItemName(new QListWidgetItem(ListBoxConfigurations), name);
    // The configuration started last, else the current one.
    int row = 0;
    // Stored numbers count from 1 and rows from 0: a lastStarted of 3 selects row 2, and 0 means
    // none is recorded. The fallback number must fit the list, so "4" with three rows leaves row
    // 0.
    if (configurationStore_.configurations && configurationStore_.configurations->lastStarted() > 0)
        row = configurationStore_.configurations->lastStarted() - 1;
    else if (const long long current = leadingNumber(start_.configId);
             current >= 1 && current <= ListBoxConfigurations->count())
        row = static_cast<int>(current - 1);
    if (ListBoxConfigurations->count() > 0) ListBoxConfigurations->setCurrentRow(row);
    CheckBoxAlwaysStart->setChecked(configurationStore_.configurations &&
                                    configurationStore_.configurations->alwaysStartLast());
    ListBoxConfigurations->setFocus();
}

// A list can have a current item that isn't selected, so both are checked. On false, row and name
// keep the caller's values.
bool TFormStartConfiguration::selectedName(int& row, std::string& name) const {
    QListWidgetItem* item = ListBoxConfigurations->currentItem();
    if (!item || !item->isSelected()) return false;
    row = ListBoxConfigurations->row(item);
    // Taken from the stored bytes, because the shown text is a one-line form that need not match
    // the store's name.
    name = item->data(kStoredNameRole).toByteArray().toStdString();
    return true;
}

// Without a selection this starts the first configuration, unlike rename and delete, which report
// an error. Row 2 gives configId "3".
void TFormStartConfiguration::ButtonStartClick() {
    int row = 0;
    std::string name;
    if (!selectedName(row, name)) row = 0;
    start_.configId = std::to_string(row + 1);
    if (configurationStore_.configurations) {
        // Recording the choice may fail, for instance on a write. The error is shown, but configId
        // is already set, so the start still goes ahead.
        try {
            configurationStore_.configurations->setStarted(row + 1, CheckBoxAlwaysStart->isChecked());
        } catch (const std::exception& e) {
            prompts().error(displayText(e.what()));
        }
    }
    accept();
    if (host_ && configurationStore_.configurations)
        host_->setSwitchConfigurationEnabled(configurationStore_.configurations->configurationCount() > 1);
}

void TFormStartConfiguration::ButtonRenameClick() {
    int row = 0;
    std::string oldName;
    if (!selectedName(row, oldName)) {
        prompts().message(PromptKind::Error, "", displayText(tc::tr(msg::RSnoConfigSelected)),
                          PromptButtons::Ok);
        return;
    }
    std::optional<std::string> entered = prompts().inputText(displayText(tc::tr(msg::RSNewNameOfConfig)),
                                                             displayText(tc::tr(msg::RSNewConfigName)), "");
    // A cancelled prompt gives no value, and neither the store nor the row changes.
    if (!entered) return;
    const std::string newName = storageText(*entered);
    if (configurationStore_.configurations)
        configurationStore_.configurations->renameConfiguration(oldName, newName);
    // Changes the item in place, so the row keeps its position and its selection.
    setItemName(ListBoxConfigurations->item(row), newName);
}

void TFormStartConfiguration::ButtonDeleteClick() {
    int row = 0;
    std::string name;
    if (!selectedName(row, name)) {
        prompts().message(PromptKind::Error, "", displayText(tc::tr(msg::RSnoConfigSelected)),
                          PromptButtons::Ok);
        return;
    }
    if (!prompts().confirm(formatText(tc::tr(msg::RSdeleteConfiguration), {displayText(name)}))) return;
    // The store deletes first. If it throws, the row stays, and the list still matches what is
    // stored.
    try {
        if (configurationStore_.configurations) configurationStore_.configurations->deleteConfiguration(name);
    } catch (const std::exception& e) {
        prompts().error(displayText(e.what()));
        return;
    }
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete ListBoxConfigurations->takeItem(row);
    if (ListBoxConfigurations->count() > 0) ListBoxConfigurations->setCurrentRow(0);
}

}  // namespace tc
