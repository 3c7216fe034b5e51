// tablecrate-cli replace-unneeded vp|fp: the "?" fields of a database filled from the found
// tables.
#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/commandstate.h"
#include "cli/reportoutput.h"
#include "maintenance/tools.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Changes a database file, so unlike the read-only family reports it has no default: the user must
// say which database is meant.
class ReplaceUnneededCommand : public FamilyCommand {
public:
    const char* name() const override { return "replace-unneeded"; }
    const char* summary() const override {
        return "Fills the \"?\" fields of database lines from the tables found as scan does.";
    }
    const char* description() const override {
        return "Fills the \"?\" fields of the database lines whose tables were found (scan) from\n"
               "those tables, keeping the database as .bak, and prints what was replaced.";
    }

protected:
    // A null default also changes the help, where the usage becomes "vp|fp" without the brackets
    // that mark an optional word.
    const char* defaultFamily() const override { return nullptr; }
    int runForFamily(const CommandContext& context, Family family) const override {
        return withFileErrorsReported(context, [&] {
            CommandState commandState;
            AppState& state = *commandState;
            prepareState(context.program, state);
            // The matching pass has to come first, because the replacements are taken from the
            // tables it finds. A missing configuration has already been reported by then, so only
            // the status is left to return. Table files that cannot be read are named but do not
            // stop the replacement.
            if (!loadCollection(context, state, true)) return 1;
            NoProgress progress;
            printReport(context, replaceUnneededQuestionMarks(state.collection, state.collectionSettings(),
                                                              family, progress));
            return 0;
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeReplaceUnneededCommand() { return std::make_unique<ReplaceUnneededCommand>(); }

}  // namespace tc::cli
