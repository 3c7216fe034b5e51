// The configuration in memory: what the configuration dialog edits and the file holds.
#pragma once

#include <string>
#include <vector>

#include "core/fontspec.h"

namespace tc {

// Where "Update Table Database" fetches the community's table database.
inline constexpr const char* kDefaultVpsDatabaseUrl =
    "https://virtualpinballspreadsheet.github.io/vps-db/db/vpsdb.json";

struct Configuration {
    std::string vpPath;                  // Visual Pinball executable
    std::string fpPath;                  // Future Pinball executable
    std::vector<std::string> tableDirs;  // each ends with "/"
    std::string flyersDir;               // additional flyers directory, may be empty
    std::string rulesDir;                // additional rules directory, may be empty
    bool killAfterPlay = true;           // "Close pinball program when exiting a table"
    bool noRecursion = false;            // "Don't search directories recursively"
    bool showFilePath = false;           // "Show file path also (Tree- and Grid-view only)"
    bool suppressExtraction = false;     // "Suppress automatic extraction of screenshots and rules "
    // e-mail settings
    bool emailSupport = false;  // false: "No email support"
    std::string emailAddress;
    std::string smtpServer;
    std::string smtpPort = "25";  // as typed
    int accountType = 0;          // 0 "None", 1 "Simple Login"
    std::string account;
    std::string password;          // in memory only; stored protected
    bool allowPlainLogin = false;  // "Allow login without encryption": a local server without TLS
    std::string ratingAddress;     // where ratings are sent; empty: never sent
    std::string vpsDatabaseUrl = kDefaultVpsDatabaseUrl;  // empty: the default
    // VPinMAME (libpinmame)
    std::string pinmameLibrary;               // the library file or its directory; empty: searched
    std::string pinmamePath = "~/.pinmame/";  // the library's directory of roms/, nvram/, cfg/

    bool operator==(const Configuration&) const = default;
};

}  // namespace tc
