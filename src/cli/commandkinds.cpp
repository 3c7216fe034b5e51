/*
 * Checks the command line for the two common kinds of command and calls the subclass only once it
 * is valid. Both run methods are final, so a subclass cannot skip the check; a wrong line gives
 * status 2 and the same sentence that commandLineError returns for a bad option.
 */
#include "cli/commandkinds.h"

#include "cli/reportoutput.h"

namespace tc::cli {

std::string CommandWithoutArguments::commandLineError(const CommandLineProblem&) const {
    return wrongCommandLine();
}

std::string CommandWithoutArguments::wrongCommandLine() const {
    return std::string(name()) + " takes no arguments";
}

int CommandWithoutArguments::run(const CommandContext& context) const {
    if (!context.arguments().empty()) {
        context.error(wrongCommandLine() + kSeeHelp);
        return 2;
    }
    return runWithoutArguments(context);
}

const char* FamilyCommand::usage() const { return defaultFamily() ? "[vp|fp]" : "vp|fp"; }

void FamilyCommand::addOptions(QCommandLineParser& parser) const {
    // This only feeds the help text, as Qt does not check positional arguments against it. The
    // checking is done in run.
    parser.addPositionalArgument("vp|fp",
                                 defaultFamily()
                                     ? "the Visual Pinball (default) or the Future Pinball database"
                                     : "the Visual Pinball or the Future Pinball database",
                                 usage());
}

std::string FamilyCommand::commandLineError(const CommandLineProblem&) const { return wrongCommandLine(); }

std::string FamilyCommand::wrongCommandLine() const { return std::string(name()) + " takes vp or fp"; }

int FamilyCommand::run(const CommandContext& context) const {
    const std::vector<std::string> arguments = context.arguments();
    const char* fallback = defaultFamily();
    const std::optional<Family> family =
        familyArgument(arguments.empty() ? (fallback ? fallback : "") : arguments[0]);
    // The size is tested as well, since only the first word was looked at: "vp fp" is refused
    // although "vp" alone is valid.
    if (!family || arguments.size() > 1) {
        context.error(wrongCommandLine() + kSeeHelp);
        return 2;
    }
    return runForFamily(context, *family);
}

}  // namespace tc::cli
