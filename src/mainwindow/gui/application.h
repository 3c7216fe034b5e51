// The application: the program-wide state and the nineteen windows, created once in a
// fixed order and alive until the end, and the start-up sequence that configures, loads,
// matches and shows the collection.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "editing/extraction_impl.h"

class QWidget;

namespace tc {

class ProgressSink;
class TAboutBox;
class TFormConfig;
class TFormConfigEmail;
class TFormEdit;
class TFormExport;
class TFormGetText;
class TFormInitialisation;
class TFormLinks;
class TFormMain;
class TFormRules;
class TFormScreenshot;
class TFormSendEmail;
class TFormShowText;
class TFormStartConfiguration;
class TFormTableInfo;
class TFormTableRating;
class TFormViewTextFile;
class TFormVPinMame;
class TFormVPinMameInfo;
class MaintenanceCommands;
class EditModeCommands;
class TController;
class BackgroundChecksums;
class TableLauncher;

class Application {
    // The automatic extraction of the collection's passes: made before the state that uses
    // it, gone after it.
    TableFileExtractor tableFileExtractor_;

public:
    // executableDir: the directory of the program file; arguments: the parameters after it.
    Application(const std::string& executableDir, const std::vector<std::string>& arguments);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    AppState state;
    // Plays the tables and starts the simulators alone; the main window shows what it
    // tells. Made before the windows, gone after them.
    std::unique_ptr<TableLauncher> tableLauncher;

    // The windows in creation order; null for the windows that this build does not have yet.
    TFormMain* formMain = nullptr;
    TFormConfig* formConfig = nullptr;
    TAboutBox* aboutBox = nullptr;
    TFormViewTextFile* formViewTextFile = nullptr;
    TFormScreenshot* formScreenshot = nullptr;
    TFormRules* formRules = nullptr;
    TFormShowText* formShowText = nullptr;
    TFormGetText* formGetText = nullptr;
    TFormInitialisation* formInitialisation = nullptr;
    TFormEdit* formEdit = nullptr;
    TFormVPinMame* formVPinMame = nullptr;
    TFormVPinMameInfo* formVPinMameInfo = nullptr;
    TFormTableInfo* formTableInfo = nullptr;
    TFormLinks* formLinks = nullptr;
    TFormConfigEmail* formConfigEmail = nullptr;
    TFormSendEmail* formSendEmail = nullptr;
    TFormTableRating* formTableRating = nullptr;
    TFormExport* formExport = nullptr;
    TFormStartConfiguration* formStartConfiguration = nullptr;
    // The reports and database tools of the "Extra" and "Admin" menus.
    MaintenanceCommands* maintenanceCommands = nullptr;
    // The administrator's database edit modes and the grid commands that come with them.
    EditModeCommands* editModeCommands = nullptr;
    // The CRCs each pass leaves for later, computed after the tables are shown.
    BackgroundChecksums* backgroundChecksums = nullptr;

    // The main window's creation: command line, program directory, help file, CRC table,
    // configurations, match caches, font.
    void FormCreate(const std::string& executableDir, const std::vector<std::string>& arguments);
    // The program's start: the language file, the configuration chosen (when there is more
    // than one) before the main window is drawn, then the main window shown, whose first
    // showing runs FormShow.
    void showMainWindow();
    // The main window's first showing: language file, administrator menu, controller,
    // start-up sequence. Runs once.
    void FormShow();
    // Runs once the first start-up (configuration, matching pass, display) is done.
    std::function<void()> afterStartUp;
    // Whether the first start-up is done.
    bool startedUp() const { return startedUp_; }
    // Chooses the configuration, reads it, makes the display and loads, matches and shows
    // the tables (or, on a first run, shows the configuration dialog).
    void startUp();
    // The main window closing: display settings, lists, configurations list, match caches.
    void FormClose();

    void createDisplay(int displayType);
    // The View menu's switch to another display type: the configuration keeps the type, the
    // tables stay loaded and the selected one selected; a type without a place of its own
    // leaves the window's size and state as they are.
    void switchDisplayType(int displayType);
    void applyFont();
    void updateStartMenus();
    // The configuration dialog's OK after it saved the configuration: a new display,
    // databases, matching, filling, start menus, Basic Tips on a first run.
    void applyConfiguration();

    void showConfigurationDialog();
    void showBasicTips();
    void showLinks();
    void showAbout();
    void quitProgram();
    ProgressSink& progressSink();

    // The windows in the order the language file translates them.
    std::vector<QWidget*> windowsInTranslationOrder() const;

    // Connects the VPinMAME controller; false when it is not available.
    std::function<bool()> connectController = [] { return false; };
    // The VPinMAME controller the "VPinMame" windows share.
    std::unique_ptr<TController> vpinMameController;

private:
    void installMaintenanceCommands();
    void loadAndShowTables();
    // Opens the language file and translates the windows; once.
    void applyLanguage();
    // With more than one configuration: the Select Configuration dialog, or at the program's
    // start the configuration to always start with.
    void chooseConfiguration(bool programStart);

    bool shown_ = false;
    bool languageApplied_ = false;
    bool configurationChosen_ = false;
    bool startedUp_ = false;
    bool closed_ = false;
    bool quitting_ = false;
};

}  // namespace tc
