/*
 * Owns the program's state and windows and steers them from creation to close. The constructor
 * reads the command line, creates the windows and connects the command groups to them.
 * showMainWindow settles language and configuration, and FormShow then runs the one-time start:
 * load the configuration, build a display, match the tables and show them. Later changes of
 * display type, configuration or edit mode take the same path again, and each removes the old
 * display before building the new one, because displays share the main window's views and refer to
 * entries of the collection. FormClose saves and releases in the reverse direction.
 */
#include "mainwindow/gui/application.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>
#include <QTreeWidget>
#include <iostream>

#include "application/config_file.h"
#include "configuration/configurations.h"
#include "configuration/gui/formconfig.h"
#include "configuration/gui/formstartconfiguration.h"
#include "core/cmdline.h"
#include "core/errors.h"
#include "core/favourites.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/programdirlock.h"
#include "core/text.h"
#include "dialogs/gui/smalldialogs.h"
#include "display/gui/displayfactory.h"
#include "display/gui/griddisplays.h"
#include "display/gui/maindisplay.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "display/settings.h"
#include "editing/gui/formedit.h"
#include "email/gui/formconfigemail.h"
#include "email/gui/formsendemail.h"
#include "email/gui/formtablerating.h"
#include "maintenance/gui/editmodecommands.h"
#include "maintenance/gui/formexport.h"
#include "maintenance/gui/maintenancecommands.h"
#include "mainwindow/gui/emailcommands.h"
#include "mainwindow/gui/formmain.h"
#include "mainwindow/gui/tablecommands.h"
#include "mainwindow/gui/vpinmamecommands.h"
#include "mainwindow/tablelauncher.h"
#include "matching/crc.h"
#include "matching/gui/backgroundchecksums.h"
#include "matching/gui/forminitialisation.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "platform/gui/qtprompts.h"
#include "platform/gui/translate.h"
#include "platform/prompts.h"
#include "tablefiles/gui/formtableinfo.h"
#include "vpinmame/controller.h"
#include "vpinmame/gui/formvpinmame.h"
#include "vpinmame/gui/formvpinmameinfo.h"
#include "vpsdb/gui/tabledatabasecommands.h"

namespace tc {

// The order of creation matters: many windows take references or pointers to earlier ones, which
// must exist by then. Most get the main window as parent and are deleted with it.
Application::Application(const std::string& executableDir, const std::vector<std::string>& arguments) {
    // Creating the main window runs its creation handler before any other window exists.
    FormCreate(executableDir, arguments);
    // Needs the program directory that FormCreate has just put into the state, because the error
    // file's path is derived from it.
    tableLauncher = std::make_unique<TableLauncher>(state.config, state.path(kSimulatorErrorFile));
    formMain = new TFormMain(state, *this, *tableLauncher);
    // The window shows the tables before their CRCs are read.
    backgroundChecksums = new BackgroundChecksums(state.collection, formMain);
    state.collection.checksumsLater = true;
    // New and incompletely described table files give what they hold to the passes.
    state.collection.setExtractor(&tableFileExtractor_);
    formConfig = new TFormConfig(state, formMain, formMain);
    formSendEmail = new TFormSendEmail(state.config, formMain);
    // A child of the configuration dialog, so that it answers also while that is modal.
    formConfigEmail = new TFormConfigEmail(state.config, *formSendEmail, formConfig);
    formTableRating = new TFormTableRating(state.config, *formSendEmail, formMain);
    aboutBox = new TAboutBox(state.start, formMain);
    formViewTextFile = new TFormViewTextFile(formMain);
    // This window and the rules window get no parent, so the destructor deletes them itself.
    formScreenshot = new TFormScreenshot();
    formRules = new TFormRules();
    formShowText = new TFormShowText(formMain);
    formGetText = new TFormGetText(formMain);
    formInitialisation = new TFormInitialisation(formMain);
    formEdit = new TFormEdit(state, formMain, formMain);
    // The callback copies the pointer to the edit dialog, not a reference to the member, so
    // formEdit must already be created here.
    formTableInfo = new TFormTableInfo(
        state, [edit = formEdit](TableNode* entry) { return edit->saveEntryQuietly(entry); }, formMain);
    formLinks = new TFormLinks(formMain);
    formStartConfiguration =
        new TFormStartConfiguration(state.start, state.configurationStore, formMain, formMain);
    formMain->formScreenshot = formScreenshot;
    formMain->formRules = formRules;
    installTableInformationCommands(*formMain, *formEdit, *formTableInfo);
    installEmailCommands(state, *formMain, *formConfig, *formTableInfo,
                         {*formConfigEmail, *formSendEmail, *formTableRating});
    installTableDatabaseCommands({state, formMain, formMain->systemMenu(),
                                  [main = formMain](QAction* item) { main->insertSystemMenuItem(item); },
                                  progressSink(), [this] { applyConfiguration(); }});
    // The two actions are looked up in the system menu, so this has to follow the installation of
    // the table database commands above.
    formConfig->setTableDatabaseCommands(tableDatabaseAction(formMain->systemMenu(), false),
                                         tableDatabaseAction(formMain->systemMenu(), true));
    installVPinMame(*this);
    // Comes after formInitialisation exists, since the host takes its progress sink by reference.
    installMaintenanceCommands();
}

void Application::installMaintenanceCommands() {
    formExport = new TFormExport(
        state.collection,
        [this](int position) -> const TableRecord* {
            // The display is asked for at each call instead of being captured, because it is
            // replaced on every switch and may be absent in between. Without a display or an entry
            // the export gets a null pointer.
            TableNode* entry = formMain->display() ? formMain->display()->entryAt(position) : nullptr;
            return entry ? &entry->info : nullptr;
        },
        formMain);
    // The empty braces stand for callbacks that are assigned below; all must be set before the
    // host is moved into the commands object.
    MaintenanceHost host{state, formMain->extraMenu(), formMain->adminMenu(), progressSink(), {}, {}, {}, {},
                         {}};
    host.showText = [this](const std::string& text, const std::string& title) {
        formShowText->showText(text, title);
    };
    host.showReport = [this](const std::string& text, const std::string& title) {
        formViewTextFile->showTextReport(text, title);
    };
    host.beforeListsChange = [this] { state.collection.aboutToChange(); };
    host.afterListsChange = [this] {
        // Lists changed by a maintenance command are matched again at once. Table files that could
        // not be read and match caches that could not be written are reported one after the other,
        // without undoing the match.
        MatchResult result = state.collection.matchAgain(progressSink());
        reportUnreadableFiles(result.unreadableFiles);
        for (const std::string& failure : result.unwrittenMatchCaches) prompts().error(displayText(failure));
    };
    host.showExportDialog = [this] {
        formExport->show();
        formExport->raise();
        formExport->activateWindow();
    };
    maintenanceCommands = new MaintenanceCommands(std::move(host), formMain);

    EditModeHost edit{state,
                      formMain->adminMenu(),
                      formMain->popupMenu(),
                      formMain->views().grid,
                      formMain->saveDatabaseButton(),
                      {},
                      {},
                      {}};
    edit.showEditMode = [this](Family family) {
        BusyCursor busy;
        // The shown entries and the old display go first, since they refer to the lists that
        // reloadDatabases replaces. The edit flag is set before the grid display is built, and the
        // databases are loaded last, when a display is there to take them.
        formMain->dropShownEntries();
        formMain->setDisplay(nullptr);
        state.editModeOn = true;
        formMain->setDisplay(std::make_unique<TMainDisplayGridMultiWindow>(
            state, *formMain,
            family == Family::FuturePinball ? GridEditMode::FuturePinball : GridEditMode::VisualPinball));
        state.collection.reloadDatabases();
    };
    edit.showNormalDisplay = [this] {
        // Cleared first, because switchDisplayType and FormClose treat the display as an editing
        // grid while it is set. The rest is the usual sequence of display, font, display settings
        // and tables.
        state.editModeOn = false;
        createDisplay(state.displayType);
        applyFont();
        formMain->display()->loadSettings();
        loadAndShowTables();
    };
    edit.gridClicked = [this] { formMain->StringGridClick(); };
    editModeCommands = new EditModeCommands(std::move(edit), formMain);
}

Application::~Application() {
    // The dialogs are children of the main window; the separate preview windows may hold
    // the main window's preview controls and go after it.
    delete formMain;
    formMain = nullptr;
    delete formScreenshot;
    delete formRules;
    // The current language file is registered as a plain pointer to an object the state owns, so
    // it is withdrawn before the state goes.
    setCurrentLanguageFile(nullptr);
}

void Application::FormCreate(const std::string& executableDir, const std::vector<std::string>& arguments) {
    const CommandLine commandLine = parseCommandLine(executableDir, arguments);
    state.language = commandLine.language;
    state.adminMode = commandLine.adminMode;
    state.cellClipboard.clear();
    state.programDir = commandLine.programDir;
    state.helpFile = commandLine.helpFile;
    // Needs programDir, as do the configurations and match caches opened further down.
    removeLeftoversOfCrashedWriters(state.programDir);
    // Where no lock can be had, shared files are refused; the user hears why once.
    ProgramDirLock::setUnlockableNotice([](const std::string& problem) {
        prompts().message(PromptKind::Warning, "", displayText(problem), PromptButtons::Ok);
    });
    for (const std::string& failure : state.collection.release()) prompts().error(displayText(failure));
    // Display type and configuration number are starting values; the choice of a configuration and
    // its file can replace them later.
    state.displayType = 2;
    state.configId = "1";
    state.configurations = std::make_unique<TConfigurations>(state.programDir);
    state.collection.openMatchCaches();
    state.mainFont = FontSpec{};
}

std::vector<QWidget*> Application::windowsInTranslationOrder() const {
    // FormEdit, FormVPinMame, FormVPinMameInfo and FormTableInfo follow FormInitialisation;
    // FormExport follows FormLinks. Those windows come with their own dialogs.
    std::vector<QWidget*> windows{formMain,        formConfig,   formConfigEmail,       formSendEmail,
                                  formTableRating, aboutBox,     formViewTextFile,      formScreenshot,
                                  formRules,       formShowText, formGetText,           formInitialisation,
                                  formEdit,        formVPinMame, formVPinMameInfo,      formTableInfo,
                                  formLinks,       formExport,   formStartConfiguration};
    // Windows that were not created are null here and would otherwise reach the translation.
    std::erase(windows, nullptr);
    return windows;
}

void Application::applyLanguage() {
    if (languageApplied_) return;
    // Set before the file is opened, so a language without a file is tried once and the windows
    // keep their built-in texts. Both showMainWindow and FormShow call this, and whichever comes
    // first does the work.
    languageApplied_ = true;
    state.languageFile = openLanguageFile(state.programDir, state.language + ".ini");
    if (state.languageFile) {
        setCurrentLanguageFile(state.languageFile.get());
        translateWindows(windowsInTranslationOrder(), *state.languageFile);
    }
}

void Application::showMainWindow() {
    applyLanguage();
    try {
        chooseConfiguration(true);
    } catch (const std::exception& failure) {
        prompts().message(PromptKind::Error, "", displayText(failure.what()), PromptButtons::Ok);
    }
    // Set even when the choice failed, so that startUp does not ask a second time. It must be set
    // before the window is shown, because startUp reads and clears it.
    configurationChosen_ = true;
    formMain->show();
}

void Application::chooseConfiguration(bool programStart) {
    TConfigurations* configurations = state.configurations.get();
    const int count = configurations ? configurations->configurationCount() : 0;
    // With one configuration or none there is nothing to choose, and configId keeps its value. The
    // last one started is taken without a dialog only at program start; a later switch shows the
    // dialog even if that option is on.
    if (count > 1) {
        if (programStart && configurations->alwaysStartLast())
            state.configId = std::to_string(configurations->lastStarted());
        else
            formStartConfiguration->exec();
    }
    // The dialog may have deleted configurations.
    formMain->setSwitchConfigurationEnabled(configurations && configurations->configurationCount() > 1);
    // The next choice offers the configuration started now first.
    const long long number = leadingNumber(state.configId);
    // The count is read again because the dialog may have shortened the list. If three
    // configurations became two and configId is still "3", nothing is recorded. The first test
    // also ensures that configurations is not null.
    if (count > 1 && number >= 1 && number <= configurations->configurationCount()) {
        try {
            configurations->setStarted(static_cast<int>(number), configurations->alwaysStartLast());
        } catch (const std::exception& failure) {
            // Failing to record the choice only affects what is offered next time, so it goes to
            // the error stream and the start continues.
            std::cerr << "Tablecrate: " << failure.what() << std::endl;
        }
    }
}

void Application::FormShow() {
    // A window can be shown more than once, for example after being hidden; the start must run
    // only the first time.
    if (shown_) return;
    shown_ = true;
    applyLanguage();
    formMain->setAdminMenuShown(state.adminMode);
    state.controllerConnected = connectController && connectController();
    if (!state.controllerConnected) formMain->setVPinMameMenuShown(false);
    startUp();
    // Set after startUp, which reads it to tell the program's start from a later call. It is set
    // also when startUp reported a failure, since that function catches its exceptions.
    startedUp_ = true;
    if (afterStartUp) afterStartUp();
}

void Application::createDisplay(int displayType) {
    // The new display fills the views itself; the old one's rows go with it.
    formMain->dropShownEntries();
    // The old display is destroyed before the new one is constructed. Passing the new one directly
    // would let both exist at once on the same views.
    formMain->setDisplay(nullptr);
    formMain->setDisplay(createDisplayObject(displayType, state, *formMain));
}

void Application::switchDisplayType(int displayType) {
    TMainDisplay* current = formMain->display();
    if (state.editModeOn || !current || current->typeNumber() == normalDisplayType(displayType)) return;
    try {
        BusyCursor busy;
        // Selection and table types are copied out now, because createDisplay destroys the object
        // that current points to.
        const std::string selected = TMainDisplay::entryKey(current->selectedEntry());
        const std::vector<std::string> types = current->tableTypes();
        // Saved while state.displayType still names the old type. A failure here is reported and
        // does not stop the switch.
        TFormMain::reportFailures([current] { current->saveSettings(); });
        state.displayType = displayType;
        // No name is asked: the configuration being used keeps the type (a first run that
        // was cancelled has none to keep it in).
        if (fileExists(state.configFile())) saveConfig(state);
        // A display type with settings of its own brings its own window place; one without takes
        // over the present place. The place is held while the display is built, and during
        // loadSettings only if there are no own settings.
        const bool ownPlace = fileExists(displaySettingsFile(state.programDir, state.configId, displayType));
        formMain->holdWindowPlace(true);
        createDisplay(displayType);
        applyFont();
        if (ownPlace && formMain->isMaximized()) formMain->showNormal();
        formMain->holdWindowPlace(!ownPlace);
        formMain->display()->loadSettings();
        formMain->holdWindowPlace(false);
        formMain->display()->takeOverTableTypes(types);
        // Has to be set before fillDisplay, so that the previously selected table is known when
        // the rows are filled.
        if (!selected.empty()) formMain->display()->lastSelectedTable = selected;
        formMain->display()->fillDisplay();
    } catch (const std::exception& failure) {
        // Releases the hold when the switch broke off halfway; otherwise the window place would
        // stay held.
        formMain->holdWindowPlace(false);
        prompts().message(PromptKind::Error, "", displayText(failure.what()), PromptButtons::Ok);
    }
}

void Application::applyFont() {
    // Stays empty for a negative colour, and the view then gets no text colour. Example: 33023 is
    // 0x80FF, which gives red 255, green 128 and blue 0.
    std::optional<QColor> textColour;
    if (state.mainFont.color >= 0) {
        // The platform's colour value: red in the lowest byte.
        const auto value = static_cast<unsigned long long>(state.mainFont.color);
        textColour = QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                            static_cast<int>((value >> 16) & 0xFF));
    }
    formMain->setViewFont(toQFont(state.mainFont), textColour);
}

void Application::updateStartMenus() {
    const bool visualPinball = !state.config.vpPath.empty();
    // The configuration may name the library, or a simulator that carries one.
    if (!state.controllerConnected && connectController) state.controllerConnected = connectController();
    // Items for a simulator are shown only if its path is configured. The VPinMAME menu needs both
    // the Visual Pinball path and a connected controller, so a failed connection is tried again on
    // each call.
    formMain->setStartItemsShown(visualPinball, !state.config.fpPath.empty());
    formMain->setVPinMameMenuShown(visualPinball && state.controllerConnected);
}

void Application::loadAndShowTables() {
    {
        // The inner block ends the busy cursor before the first-run tips open below.
        BusyCursor busy;
        MatchResult result = state.collection.reload(progressSink());
        reportPassFailures(result);
    }
    updateStartMenus();
    if (state.firstRun) {
        showBasicTips();
        state.firstRun = false;
    }
}

void Application::startUp() {
    try {
        // At the program's start the configuration may have been chosen before the window
        // was drawn.
        if (!configurationChosen_) chooseConfiguration(!startedUp_);
        configurationChosen_ = false;
        state.vpDatFileSize = fileSizeOf(state.path(kVpDatabaseFile));
        state.fpDatFileSize = fileSizeOf(state.path(kFpDatabaseFile));
        // Only a missing file is a first run: anything else of that name is read or named.
        if (!loadConfig(state)) state.firstRun = true;
        formConfig->loadControls();
        // The display follows loadConfig because the configuration can change the display type.
        // Its settings are loaded after the font is applied, and the tables come last.
        createDisplay(state.displayType);
        applyFont();
        formMain->display()->loadSettings();
        if (!fileExists(state.configFile())) {
            // First run: the dialog's OK loads and shows the tables; Cancel leaves the
            // display empty.
            formConfig->exec();
            // The program may have been ended while the dialog was open; the main window is then
            // already closing and its menus are left alone.
            if (quitting_) return;
        } else {
            loadAndShowTables();
        }
        updateStartMenus();
    } catch (const std::exception& failure) {
        prompts().message(PromptKind::Error, "", displayText(failure.what()), PromptButtons::Ok);
    }
}

void Application::applyConfiguration() {
    try {
        BusyCursor busy;
        formMain->clearViewSelections();
        formMain->dropShownEntries();
        formMain->setDisplay(nullptr);
        // The lists may be freed only after the selections, shown entries and display are gone,
        // since these lead to entries inside them.
        state.collection.freeLists();
        createDisplay(state.displayType);
        applyFont();
        formMain->display()->loadSettings();
        loadAndShowTables();
    } catch (const std::exception& failure) {
        prompts().message(PromptKind::Error, "", displayText(failure.what()), PromptButtons::Ok);
    }
}

void Application::FormClose() {
    if (closed_) return;
    closed_ = true;
    tableLauncher->closeWatch().stop();
    // In edit mode the display is the editing grid, not the user's normal display, so its settings
    // are not saved.
    if (!(state.adminMode && state.editModeOn) && formMain->display())
        TFormMain::reportFailures([this] { formMain->display()->saveSettings(); });
    // What the match caches learned is kept for the next start.
    for (const std::string& failure : state.collection.release()) prompts().error(displayText(failure));
    state.configurations.reset();
    // Withdrawn before the object is destroyed by the reset below, which would otherwise leave a
    // dangling pointer for later text lookups.
    setCurrentLanguageFile(nullptr);
    state.languageFile.reset();
    // The program ends with the main window: the other windows close with it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != formMain && window->isVisible()) window->close();
}

void Application::showConfigurationDialog() {
    formConfig->show();
    formConfig->raise();
    formConfig->activateWindow();
}

void Application::showBasicTips() {
    const std::string tips = tr(msg::RSbasicTipsP1) + tr(msg::RSbasicTipsP2) + tr(msg::RSbasicTipsP3) +
                             tr(msg::RSbasicTipsP4) + tr(msg::RSbasicTipsP5) + tr(msg::RSbasicTipsP6);
    formShowText->showText(tips, tr(msg::RSsomeBasicTips));
}

void Application::showLinks() { formLinks->open(); }

void Application::showAbout() { aboutBox->open(); }

void Application::quitProgram() {
    // Set before the window closes, because startUp checks it once its modal configuration dialog
    // returns.
    quitting_ = true;
    formMain->close();
    QCoreApplication::quit();
}

// Usable only after the constructor has created formInitialisation, which serves as the shared
// progress display for matching, table database and maintenance commands.
ProgressSink& Application::progressSink() { return *formInitialisation; }

}  // namespace tc
