// tablecrate-cli missing-screenshots [vp|fp]: database entries without their screenshot.
#include "cli/collectionloading.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

class MissingScreenshotsCommand : public Command {
public:
    const char* name() const override { return "missing-screenshots"; }
    const char* usage() const override { return "[vp|fp]"; }
    const char* summary() const override {
        return "Prints the database entries whose screenshot is missing.";
    }
    const char* description() const override {
        return "Prints the database entries (default vp) whose screenshot is missing from the\n"
               "program's screenshot directory, or that name no screenshot.";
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
            loadCollection(context, state, false);
            printReport(context, missingScreenshotsReport(state, *family).text);
            return 0;
        });
    }

private:
    static std::string wrongCommandLine() { return "missing-screenshots takes vp or fp"; }
};

}  // namespace

std::unique_ptr<Command> makeMissingScreenshotsCommand() { return std::make_unique<MissingScreenshotsCommand>(); }

}  // namespace tc::cli
