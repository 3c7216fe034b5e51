// The community's table database turned into the program's own database files: each
// "VPX" and "VP9" table file a line of "Tablecrate.dat", each "FP" table file a line of
// "Tablecrate.FPdat", with the web addresses of every file in "Tablecrate.vpslinks".
#pragma once

#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vpsdb/vpsdatabase.h"

namespace tc {

class ProgressSink;

// The file beside the databases that keeps the download and IPDB addresses of the
// imported table files (see vpslinks.h).
inline constexpr const char* kVpsLinksFile = "Tablecrate.vpslinks";
// The "lastUpdated.json" text of the last downloaded database; absent after an import
// from a file.
inline constexpr const char* kVpsStampFile = "Tablecrate.vpsupdated";

// What the import wrote last: per database file the SHA-256 of its content, so that the
// next import knows a database it did not write (the user's or the administrator's own).
inline constexpr const char* kVpsWrittenFile = "Tablecrate.vpsimported";

// How many dated copies of each replaced database are kept.
inline constexpr int kDatabaseBackupsKept = 3;

// Asked before the import replaces databases it did not write itself, with their file
// names; false leaves everything as it was.
using ReplaceQuestion = std::function<bool(const std::vector<std::string>& fileNames)>;

// The import left the databases alone because the question was answered no (or there was
// none to ask): the text names the databases.
class VpsImportDeclined : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VpsImportCounts {
    int games = 0;
    int vpLines = 0;
    int fpLines = 0;
    int otherFormats = 0;  // table files of the simulators the program does not run
    int skippedItems = 0;  // what the file's reading left out (see VpsDatabase)
};

struct VpsDatabaseFiles {
    std::string vpDatabase;  // content of "Tablecrate.dat"
    std::string fpDatabase;  // content of "Tablecrate.FPdat"
    std::string links;       // content of "Tablecrate.vpslinks"
    std::string releases;    // content of "Tablecrate.vpsversions" (tableversions.h)
    VpsImportCounts counts;
};

// "Original" for the maker "Original", "VPinMame" for a solid-state game with ROM files,
// otherwise "Historic".
std::string vpsTableType(const VpsGame& game);

// The game's name followed by " (" + maker + " " + year + ")", as released files are named;
// without maker or year the parts known.
std::string vpsSearchName(const VpsGame& game);

// The files' contents; lines end with CR LF. Every line has a search name of its own (letter
// case aside) within its database: the game's first line (its newest VPX file, the one a
// file named after the game is taken for) the game's search name, the game's other lines
// that followed by their version (then format, authors or a number where that is not
// enough).
VpsDatabaseFiles buildTableDatabase(const VpsDatabase& database);

// Reads the database file, builds the program's files and writes them into outputDir
// (ends with "/"), each atomically; a database replaced is kept as a dated copy
// (keepDatedBackup). stamp: the "lastUpdated.json" text of a download, remembered in
// "Tablecrate.vpsupdated"; empty for an import from a file, which removes that file. The
// user's files are not touched. Before a database the import did not write is replaced,
// mayReplace is asked (none: it is never replaced).
// Throws VpsFormatError for a damaged file or one that yields no table, VpsImportDeclined
// when a database is kept, and FileError when a file cannot be read or written; nothing is
// written then (files already replaced are put back).
VpsImportCounts importVpsDatabase(std::string_view bytes, const std::string& sourceName,
                                  const std::string& outputDir, const std::string& stamp,
                                  ProgressSink& progress, const ReplaceQuestion& mayReplace = {});
VpsImportCounts importVpsFile(const std::string& path, const std::string& outputDir, ProgressSink& progress,
                              const ReplaceQuestion& mayReplace = {});

// The databases in outputDir that replacing with the given contents would lose and that no
// import wrote (missing and empty files and files holding these contents lose nothing).
std::vector<std::string> databasesNotImported(const std::string& outputDir, const std::string& vpDatabase,
                                              const std::string& fpDatabase);

// Keeps `previous`, the content of the database at path that is about to be replaced, as
// path + "." + local date and time + ".bak" ("Tablecrate.dat.2024-05-01_12-00-00.bak") and
// removes all but the newest `keep` of these copies. Nothing is kept for an empty content
// or one the newest copy already holds. Throws FileError when the copy cannot be written.
void keepDatedBackup(const std::string& path, std::string_view previous, std::time_t when,
                     int keep = kDatabaseBackupsKept);
// The dated copies of the file at path, oldest first (full paths).
std::vector<std::string> datedBackups(const std::string& path);

// One line for the user: "2 games imported: 3 tables ..." (UTF-8).
std::string importSummaryText(const VpsImportCounts& counts);

}  // namespace tc
