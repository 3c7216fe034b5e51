// The collection reports: media missing for the tables found, newer versions in the
// database, and screenshots missing from the program's screenshot collection. Each reads
// the in-memory lists only and returns the text the report viewer shows.
#pragma once

#include <string>

#include "core/tablefile.h"

namespace tc {

struct AppState;
class TableList;

struct ReportText {
    std::string title;
    std::string text;
};

// Screenshots, flyers and rules files named by the found tables that exist nowhere the
// program looks for them.
ReportText missingFilesReport(const AppState& state);

// Found tables (identified by checksum) for which the database knows a latest version the
// user does not own.
ReportText newerVersionsReport(const AppState& state);

// Database entries whose screenshot is missing from the program's screenshot directory
// (Visual Pinball: vpDatabase, Future Pinball: fpDatabase).
ReportText missingScreenshotsReport(const AppState& state, Family family);

// A database file's date for the newer-versions report: the day in the system's short
// date format, "-" when the file does not exist.
std::string databaseFileDate(const std::string& path);

}  // namespace tc
