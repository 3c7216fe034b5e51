// tablecrate-cli check-db [vp|fp]: the checks of a database file before it is published.
#include "cli/collectionloading.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"
#include "maintenance/dbcheck.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

class CheckDatabaseCommand : public Command {
public:
    const char* name() const override { return "check-db"; }
    const char* usage() const override { return "[vp|fp]"; }
    const char* summary() const override { return "Checks \"Tablecrate.dat\" or \"Tablecrate.FPdat\" and prints the problems."; }
    const char* description() const override {
        return "Checks \"Tablecrate.dat\" (vp, default) or \"Tablecrate.FPdat\" (fp): field counts,\n"
               "picture suffixes, duplicate neighbours and search strings that hide one another.\n"
               "Prints the report; exit status 1 when it names a problem or the file is missing.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addPositionalArgument("vp|fp", "the Visual Pinball (default) or Future Pinball database", "[vp|fp]");
    }
    std::string commandLineError(const CommandLineProblem&) const override { return wrongCommandLine(); }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> arguments = context.arguments();
        const std::optional<bool> family = familyArgument(arguments.empty() ? "vp" : arguments[0]);
        if (!family || arguments.size() > 1) {
            context.error(wrongCommandLine() + kSeeHelp);
            return 2;
        }
        return withFileErrorsReported(context, [&] {
            AppState state;
            prepareState(context.program, state);
            NoProgress progress;
            CheckResult result = checkDatabaseFile(state, *family, progress);
            printReport(context, result.text);
            return result.problems ? 1 : 0;
        });
    }

private:
    static std::string wrongCommandLine() { return "check-db takes vp or fp"; }
};

}  // namespace

std::unique_ptr<Command> makeCheckDatabaseCommand() { return std::make_unique<CheckDatabaseCommand>(); }

}  // namespace tc::cli
