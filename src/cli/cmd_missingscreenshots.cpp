// tablecrate-cli missing-screenshots [vp|fp]: database entries without their screenshot.
#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/commandstate.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

// Works on the databases alone, with no matching pass over the table directories. Since
// defaultFamily is not overridden, a call without an argument means vp.
class MissingScreenshotsCommand : public FamilyCommand {
public:
    const char* name() const override { return "missing-screenshots"; }
    const char* summary() const override {
        return "Prints the database entries whose screenshot is missing.";
    }
    const char* description() const override {
        return "Prints the database entries (default vp) whose screenshot is missing from the\n"
               "program's screenshot directory, or that name no screenshot.";
    }

protected:
    int runForFamily(const CommandContext& context, Family family) const override {
        return withFileErrorsReported(context, [&] {
            CommandState commandState;
            AppState& state = *commandState;
            prepareState(context.program, state);
            // The result can be ignored: loadCollection fails only when a configuration was asked
            // for and is missing, and false asks for none. With no database installed it prints a
            // message and still returns true, so the report is made from empty lists and the
            // status stays 0.
            loadCollection(context, state, false);
            printReport(context, missingScreenshotsReport(state.collection, state.programDir, family).text);
            return 0;
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeMissingScreenshotsCommand() {
    return std::make_unique<MissingScreenshotsCommand>();
}

}  // namespace tc::cli
