// The application state a command works on: the program directory's databases and, for the
// commands that need them, the tables of the configured directories as the program finds them.
#pragma once

#include "application/appstate.h"
#include "cli/command.h"

namespace tc::cli {

// The state with the command line's program directory, configuration number and mode.
void prepareState(const ProgramOptions& options, AppState& state);

// As at the program's start: the match caches, then (withConfiguration) the configuration,
// which may clear a cache whose database changed, then the databases. False, with the error
// printed, when the configuration is missing. configurationProblems (when given) is set
// when the configuration could not be read cleanly (kept as ".bak") or written back; both
// are said on the error stream. Without any database file the databases are empty and one
// line on the error stream says so.
bool openCollection(const CommandContext& context, AppState& state, bool withConfiguration,
                    bool* configurationProblems = nullptr);

// openCollection and, with findTables, the matching pass over the configured directories
// with the caches written back; unreadable table files are named on the error stream.
bool loadCollection(const CommandContext& context, AppState& state, bool findTables);

// Runs work, turning a file error into its message and exit status 1.
template <typename Work>
int withFileErrorsReported(const CommandContext& context, Work&& work);

}  // namespace tc::cli

#include "core/errors.h"

namespace tc::cli {

template <typename Work>
int withFileErrorsReported(const CommandContext& context, Work&& work) {
    try {
        return work();
    } catch (const FileError& e) {
        context.error(e.what());
        return 1;
    }
}

}  // namespace tc::cli
