#include "cli/collectionloading.h"

#include <memory>

#include "application/config_file.h"
#include "core/fileops.h"
#include "core/replacetogether.h"
#include "core/tabledb.h"
#include "editing/extraction_impl.h"
#include "matching/matchcaches.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "matching/walkahead.h"

namespace tc::cli {

void prepareState(const ProgramOptions& options, AppState& state) {
    state.programDir = options.programDir;
    state.configId = options.configId;
    state.adminMode = options.adminMode;
}

bool openCollection(const CommandContext& context, AppState& state, bool withConfiguration,
                    bool* configurationProblems) {
    // An import cut short between its databases' renames is undone before they are read.
    undoUnfinishedReplacement(state.programDir);
    // The databases' sizes now: a configuration that remembers others removes the caches'
    // files, so it is read before them.
    state.vpDatFileSize = fileSizeOf(state.path(kVpDatabaseFile));
    state.fpDatFileSize = fileSizeOf(state.path(kFpDatabaseFile));
    if (withConfiguration && !loadConfig(state, configurationProblems)) {
        context.error("configuration file not found: " + state.configFile());
        return false;
    }
    // The match caches and the table directories are read while the databases load, for
    // the scan that follows.
    MatchCaches::OpeningAhead caches(state.collection, state.programDir);
    if (withConfiguration) state.collection.walkAhead = startWalkAhead(state.matchSettings());
    loadDatabases(state.collection, state.collectionSettings());
    caches.done();
    if (state.collection.noDatabaseInstalled())
        context.error("no table database is installed in \"" + state.programDir +
                      "\": the tables are shown by their file names; \"tablecrate-cli update-vps\" "
                      "downloads the community's table database, \"tablecrate-cli import-vps FILE\" "
                      "imports one from a file");
    return true;
}

bool loadCollection(const CommandContext& context, AppState& state, bool findTables) {
    if (!openCollection(context, state, findTables)) return false;
    if (findTables) {
        NoProgress progress;
        TableFileExtractor extractor;
        MatchResult result =
            matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
        state.vpMatches->write();
        state.fpMatches->write();
        for (const auto& directory : result.unreadableDirectories)
            context.error("cannot read table directory \"" + directory.path + "\" (" + directory.reason +
                          "); its tables are not in the list");
        for (const std::string& file : result.unreadableFiles)
            context.error("cannot read table file \"" + file + "\"; it is not in the list");
    }
    return true;
}

}  // namespace tc::cli
