/*
 * Compares both database sizes with those in the state, and drops the cache of a family whose size
 * differs. The family table holds references, so assigning through it changes the state that
 * saveConfig then writes.
 */
#include "application/renewmatchcaches.h"

#include <filesystem>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "matching/matches.h"

namespace tc {

void renewMatchCaches(AppState& state) {
    struct Family {
        const char* database;
        const char* cache;
        long long& size;
        std::unique_ptr<TMatches>& matches;
    } families[] = {{kVpDatabaseFile, "Tablecrate.matches", state.vpDatFileSize, state.vpMatches},
                    {kFpDatabaseFile, "Tablecrate.FPmatches", state.fpDatFileSize, state.fpMatches}};
    for (Family& family : families) {
        long long size = fileSizeOf(state.path(family.database));
        if (size == family.size) continue;
        std::error_code error;
        // With the error_code overload, a cache file that does not exist raises no exception.
        std::filesystem::remove(state.path(family.cache), error);
        if (family.matches) family.matches->clearMatches();
        family.size = size;
    }
    // Without the file check, saveConfig would create a configuration file here.
    if (fileExists(state.configFile())) saveConfig(state);
}

}  // namespace tc
