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
    // The CRCs the family's database could use are not computed by the pass: the files are
    // identified by the cache or their names at once and listed in
    // MatchResult::pendingChecksums for a background worker (the window does so; the
    // command line computes them in the pass).
    bool checksumsLater = false;
};

// The collection's settings with the configuration's parts the pass reads.
MatchSettings matchSettingsOf(const CollectionSettings& collection, const Configuration& config);

}  // namespace tc
