// The menu items of the reports and database tools: the report items of the "Extra" menu
// and the items of the "Admin" menu, with their handlers.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "maintenance/reports.h"

class QAction;
class QMenu;

namespace tc {

struct AppState;
class ProgressSink;
class TableList;

// What the tools need of the main window and the application.
struct MaintenanceHost {
    AppState& state;
    QMenu* extraMenu;  // the report items go at its top
    QMenu* adminMenu;
    ProgressSink& progress;
    // The plain text viewer (reports) and the text report viewer (tool results).
    std::function<void(const std::string& text, const std::string& title)> showText;
    std::function<void(const std::string& text, const std::string& title)> showReport;
    // Called around a reload of the databases: the views let go of the entries, then the
    // tables are matched and shown again.
    std::function<void()> beforeListsChange;
    std::function<void()> afterListsChange;
    // Shows the export dialog.
    std::function<void()> showExportDialog;
};

class MaintenanceCommands : public QObject {
    Q_OBJECT
public:
    MaintenanceCommands(MaintenanceHost host, QObject* parent);

public slots:
    void menuItemShowMissingFilesforExistingTablesClick();
    void menuItemShowNewerVersionsofExistingTablesClick();
    void menuItemExportTableInformationClick();
    void menuItemCheckTableInformationFileClick() { checkDatabase(Family::VisualPinball); }
    void CheckFPDataBase1Click() { checkDatabase(Family::FuturePinball); }
    void menuItemCalculateCRC32forDirectoryClick() { crcList(nullptr); }
    void menuItemCalculateMissingCRC32forDirectoryClick();
    void CalculateCRC32forDirectoryMissinginFPDataBase1Click();
    void ShowMissingScreenshotsForAllTables1Click() { missingScreenshots(Family::VisualPinball); }
    void ShowMissingScreenshotsForAllFPTables1Click() { missingScreenshots(Family::FuturePinball); }
    void menuItemRepairdatfileClick();
    void menuItemReplaceunneededbyinTablecratedatClick() { replaceQuestionMarks(Family::VisualPinball); }
    void ReplaceunneededbyinTablecrateFPdat1Click() { replaceQuestionMarks(Family::FuturePinball); }

private:
    void checkDatabase(Family family);
    void crcList(const TableList* knownEntries);
    void missingScreenshots(Family family);
    // A report made under the busy cursor and shown in the text window; failures are said.
    void showReportOf(const std::function<ReportText()>& makeReport);
    void replaceQuestionMarks(Family family);

    MaintenanceHost host_;

    // Controls; the language files and the tests find them by their object names.
    QAction* menuItemShowMissingFilesforExistingTables = nullptr;
    QAction* menuItemMissingFilesNeverKnown = nullptr;  // checkable
    QAction* menuItemShowNewerVersionsofExistingTables = nullptr;
    QAction* menuItemExportTableInformation = nullptr;
    QAction* menuItemCheckTableInformationFile = nullptr;
    QAction* CheckFPDataBase1 = nullptr;
    QAction* menuItemCalculateCRC32forDirectory = nullptr;
    QAction* menuItemCalculateMissingCRC32forDirectory = nullptr;
    QAction* CalculateCRC32forDirectoryMissinginFPDataBase1 = nullptr;
    QAction* ShowMissingScreenshotsForAllTables1 = nullptr;
    QAction* ShowMissingScreenshotsForAllFPTables1 = nullptr;
    QAction* menuItemRepairdatfile = nullptr;
    QAction* menuItemReplaceunneededbyinTablecratedat = nullptr;
    QAction* ReplaceunneededbyinTablecrateFPdat1 = nullptr;
};

}  // namespace tc
