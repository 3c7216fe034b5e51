// tablecrate-cli replace-unneeded vp|fp: the "?" fields of a database filled from the found
// tables.
#include "cli/collectionloading.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"
#include "maintenance/tools.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

class ReplaceUnneededCommand : public Command {
public:
    const char* name() const override { return "replace-unneeded"; }
    const char* usage() const override { return "vp|fp"; }
    const char* summary() const override {
        return "Fills the \"?\" fields of database lines from the tables found as scan does.";
    }
    const char* description() const override {
        return "Fills the \"?\" fields of the database lines whose tables were found (scan) from\n"
               "those tables, keeping the database as .bak, and prints what was replaced.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addPositionalArgument("vp|fp", "the Visual Pinball or Future Pinball database");
    }
    std::string commandLineError(const CommandLineProblem&) const override { return wrongCommandLine(); }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> arguments = context.arguments();
        const std::optional<bool> family = familyArgument(arguments.empty() ? "" : arguments[0]);
        if (!family || arguments.size() != 1) {
            context.error(wrongCommandLine() + kSeeHelp);
            return 2;
        }
        return withFileErrorsReported(context, [&] {
            AppState state;
            prepareState(context.program, state);
            if (!loadCollection(context, state, true))
                return 1;
            NoProgress progress;
            printReport(context, replaceUnneededQuestionMarks(state, *family, progress));
            return 0;
        });
    }

private:
    static std::string wrongCommandLine() { return "replace-unneeded takes vp or fp"; }
};

}  // namespace

std::unique_ptr<Command> makeReplaceUnneededCommand() { return std::make_unique<ReplaceUnneededCommand>(); }

}  // namespace tc::cli
