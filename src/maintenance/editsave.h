// Saving the database edited in the grid: one line per grid row, the previous file kept
// as ".old".
#pragma once

#include <string>
#include <vector>

#include "core/tablefile.h"

namespace tc {

// The database line of one edit-grid row (the texts of its 14 columns): Visual Pinball:
// columns 2 to 12 each followed by "\"; Future Pinball: columns 2 to 11 joined by "\".
std::string editedDatabaseLine(const std::vector<std::string>& rowCells, Family family);

// Writes the lines (CR LF each) as programDir + "Tablecrate.dat" (or "Tablecrate.FPdat"),
// the previous content kept as that name + ".old". Both files are replaced atomically, so
// a failure leaves the database as it was. Throws FileError.
void saveEditedDatabase(const std::string& programDir, Family family, const std::vector<std::string>& lines);

}  // namespace tc
