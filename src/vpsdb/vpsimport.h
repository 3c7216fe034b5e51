// The community's table database turned into the program's own database files: each
// "VPX" and "VP9" table file a line of "Tablecrate.dat", each "FP" table file a line of
// "Tablecrate.FPdat", with the web addresses of every file in "Tablecrate.vpslinks".
#pragma once

#include <string>
#include <string_view>

#include "vpsdb/vpsdatabase.h"

namespace tc {

class ProgressSink;

// The file beside the databases that keeps the download and IPDB addresses of the
// imported table files (see vpslinks.h).
inline constexpr const char* kVpsLinksFile = "Tablecrate.vpslinks";
// The "lastUpdated.json" text of the last downloaded database; absent after an import
// from a file.
inline constexpr const char* kVpsStampFile = "Tablecrate.vpsupdated";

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
    VpsImportCounts counts;
};

// "Original" for the maker "Original", "VPinMame" for a solid-state game with ROM files,
// otherwise "Historic".
std::string vpsTableType(const VpsGame& game);

// The game's name followed by " (" + maker + " " + year + ")", as released files are named;
// without maker or year the parts known.
std::string vpsSearchName(const VpsGame& game);

// The three files' contents; lines end with CR LF.
VpsDatabaseFiles buildTableDatabase(const VpsDatabase& database);

// Reads the database file, builds the program's files and writes them into outputDir
// (ends with "/"), each atomically, the previous ones kept as ".bak". stamp: the
// "lastUpdated.json" text of a download, remembered in "Tablecrate.vpsupdated"; empty for
// an import from a file, which removes that file. The user's files are not touched.
// Throws VpsFormatError for a damaged file and FileError when a file cannot be read or
// written; nothing is written then (files already replaced are put back).
VpsImportCounts importVpsDatabase(std::string_view bytes, const std::string& sourceName,
                                  const std::string& outputDir, const std::string& stamp,
                                  ProgressSink& progress);
VpsImportCounts importVpsFile(const std::string& path, const std::string& outputDir, ProgressSink& progress);

// One line for the user: "2 games imported: 3 tables ..." (UTF-8).
std::string importSummaryText(const VpsImportCounts& counts);

}  // namespace tc
