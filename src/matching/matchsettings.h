// What a matching pass reads of the program's settings: the collection's and the table
// directories of the configuration.
#pragma once

#include <string>
#include <vector>

#include "core/collectionsettings.h"

namespace tc {

struct Configuration;

struct MatchSettings {
    CollectionSettings collection;
    std::vector<std::string> tableDirs;  // walked in this order
    bool noRecursion = false;            // the table directories' subdirectories are left out
    std::string rulesDir;                // the additional rules directory; empty: none
    // Rules and screenshots of a table file are not taken over during the pass.
    bool suppressExtraction = false;
};

// The collection's settings with the configuration's parts the pass reads.
MatchSettings matchSettingsOf(const CollectionSettings& collection, const Configuration& config);

}  // namespace tc
