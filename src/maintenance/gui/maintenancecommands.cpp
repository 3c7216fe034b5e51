/*
 * Fills the "Extra" and "Admin" menus with the report and tool items and runs the matching tool
 * when one is triggered. The tools are free functions; the methods here feed them the collection,
 * directory and progress sink from host_ and pass the resulting text to one of the host's two
 * viewers. Items that exist once for VP and once for FP share a method that takes the family or
 * the list. Replacing question marks also brackets its work with the host's two list-change
 * callbacks, since the views must not hold entries while the databases are reloaded.
 */
#include "maintenance/gui/maintenancecommands.h"

#include <QAction>
#include <QMenu>

#include "application/appstate.h"
#include "core/text.h"
#include "maintenance/dbcheck.h"
#include "maintenance/reports.h"
#include "maintenance/tools.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// The menu owns the new action. A null before makes Qt append it at the end of the menu.
QAction* makeItem(QMenu* menu, QAction* before, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, action);
    return action;
}

// Runs a tool; a failure reaches the error box.
template <typename Work>
void reportingFailures(Work&& work) {
    // Exceptions must not travel out of a slot into Qt's event loop, so they stop here. Only types
    // derived from std::exception are caught.
    try {
        work();
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
    }
}

}  // namespace

MaintenanceCommands::MaintenanceCommands(MaintenanceHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    QMenu* extra = host_.extraMenu;
    // The report and export items head the menu.
    QAction* beforeSeparator = extra->actions().isEmpty() ? nullptr : extra->actions().first();
    // Returns the action so that making, connecting and storing an item fit in one expression. The
    // handlers take no argument, so the checked flag of triggered is dropped.
    auto connectItem = [this](QAction* action, void (MaintenanceCommands::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    menuItemShowMissingFilesforExistingTables =
        connectItem(makeItem(extra, beforeSeparator, "menuItemShowMissingFilesforExistingTables",
                             "Show Missing Files for Existing Tables"),
                    &MaintenanceCommands::menuItemShowMissingFilesforExistingTablesClick);
    // The switch of that report: pictures never known ("?") or none ("-") are no files.
    menuItemMissingFilesNeverKnown = makeItem(extra, beforeSeparator, "menuItemMissingFilesNeverKnown",
                                              "Missing Files Also for Pictures Never Known (?)");
    // This item has no handler; its check mark is simply read when the missing-files report is
    // made.
    menuItemMissingFilesNeverKnown->setCheckable(true);
    menuItemShowNewerVersionsofExistingTables =
        connectItem(makeItem(extra, beforeSeparator, "menuItemShowNewerVersionsofExistingTables",
                             "Show Newer Versions of Existing Tables"),
                    &MaintenanceCommands::menuItemShowNewerVersionsofExistingTablesClick);
    menuItemExportTableInformation = connectItem(
        makeItem(extra, beforeSeparator, "menuItemExportTableInformation", "Export Table Information"),
        &MaintenanceCommands::menuItemExportTableInformationClick);

    QMenu* admin = host_.adminMenu;
    // Null stands for the end of the menu, so the items follow whatever it already holds, in the
    // order of the calls below.
    QAction* end = nullptr;
    auto adminItem = [&](const char* name, const char* caption, void (MaintenanceCommands::*handler)()) {
        return connectItem(makeItem(admin, end, name, caption), handler);
    };
    menuItemCheckTableInformationFile =
        adminItem("menuItemCheckTableInformationFile", "Check VP Data Base",
                  &MaintenanceCommands::menuItemCheckTableInformationFileClick);
    CheckFPDataBase1 =
        adminItem("CheckFPDataBase1", "Check FP Data Base", &MaintenanceCommands::CheckFPDataBase1Click);
    menuItemCalculateCRC32forDirectory =
        adminItem("menuItemCalculateCRC32forDirectory", "Calculate CRC32 for Directory...",
                  &MaintenanceCommands::menuItemCalculateCRC32forDirectoryClick);
    menuItemCalculateMissingCRC32forDirectory =
        adminItem("menuItemCalculateMissingCRC32forDirectory",
                  "Calculate CRC32 for Directory Missing in VP Data Base...",
                  &MaintenanceCommands::menuItemCalculateMissingCRC32forDirectoryClick);
    CalculateCRC32forDirectoryMissinginFPDataBase1 =
        adminItem("CalculateCRC32forDirectoryMissinginFPDataBase1",
                  "Calculate CRC32 for Directory Missing in FP Data Base...",
                  &MaintenanceCommands::CalculateCRC32forDirectoryMissinginFPDataBase1Click);
    ShowMissingScreenshotsForAllTables1 =
        adminItem("ShowMissingScreenshotsForAllTables1", "Show Missing Screenshots For All VP Tables",
                  &MaintenanceCommands::ShowMissingScreenshotsForAllTables1Click);
    ShowMissingScreenshotsForAllFPTables1 =
        adminItem("ShowMissingScreenshotsForAllFPTables1", "Show Missing Screenshots For All FP Tables",
                  &MaintenanceCommands::ShowMissingScreenshotsForAllFPTables1Click);
    menuItemRepairdatfile = adminItem("menuItemRepairdatfile", "Get Statistic Information",
                                      &MaintenanceCommands::menuItemRepairdatfileClick);
    menuItemReplaceunneededbyinTablecratedat =
        adminItem("menuItemReplaceunneededbyinTablecratedat", "Replace unneeded ? by - in Tablecrate.dat",
                  &MaintenanceCommands::menuItemReplaceunneededbyinTablecratedatClick);
    ReplaceunneededbyinTablecrateFPdat1 =
        adminItem("ReplaceunneededbyinTablecrateFPdat1", "Replace unneeded ? by - in Tablecrate.FPdat",
                  &MaintenanceCommands::ReplaceunneededbyinTablecrateFPdat1Click);
}

// Calls makeReport before returning and does not keep it, so callers may pass lambdas that capture
// by reference.
void MaintenanceCommands::showReportOf(const std::function<ReportText()>& makeReport) {
    reportingFailures([&] {
        ReportText report;
        {
            // The inner block ends the busy cursor before the viewer opens. When makeReport
            // throws, the cursor is likewise gone before the error box appears, and no viewer is
            // opened.
            BusyCursor busy;
            report = makeReport();
        }
        host_.showText(report.text, report.title);
    });
}

void MaintenanceCommands::menuItemShowMissingFilesforExistingTablesClick() {
    showReportOf([&] {
        return missingFilesReport(host_.state.collection, host_.state.programDir, host_.state.config,
                                  menuItemMissingFilesNeverKnown->isChecked());
    });
}

// The comparison uses the lists in memory; the program directory only serves to date the two
// database files.
void MaintenanceCommands::menuItemShowNewerVersionsofExistingTablesClick() {
    showReportOf([&] { return newerVersionsReport(host_.state.collection, host_.state.programDir); });
}

// Calling an empty std::function would throw, so without this callback the item does nothing.
void MaintenanceCommands::menuItemExportTableInformationClick() {
    if (host_.showExportDialog) host_.showExportDialog();
}

// Goes through the family's database, so tables the user does not have are covered too.
void MaintenanceCommands::missingScreenshots(Family family) {
    showReportOf(
        [&] { return missingScreenshotsReport(host_.state.collection, host_.state.programDir, family); });
}

// Unlike showReportOf, this sets no busy cursor but hands the progress sink to the tool, and the
// text goes to the report viewer. If the check throws, the user sees the error and no report.
void MaintenanceCommands::checkDatabase(Family family) {
    reportingFailures([&] {
        CheckResult result =
            checkDatabaseFile(host_.state.collection, host_.state.programDir, family, host_.progress);
        host_.showReport(result.text, kCheckResultsTitle);
    });
}

void MaintenanceCommands::menuItemCalculateMissingCRC32forDirectoryClick() {
    crcList(&host_.state.vpDatabase);
}

void MaintenanceCommands::CalculateCRC32forDirectoryMissinginFPDataBase1Click() {
    crcList(&host_.state.fpDatabase);
}

// knownEntries is null for the plain directory item and points to the VP or FP database for the
// two "Missing in" items. It is the application's own list, not a copy, and is used only during
// this call.
void MaintenanceCommands::crcList(const TableList* knownEntries) {
    std::optional<std::string> directory = prompts().chooseFolder("", host_.state.programDir);
    // No choice and an empty path are treated alike: the command ends without a message.
    if (!directory || directory->empty()) return;
    reportingFailures([&] { writeCrcList(*directory, knownEntries, host_.progress); });
}

// Only shows the statistics text, whatever the name of the handler suggests.
void MaintenanceCommands::menuItemRepairdatfileClick() {
    host_.showReport(statisticsText(host_.state.collection), kStatisticsTitle);
}

// Asks first, lets the views release their entries, runs the tool, has the views rebuilt and shows
// the result last. Without the confirmation nothing is touched.
void MaintenanceCommands::replaceQuestionMarks(Family family) {
    if (!prompts().confirm(kReplaceQuestion)) return;
    std::string result;
    bool reloaded = false;
    reportingFailures([&] {
        if (host_.beforeListsChange) host_.beforeListsChange();
        // Set before the tool starts, so that the views are rebuilt even if it throws halfway. In
        // that case the error box comes first, afterListsChange still runs, and the empty result
        // means no report. If beforeListsChange itself throws, the flag stays false and
        // afterListsChange is not called.
        reloaded = true;
        result = replaceUnneededQuestionMarks(host_.state.collection, host_.state.collectionSettings(),
                                              family, host_.progress);
    });
    // Guarded on its own, so a failure while showing the tables again does not swallow the tool's
    // report.
    if (reloaded && host_.afterListsChange) reportingFailures([&] { host_.afterListsChange(); });
    if (!result.empty()) host_.showReport(result, kReplaceResultsTitle);
}

}  // namespace tc
