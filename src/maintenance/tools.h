// The administrator's database tools: checksum lists of table directories, the statistics
// line per database and the replacement of "?" fields that the found tables can fill.
#pragma once

#include <string>

#include "core/tablefile.h"

namespace tc {

struct CollectionSettings;
class ProgressSink;
class TableList;
struct TableLists;

// The checksum list file written into a directory.
inline constexpr const char* kCrcListFile = "CRC32s.txt";

// Writes directory + "CRC32s.txt": one line "$XXXXXXXX name" (CR LF) per table file of the
// directory, in name order. With knownEntries given, only files whose checksum no entry of
// that list (user-only entries aside) has as its search name. Returns the lines written.
// Throws FileError when a table file cannot be read or the list cannot be written; an
// earlier list then stays as it was.
int writeCrcList(const std::string& directory, const TableList* knownEntries, ProgressSink& progress);

// One line per database: unique tables (name and type, without regard to case) and
// checksum entries.
std::string statisticsText(const TableLists& lists);
inline constexpr const char* kStatisticsTitle = "Statistics";

// Fills "?" and empty fields of the database lines whose search name a found table has,
// from that table, keeping a copy of the file as ".bak", and loads the databases again. A
// found table of another version than its line's (a version the database does not know)
// fills nothing.
// Returns the report ("Nothing found." when no line changed; the file-not-found text when
// the database file is missing). Throws FileError when a file cannot be read or written;
// the database file then stays as it was.
std::string replaceUnneededQuestionMarks(TableLists& lists, const CollectionSettings& settings, Family family,
                                         ProgressSink& progress);
inline constexpr const char* kReplaceResultsTitle = "Results";
// Asked before the replacement runs.
inline constexpr const char* kReplaceQuestion =
    "This function works only if:\r\n1. This current configuration shows all tables you have\r\n"
    "2. With the last start of Tablecrate no table was found for the first time\r\n"
    "If the second is not true, just restart Tablecrate and try again.\r\nContinue now?";

}  // namespace tc
