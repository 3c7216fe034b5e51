// The lists of a collection as the model code reads and fills them: the two table
// databases, the two lists of tables found, and the data files the last load left out.
#pragma once

#include <string>
#include <vector>

#include "core/tabledb.h"
#include "core/tablefile.h"

namespace tc {

struct TableLists {
    TableList vpDatabase;
    TableList fpDatabase;
    TableList vpTables;
    TableList fpTables;
    // Data files left out of the last load because they could not be read: the texts
    // that say so, shown once when the matching pass ends.
    std::vector<std::string> unreadableDataFiles;
    // The database files ("Tablecrate.dat", "Tablecrate.FPdat") the last load did not find:
    // each family without one has an empty database.
    std::vector<std::string> missingDatabases;
    // Neither database file exists: no table database is installed.
    bool noDatabaseInstalled() const { return missingDatabases.size() == 2; }

    TableList& database(Family family) { return family == Family::FuturePinball ? fpDatabase : vpDatabase; }
    const TableList& database(Family family) const {
        return family == Family::FuturePinball ? fpDatabase : vpDatabase;
    }
    TableList& found(Family family) { return family == Family::FuturePinball ? fpTables : vpTables; }
    const TableList& found(Family family) const {
        return family == Family::FuturePinball ? fpTables : vpTables;
    }
};

}  // namespace tc
