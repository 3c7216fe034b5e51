/*
 * Builds the settings dialog and moves values between its controls and state_.config. FormShow()
 * fills the controls when the dialog is shown, storeTexts() copies paths and switches back on each
 * edit, and loading_ keeps the filling itself from being stored. Table directories and the font
 * are changed in state_ by their own button handlers, while the display type and the start box are
 * read only on OK. ButtonCloseClick() is the way to disk: it checks the paths, asks for a name,
 * adds a configuration if the name differs, saves, and has the host apply the result.
 */
#include "configuration/gui/formconfig.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "application/appstate.h"
#include "application/config_file.h"
#include "configuration/configurations.h"
#include "configuration/gui/mainhost.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "mainwindow/launchproblem.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Paths are the file system's bytes; shown and typed as the file system names them.
QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
// Reverse of pathText(): turns what a field shows back into the bytes the configuration stores.
std::string pathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Keeps the slash: "/opt/vp/vp.exe" gives "/opt/vp/". A bare file name gives an empty string.
std::string directoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Stops at one character so that the root "/" survives; "/media/flyers//" becomes "/media/flyers".
std::string withoutTrailingSlash(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return directory;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key.
    // Turning that off leaves Enter to ButtonClose.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const char* caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // The buddy makes an "&" in the caption work: Alt+V on "&Visual Pinball executable:" moves the
    // focus to the field.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// state is held by reference and must outlive the dialog. host may be null; each use of host_
// tests it first.
TFormConfig::TFormConfig(AppState& state, MainHost* host, QWidget* parent)
    : QDialog(parent), state_(state), host_(host) {
    setObjectName("FormConfig");
    setWindowTitle("Configuration");

    auto* layout = new QVBoxLayout(this);

    // What a first start asks for and what OK does then (shown on the first start only).
    LabelFirstRun = new QLabel(
        "Welcome! Choose your Visual Pinball or Future Pinball program and add at least one directory "
        "that holds your tables. OK asks for a name for this configuration and saves it; then Tablecrate "
        "finds your tables and shows them.",
        this);
    LabelFirstRun->setObjectName("LabelFirstRun");
    LabelFirstRun->setWordWrap(true);
    LabelFirstRun->hide();
    layout->addWidget(LabelFirstRun);

    // Simulators.
    auto* programs = new QGroupBox("Pinball Programs", this);
    programs->setObjectName("GroupBoxPrograms");
    auto* programsLayout = new QGridLayout(programs);
    // The fields are created before their labels because makeLabel() needs the field as buddy.
    // Creation order is also Qt's default tab order, which puts each field just before its Browse
    // button.
    EditVPPath = makeEdit(programs, "EditVPPath");
    ButtonBrowseVP = makeButton(programs, "ButtonBrowseVP", "Browse...");
    EditFPPath = makeEdit(programs, "EditFPPath");
    ButtonBrowseFP = makeButton(programs, "ButtonBrowseFP", "Browse...");
    programsLayout->addWidget(makeLabel(programs, "LabelVPPath", "&Visual Pinball executable:", EditVPPath),
                              0, 0);
    programsLayout->addWidget(EditVPPath, 0, 1);
    programsLayout->addWidget(ButtonBrowseVP, 0, 2);
    programsLayout->addWidget(makeLabel(programs, "LabelFPPath", "&Future Pinball executable:", EditFPPath),
                              1, 0);
    programsLayout->addWidget(EditFPPath, 1, 1);
    programsLayout->addWidget(ButtonBrowseFP, 1, 2);
    layout->addWidget(programs);

    // Table directories.
    auto* dirs = new QGroupBox("Table Directories", this);
    dirs->setObjectName("GroupBoxDirs");
    auto* dirsLayout = new QHBoxLayout(dirs);
    ListBoxDirs = new QListWidget(dirs);
    ListBoxDirs->setObjectName("ListBoxDirs");
    ListBoxDirs->setMinimumHeight(90);
    auto* dirButtons = new QVBoxLayout;
    ButtonAdd = makeButton(dirs, "ButtonAdd", "Add...");
    ButtonDelete = makeButton(dirs, "ButtonDelete", "Delete");
    dirButtons->addWidget(ButtonAdd);
    dirButtons->addWidget(ButtonDelete);
    dirButtons->addStretch();
    dirsLayout->addWidget(ListBoxDirs, 1);
    dirsLayout->addLayout(dirButtons);
    layout->addWidget(dirs);

    // Display type.
    auto* display = new QGroupBox("Display Type", this);
    display->setObjectName("GroupBoxDisplayType");
    auto* displayLayout = new QGridLayout(display);
    // Makes the nine radio buttons exclusive and ties each one to its display type number through
    // the button id. FormShow() and checkedDisplayType() translate between the two with it.
    displayTypes_ = new QButtonGroup(this);
    // The last argument is the value that goes into state_.displayType, not a place on the screen.
    // The ids must stay as they are when buttons are rearranged, or a stored number would select a
    // different display.
    RadioButtonSimpleList = addDisplayRadio(displayTypes_, "RadioButtonSimpleList", "Simple List", 0);
    RadioButtonSimpleGrid = addDisplayRadio(displayTypes_, "RadioButtonSimpleGrid", "Simple Grid", 1);
    RadioButtonCompactGrid = addDisplayRadio(displayTypes_, "RadioButtonCompactGrid", "Compact Grid", 2);
    RadioButtonGridMultiWindow =
        addDisplayRadio(displayTypes_, "RadioButtonGridMultiWindow", "Grid Multi Window", 3);
    RadioButtonListMultiWindow =
        addDisplayRadio(displayTypes_, "RadioButtonListMultiWindow", "List Multi Window", 4);
    RadioButtonSimpleTree = addDisplayRadio(displayTypes_, "RadioButtonSimpleTree", "Simple Tree", 5);
    RadioButtonCompactTree = addDisplayRadio(displayTypes_, "RadioButtonCompactTree", "Compact Tree", 6);
    RadioButtonTreeMultiWindow =
        addDisplayRadio(displayTypes_, "RadioButtonTreeMultiWindow", "Tree Multi Window", 7);
    RadioButtonCompactList = addDisplayRadio(displayTypes_, "RadioButtonCompactList", "Compact List", 8);
    // Rows: simple, compact, multi window; columns: list, grid, tree.
    QRadioButton* grid[3][3] = {
        {RadioButtonSimpleList, RadioButtonSimpleGrid, RadioButtonSimpleTree},
        {RadioButtonCompactList, RadioButtonCompactGrid, RadioButtonCompactTree},
        {RadioButtonListMultiWindow, RadioButtonGridMultiWindow, RadioButtonTreeMultiWindow}};
    // Only the table above decides the position: Compact List has id 8 but sits in the second row,
    // first column.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) displayLayout->addWidget(grid[row][column], row, column);
    // The three list types are left out, so they can be chosen even when the constant is false.
    for (QRadioButton* radio : {RadioButtonSimpleGrid, RadioButtonCompactGrid, RadioButtonGridMultiWindow,
                                RadioButtonSimpleTree, RadioButtonCompactTree, RadioButtonTreeMultiWindow})
        radio->setEnabled(kGridAndTreeDisplaysAvailable);
    layout->addWidget(display);

    // Switches.
    auto* options = new QGroupBox("Options", this);
    options->setObjectName("GroupBoxOptions");
    auto* optionsLayout = new QVBoxLayout(options);
    CheckBoxKillPP = makeCheck(options, "CheckBoxKillPP", "Close pinball program when exiting a table");
    CheckBoxRecursively = makeCheck(options, "CheckBoxRecursively", "Don't search directories recursively");
    CheckBoxShowFileName =
        makeCheck(options, "CheckBoxShowFileName", "Show file path also (Tree- and Grid-view only)");
    CheckBoxSuppressExtraction = makeCheck(options, "CheckBoxSuppressExtraction",
                                           "Suppress automatic extraction of screenshots and rules ");
    for (QCheckBox* check :
         {CheckBoxKillPP, CheckBoxRecursively, CheckBoxShowFileName, CheckBoxSuppressExtraction})
        optionsLayout->addWidget(check);
    // Kept out of the loops over the other switches: it belongs to the start choice in
    // TConfigurations, not to state_.config, and takes effect only on OK.
    CheckBoxAlwaysStart =
        makeCheck(options, "CheckBoxAlwaysStart", "Always start with this configuration, without asking");
    optionsLayout->addWidget(CheckBoxAlwaysStart);
    layout->addWidget(options);

    // Additional media directories.
    auto* extra = new QGroupBox("Additional Directories", this);
    extra->setObjectName("GroupBoxAdditionalDirs");
    auto* extraLayout = new QGridLayout(extra);
    EditFlyersDir = makeEdit(extra, "EditFlyersDir");
    ButtonBrowseFlyersDir = makeButton(extra, "ButtonBrowseFlyersDir", "Browse...");
    EditRulesDir = makeEdit(extra, "EditRulesDir");
    ButtonBrowseRulesDir = makeButton(extra, "ButtonBrowseRulesDir", "Browse...");
    extraLayout->addWidget(makeLabel(extra, "LabelFlyersDir", "Flyers (optional):", EditFlyersDir), 0, 0);
    extraLayout->addWidget(EditFlyersDir, 0, 1);
    extraLayout->addWidget(ButtonBrowseFlyersDir, 0, 2);
    extraLayout->addWidget(makeLabel(extra, "LabelRulesDir", "Rules (optional):", EditRulesDir), 1, 0);
    extraLayout->addWidget(EditRulesDir, 1, 1);
    extraLayout->addWidget(ButtonBrowseRulesDir, 1, 2);
    layout->addWidget(extra);

    addTableDatabaseBox(layout);

    // Font, e-mail, OK and Cancel.
    auto* buttons = new QHBoxLayout;
    ButtonFont = makeButton(this, "ButtonFont", "Configure Font for Main Windows...");
    ButtonConfigureEmail = makeButton(this, "Button1", "Configure email...");
    // There is nothing to open yet; setEmailSettingsOpener() enables the button.
    ButtonConfigureEmail->setEnabled(false);
    ButtonClose = makeButton(this, "ButtonClose", "OK");
    // The one default button, so Enter in a text field presses OK. The next line undoes what
    // makeButton() switched off.
    ButtonClose->setDefault(true);
    ButtonClose->setAutoDefault(true);
    ButtonCancel = makeButton(this, "ButtonCancel", "Cancel");
    buttons->addWidget(ButtonFont);
    buttons->addWidget(ButtonConfigureEmail);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(ButtonClose, &QPushButton::clicked, this, &TFormConfig::ButtonCloseClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormConfig::ButtonCancelClick);
    connect(ButtonBrowseVP, &QPushButton::clicked, this, &TFormConfig::ButtonBrowseVPClick);
    connect(ButtonBrowseFP, &QPushButton::clicked, this, &TFormConfig::ButtonBrowseFPClick);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormConfig::ButtonAddClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormConfig::ButtonDeleteClick);
    connect(ButtonBrowseFlyersDir, &QPushButton::clicked, this, &TFormConfig::ButtonBrowseFlyersDirClick);
    connect(ButtonBrowseRulesDir, &QPushButton::clicked, this, &TFormConfig::ButtonBrowseRulesDirClick);
    connect(ButtonFont, &QPushButton::clicked, this, &TFormConfig::ButtonFontClick);
    connect(ButtonConfigureEmail, &QPushButton::clicked, this, &TFormConfig::ButtonConfigureEmailClick);

    // Every change reaches the configuration in memory at once.
    for (QLineEdit* edit : {EditVPPath, EditFPPath, EditFlyersDir, EditRulesDir})
        connect(edit, &QLineEdit::textChanged, this, &TFormConfig::storeTexts);
    // Like textChanged above, toggled also fires when code changes the control. The Browse
    // handlers depend on this, since they only set the field's text, and loadControls() has to
    // hold it back with loading_.
    for (QCheckBox* check :
         {CheckBoxKillPP, CheckBoxRecursively, CheckBoxShowFileName, CheckBoxSuppressExtraction})
        connect(check, &QCheckBox::toggled, this, &TFormConfig::storeTexts);

    // Fills the controls even before the first showing. Otherwise a call of storeTexts(), for
    // example from reject(), would copy empty fields over the paths in memory.
    loadControls();
}

QRadioButton* TFormConfig::addDisplayRadio(QButtonGroup* group, const char* name, const char* caption,
                                           int type) {
    auto* radio = new QRadioButton(caption, this);
    radio->setObjectName(name);
    // The id passed here is what checkedId() returns and what button() looks up.
    group->addButton(radio, type);
    return radio;
}

void TFormConfig::loadControls() {
    // Each setText() below fires storeTexts(), which reads all the fields at once. Without the
    // flag, filling EditVPPath would store the old text of EditFPPath into config.fpPath before
    // that value had been shown.
    loading_ = true;
    const Configuration& config = state_.config;
    EditVPPath->setText(pathText(config.vpPath));
    EditFPPath->setText(pathText(config.fpPath));
    // Rebuilt in the order of config.tableDirs, so that row i of the list is element i of the
    // vector. ButtonDeleteClick() relies on this match.
    ListBoxDirs->clear();
    for (const std::string& dir : config.tableDirs) ListBoxDirs->addItem(pathText(dir));
    EditFlyersDir->setText(pathText(config.flyersDir));
    EditRulesDir->setText(pathText(config.rulesDir));
    CheckBoxKillPP->setChecked(config.killAfterPlay);
    CheckBoxRecursively->setChecked(config.noRecursion);
    CheckBoxShowFileName->setChecked(config.showFilePath);
    CheckBoxSuppressExtraction->setChecked(config.suppressExtraction);
    loading_ = false;
}

void TFormConfig::storeTexts() {
    // Ignores the signals that loadControls() sets off while the controls are only partly filled.
    if (loading_) return;
    Configuration& config = state_.config;
    // The paths and switches are all copied, whichever control changed. tableDirs is missing here
    // because ButtonAddClick() and ButtonDeleteClick() keep it up to date themselves.
    config.vpPath = pathBytes(EditVPPath->text());
    config.fpPath = pathBytes(EditFPPath->text());
    config.flyersDir = pathBytes(EditFlyersDir->text());
    config.rulesDir = pathBytes(EditRulesDir->text());
    config.killAfterPlay = CheckBoxKillPP->isChecked();
    config.noRecursion = CheckBoxRecursively->isChecked();
    config.showFilePath = CheckBoxShowFileName->isChecked();
    config.suppressExtraction = CheckBoxSuppressExtraction->isChecked();
}

int TFormConfig::checkedDisplayType() const {
    // checkedId() is -1 while no button is checked; type 2, Compact Grid, then stands in, the same
    // fallback as in FormShow().
    int type = displayTypes_->checkedId();
    return type < 0 ? 2 : type;
}

void TFormConfig::setEmailSettingsOpener(std::function<void()> opener) {
    emailOpener_ = std::move(opener);
    // Tests the member, since opener has been moved from. Passing an empty function disables the
    // button again.
    ButtonConfigureEmail->setEnabled(static_cast<bool>(emailOpener_));
}

void TFormConfig::addTableDatabaseBox(QVBoxLayout* layout) {
    GroupBoxTableDatabase = new QGroupBox("Table Database", this);
    GroupBoxTableDatabase->setObjectName("GroupBoxTableDatabase");
    auto* box = new QHBoxLayout(GroupBoxTableDatabase);
    LabelNoTableDatabase = new QLabel(GroupBoxTableDatabase);
    LabelNoTableDatabase->setObjectName("LabelNoTableDatabase");
    LabelNoTableDatabase->setWordWrap(true);
    ButtonUpdateTableDatabase =
        makeButton(GroupBoxTableDatabase, "ButtonUpdateTableDatabase", "Update Table Database");
    ButtonImportTableDatabase =
        makeButton(GroupBoxTableDatabase, "ButtonImportTableDatabase", "Import Table Database...");
    box->addWidget(LabelNoTableDatabase, 1);
    box->addWidget(ButtonUpdateTableDatabase);
    box->addWidget(ButtonImportTableDatabase);
    // Stays hidden until showTableDatabaseBox() finds a reason to show it, which it cannot before
    // setTableDatabaseCommands() has supplied the actions.
    GroupBoxTableDatabase->hide();
    layout->addWidget(GroupBoxTableDatabase);
    for (QPushButton* button : {ButtonUpdateTableDatabase, ButtonImportTableDatabase})
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The action is looked up at the click, not captured, because both pointers are still
            // null when this connection is made.
            QAction* command =
                button == ButtonUpdateTableDatabase ? updateTableDatabase_ : importTableDatabase_;
            if (command) command->trigger();
            // The command may have put a database in place, so the box is checked again and
            // disappears if it is no longer needed.
            showTableDatabaseBox();
        });
}

void TFormConfig::setTableDatabaseCommands(QAction* update, QAction* import) {
    updateTableDatabase_ = update;
    importTableDatabase_ = import;
    // Also covers a dialog that is already visible when the commands arrive.
    showTableDatabaseBox();
}

void TFormConfig::showTableDatabaseBox() {
    // Offered while neither database file is there: a new installation.
    const bool missing =
        !fileExists(state_.path(kVpDatabaseFile)) && !fileExists(state_.path(kFpDatabaseFile));
    // Either database file is enough to hide the box, and so is a null action, because a button
    // without a command would do nothing.
    const bool shown = missing && updateTableDatabase_ && importTableDatabase_;
    if (shown) LabelNoTableDatabase->setText(qStringFromStored(tc::tr(msg::RSnoTableDatabase)));
    GroupBoxTableDatabase->setVisible(shown);
}

void TFormConfig::showEvent(QShowEvent* event) {
    // Runs before Qt's own handling, so a dialog that is opened again shows the present contents
    // of state_ and not what its controls held when it was closed.
    FormShow();
    QDialog::showEvent(event);
}

void TFormConfig::FormShow() {
    // Covers only what is kept in state_.config; the display type and the start box come from
    // elsewhere and are set below.
    loadControls();
    LabelFirstRun->setVisible(state_.firstRun);
    showTableDatabaseBox();
    int type = state_.displayType;
    // The ids run from 0 to 8. A number outside that range, such as 12, selects type 2 so that one
    // button is always checked.
    QAbstractButton* radio = displayTypes_->button(type >= 0 && type <= 8 ? type : 2);
    if (radio) radio->setChecked(true);
    const TConfigurations* configurations = state_.configurations.get();
    // With a single configuration there is nothing to choose between at the start, so the box is
    // hidden.
    CheckBoxAlwaysStart->setVisible(configurations && configurations->configurationCount() > 1);
    // Checked only if the automatic start is meant for this very configuration: with lastStarted()
    // at 2 and configId "1" the box is clear, although automatic start is on.
    CheckBoxAlwaysStart->setChecked(configurations && configurations->alwaysStartLast() &&
                                    std::to_string(configurations->lastStarted()) == state_.configId);
}

void TFormConfig::ButtonCloseClick() {
    // The checks below read config and not the controls, so it has to be current first.
    storeTexts();
    const Configuration& config = state_.config;
    // One simulator is enough, but at least one table directory is required.
    if ((config.vpPath.empty() && config.fpPath.empty()) || config.tableDirs.empty()) {
        PromptResult answer = prompts().message(
            PromptKind::Error, "", displayText(tc::tr(msg::RSconfigError)), PromptButtons::OkCancel);
        // OK goes back to the dialog for corrections. Another answer closes it and ends the
        // program; without a host the dialog just stays open.
        if (answer != PromptResult::Ok && host_) {
            reject();
            host_->quitProgram();
        }
        return;
    }

    // Asked on the first start only; later, a path is accepted as it stands.
    if (state_.firstRun && !simulatorPathsKept()) return;

    TConfigurations* configurations = state_.configurations.get();
    // Empty when there is no list or configId has no entry in it. The prompt then suggests
    // "Standard Configuration", and a name entered there counts as new.
    const std::string currentName =
        configurations ? configurations->currentConfigurationName(state_.configId) : "";
    std::optional<std::string> entered = prompts().inputText(
        displayText(tc::tr(msg::RSNameOfConfig)), displayText(tc::tr(msg::RSConfigName)),
        displayText(currentName.empty() ? std::string("Standard Configuration") : currentName));
    // Cancelling the name prompt returns to the dialog with nothing saved.
    if (!entered) return;
    // Converted before the comparison, because the names in the list are in stored form as well.
    const std::string name = storageText(*entered);

    try {
        // An exact comparison, unlike the search in deleteConfiguration(). A change from "Home" to
        // "home" therefore counts as a new name: the old entry is found and removed, and the new
        // spelling goes to the end of the list.
        if (configurations && name != currentName) {
            // Saved as a new configuration; the one the settings came from stays as it was.
            configurations->deleteConfiguration(name);
            // The deletion must come first because it renumbers. With three names, replacing one
            // leaves two, and the new one gets number 3. configId has to be set before
            // setStarted() and saveConfig() below are given it or state_.
            state_.configId = std::to_string(configurations->addConfiguration(name));
        }
        if (host_ && configurations)
            host_->setSwitchConfigurationEnabled(configurations->configurationCount() > 1);
        // The start choice: this configuration is offered first, and started without asking
        // while the box is checked.
        if (configurations && configurations->configurationCount() > 1)
            configurations->setStarted(static_cast<int>(leadingNumber(state_.configId)),
                                       CheckBoxAlwaysStart->isChecked());

        // Closes the dialog before the slower work. An exception thrown earlier, such as one from
        // setStarted(), is reported with the dialog still open; a later one is reported after it
        // has closed.
        accept();
        // Local to the try block, so it is destroyed before the handler below shows an error.
        BusyCursor busy;
        // The only place where the chosen radio button reaches state_. Cancel therefore drops a
        // changed display type, although it keeps edited paths and switches.
        state_.displayType = checkedDisplayType();
        // Saved first: if this throws, the host is not asked to apply the configuration.
        saveConfig(state_);
        if (host_) host_->applyConfiguration();
    } catch (const std::exception& e) {
        prompts().error(displayText(e.what()));
    }
}

bool TFormConfig::simulatorPathsKept() {
    const std::pair<QLineEdit*, const char*> simulators[] = {{EditVPPath, "Visual Pinball"},
                                                             {EditFPPath, "Future Pinball"}};
    for (const auto& [field, name] : simulators) {
        const std::string path = pathBytes(field->text());
        // An empty field is no problem here, as ButtonCloseClick() has already made sure that one
        // of the two is filled.
        if (path.empty()) continue;
        const std::string problem = simulatorPathProblem(name, path);
        // An empty text means that there is nothing to report about this path.
        if (problem.empty()) continue;
        // A simulator not installed yet may be kept; No returns to the field.
        if (prompts().message(PromptKind::Warning, "", problem + "\r\n" + tc::tr(msg::RSkeepSimulatorPath),
                              PromptButtons::YesNo) != PromptResult::Yes) {
            // Puts the cursor in the field in question with its text selected, ready to be typed
            // over. The other simulator is not looked at until the next OK.
            field->setFocus();
            field->selectAll();
            return false;
        }
    }
    return true;
}

// Goes through the override below, so the storing is done in one place for each way of cancelling.
void TFormConfig::ButtonCancelClick() { reject(); }

void TFormConfig::reject() {
    // Cancel, Escape and the window's close button: what was typed stays in memory.
    storeTexts();
    QDialog::reject();
}

std::optional<std::string> TFormConfig::browseExecutable(const std::string& title,
                                                         const std::string& current) {
    // Native Linux builds of the simulators have no ".exe": the programs come first, both
    // native ones and Windows ones; the start is the directory of the path in the field.
    const std::string filter = std::string("Programs, native and Windows (*)|") + kExecutableFiles + "|" +
                               tc::tr(msg::RSexeSuffix) + "|All files (*)|*";
    // An empty field or a bare file name gives an empty start directory.
    return prompts().openFile(displayText(title), displayText(filter), directoryOf(current), 1);
}

// No result means that the user cancelled, and the field keeps its text. Otherwise setText() fires
// textChanged, and storeTexts() puts the path into the configuration; the other Browse handlers
// work the same way.
void TFormConfig::ButtonBrowseVPClick() {
    if (std::optional<std::string> file =
            browseExecutable(tc::tr(msg::RSselectVPExe), pathBytes(EditVPPath->text())))
        EditVPPath->setText(pathText(*file));
}

void TFormConfig::ButtonBrowseFPClick() {
    if (std::optional<std::string> file =
            browseExecutable(tc::tr(msg::RSselectFPExe), pathBytes(EditFPPath->text())))
        EditFPPath->setText(pathText(*file));
}

void TFormConfig::ButtonAddClick() {
    // The chooser starts at the directory added last, or with an empty path while there is none.
    std::string initial = state_.config.tableDirs.empty() ? std::string() : state_.config.tableDirs.back();
    std::optional<std::string> folder =
        prompts().chooseFolder(displayText(tc::tr(msg::RSaddTableDirectory)), initial);
    if (!folder || folder->empty()) return;
    // Table directories are stored with a trailing slash, whereas the flyers and rules handlers
    // strip it.
    std::string dir = withTrailingSlash(*folder);
    // Appended to the vector and to the list box together, which keeps rows and elements in step.
    state_.config.tableDirs.push_back(dir);
    ListBoxDirs->addItem(pathText(dir));
}

void TFormConfig::ButtonDeleteClick() {
    int row = ListBoxDirs->currentRow();
    // A current row need not be selected, so the selection is tested too; otherwise a directory
    // that is not highlighted could be removed.
    if (row < 0 || !ListBoxDirs->currentItem() || !ListBoxDirs->currentItem()->isSelected()) {
        prompts().message(PromptKind::Error, "", displayText(tc::tr(msg::RSnoDirSel)), PromptButtons::Ok);
        return;
    }
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete ListBoxDirs->takeItem(row);
    std::vector<std::string>& dirs = state_.config.tableDirs;
    // The same row number serves both: removing row 1 of three erases dirs[1], and the later ones
    // move up in the list and in the vector alike.
    if (row < static_cast<int>(dirs.size())) dirs.erase(dirs.begin() + row);
}

// Opens at the directory already set. A root directory keeps its single slash when the result is
// trimmed.
void TFormConfig::ButtonBrowseFlyersDirClick() {
    if (std::optional<std::string> folder = prompts().chooseFolder(
            displayText(tc::tr(msg::RSselectFlyersDirectory)), state_.config.flyersDir))
        EditFlyersDir->setText(pathText(withoutTrailingSlash(*folder)));
}

void TFormConfig::ButtonBrowseRulesDirClick() {
    if (std::optional<std::string> folder =
            prompts().chooseFolder(displayText(tc::tr(msg::RSselectRulesDirectory)), state_.config.rulesDir))
        EditRulesDir->setText(pathText(withoutTrailingSlash(*folder)));
}

// Goes straight into state_.mainFont, with no control in between, so a chosen font outlasts
// Cancel. Leaving the font chooser without a choice changes nothing.
void TFormConfig::ButtonFontClick() {
    if (std::optional<FontSpec> font = prompts().chooseFont(state_.mainFont)) state_.mainFont = *font;
}

void TFormConfig::ButtonConfigureEmailClick() {
    // The slot is public and can be called while the button is disabled; calling an empty
    // std::function would throw.
    if (emailOpener_) emailOpener_();
}

}  // namespace tc
