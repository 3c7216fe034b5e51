// The System menu's "Import Table Database..." and "Update Table Database": the
// community's table database from a file or from the web, imported into the program's
// database files, after which the collection is loaded and matched anew.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tc {

struct AppState;
class ProgressSink;

// What the two commands need of the application and its main window.
struct TableDatabaseHost {
    AppState& state;
    // The main window: the download's progress dialog is modal to it.
    QWidget* window;
    // The "System" menu, which owns the two items, and how an item goes into it (above its
    // separator).
    QMenu* systemMenu;
    std::function<void(QAction* item)> addSystemMenuItem;
    ProgressSink& progress;
    // Loads, matches and shows the collection again, now with the imported database.
    std::function<void()> showCollectionAgain;
};

// Adds the two items to the main window's System menu, before its separator, and to the
// information line that the main window shows above the tables while no table database is
// installed.
void installTableDatabaseCommands(const TableDatabaseHost& host);
// One of the two items of the System menu (after installTableDatabaseCommands).
QAction* tableDatabaseAction(const QMenu* systemMenu, bool import);

// The two commands (the menu items run them).
void importTableDatabase(const TableDatabaseHost& host);
void updateTableDatabase(const TableDatabaseHost& host);

}  // namespace tc
