// The demo collection: an invented table database, table files, screenshots, flyers and
// rules, and a configuration that points at the demo tables, written into a program
// directory.
#pragma once

#include <string>
#include <vector>

namespace tc::demo {

struct DemoSummary {
    int vpEntries = 0;
    int fpEntries = 0;
    std::vector<std::string> tableFiles;  // full paths of the table files written
    std::vector<std::string> crcFiles;    // those the database knows by their CRC
    int filesWritten = 0;                 // files whose content changed
};

// The directory of the demo table files inside the program directory.
inline constexpr const char* kDemoTableDir = "DemoTables/";

// Writes the demo data into programDir (ends with "/"). Files whose content is already
// the same are left alone, so their dates stay. The configuration "Tablecrate1.ini" and
// the list "TablecrateConfigs.ini" are written only when there is no configuration list
// yet (a user's own configurations are never touched); the configuration names playerPath
// as the Visual Pinball executable, and names paths inside programDir by "./" + the rest,
// so that a copied program directory works on its own files. Needs a QGuiApplication (pictures with text).
// Throws std::runtime_error when a file cannot be written.
DemoSummary writeDemoCollection(const std::string& programDir, const std::string& playerPath);

// The lines of the demo configuration (without line ends).
std::vector<std::string> demoConfigurationLines(const std::string& programDir, const std::string& playerPath,
                                                long long vpDatSize, long long fpDatSize);

}  // namespace tc::demo
