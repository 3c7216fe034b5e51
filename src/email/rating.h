// Rating a table: the rating e-mail's subject and body, and a new rating taken into the
// found tables and the family's ratings file.
#pragma once

#include <string>

namespace tc {

class TableList;
struct TableRecord;
struct TableNode;

// "Visual Pinball Table Rating" or "Future Pinball Table Rating".
std::string ratingEmailSubject(const TableRecord& table);

// One line: "Tablecrate302" \ name \ version \ type \ rating \ sender, as UTF-8.
std::string ratingEmailBody(const TableRecord& table, int rating, const std::string& sender);

// Gives the entry the rating, and every found version of that table (same name and type,
// same family) too, as the next start would; vpTables and fpTables: the found lists.
void setRatingOfTable(TableList& vpTables, TableList& fpTables, TableNode& entry, int rating);

// saveRating of the entry's table into its family's ratings file in programDir. Throws
// FileError.
void saveRatingOfTable(const std::string& programDir, const TableNode& entry, int rating);

}  // namespace tc
