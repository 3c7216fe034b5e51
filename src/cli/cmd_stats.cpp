// tablecrate-cli stats: the size of each database.
#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/commandstate.h"
#include "cli/reportoutput.h"
#include "maintenance/tools.h"

namespace tc::cli {

namespace {

// Counts what the databases contain, so it reads neither the configuration nor the table
// directories and works before either is set up.
class StatsCommand : public CommandWithoutArguments {
public:
    const char* name() const override { return "stats"; }
    const char* summary() const override {
        return "Prints per database the number of unique tables and of checksum entries.";
    }
    const char* description() const override {
        return "Prints per database the number of unique tables (names compared without regard to\n"
               "letter case) and of checksum entries.";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        return withFileErrorsReported(context, [&] {
            CommandState commandState;
            AppState& state = *commandState;
            prepareState(context.program, state);
            // With false the call cannot return false, which is why its result is not checked.
            // When no database is installed, a message goes to the error stream, the statistics of
            // the empty collection are printed and the status is still 0. A FileError on the way
            // ends in status 1 instead.
            loadCollection(context, state, false);
            printReport(context, statisticsText(state.collection));
            return 0;
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeStatsCommand() { return std::make_unique<StatsCommand>(); }

}  // namespace tc::cli
