/*
 * Builds database lines from edit-grid rows and writes them as the new database file, with the old
 * content set aside first.
 */
#include "maintenance/editsave.h"

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "core/text.h"

namespace tc {

std::string editedDatabaseLine(const std::vector<std::string>& rowCells, Family family) {
    // A row with too few cells yields empty fields, so the number of separators stays right for
    // the family.
    auto cell = [&](std::size_t column) {
        return column < rowCells.size() ? rowCells[column] : std::string();
    };
    std::string line;
    if (family == Family::FuturePinball) {
        for (std::size_t column = 2; column <= 11; ++column) {
            if (column > 2) line += '\\';
            line += cell(column);
        }
    } else {
        for (std::size_t column = 2; column <= 12; ++column) {
            line += cell(column);
            line += '\\';
        }
    }
    return line;
}

void saveEditedDatabase(const std::string& programDir, Family family, const std::vector<std::string>& lines) {
    const std::string path =
        programDir + (family == Family::FuturePinball ? kFpDatabaseFile : kVpDatabaseFile);
    // The backup is written before the database, so a failed read or backup throws while the
    // database is still untouched. A first save makes no ".old".
    if (fileExists(path)) {
        std::string previous;
        if (!readFileBytes(path, previous)) throw fileOpenError(path);
        writeFileAtomic(path + ".old", previous);
    }
    writeFileAtomic(path, joinLinesCrlf(lines));
}

}  // namespace tc
