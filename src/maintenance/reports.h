// The collection reports: media missing for the tables found, newer versions in the
// database, and screenshots missing from the program's screenshot collection. Each reads
// the in-memory lists only and returns the text the report viewer shows.
#pragma once

#include <string>

#include "core/tablefile.h"

namespace tc {

struct Configuration;
class TableList;
struct TableLists;

struct ReportText {
    std::string title;
    std::string text;
};

// Screenshots, flyers and rules files named by the found tables that exist nowhere the
// program looks for them (the program directory's media directories, the table's own
// directory, the configured flyers directory). A picture named "?" (never known) or "-"
// (none) is no file and is left out unless neverKnownToo.
ReportText missingFilesReport(const TableLists& lists, const std::string& programDir,
                              const Configuration& config, bool neverKnownToo = false);

// Found tables identified by the database (by checksum or by name) for which it knows a
// latest version of the same game (name, type, maker and year) that the user does not own;
// the database files' dates from programDir. A table of a version the database does not
// know is compared by its version number where both versions have one.
ReportText newerVersionsReport(const TableLists& lists, const std::string& programDir);

// Database entries whose screenshot is missing from the program's screenshot directory
// (Visual Pinball: vpDatabase, Future Pinball: fpDatabase).
ReportText missingScreenshotsReport(const TableLists& lists, const std::string& programDir, Family family);

// A database file's date for the newer-versions report: the day in the system's short
// date format, "-" when the file does not exist.
std::string databaseFileDate(const std::string& path);

}  // namespace tc
