// The System menu's "Import Table Database..." and "Update Table Database": the
// community's table database from a file or from the web, imported into the program's
// database files, after which the collection is loaded and matched anew.
#pragma once

namespace tc {

class Application;

// Adds the two items to the main window's System menu, before its separator.
void installTableDatabaseCommands(Application& app);

// The two commands (the menu items run them).
void importTableDatabase(Application& app);
void updateTableDatabase(Application& app);

}  // namespace tc
