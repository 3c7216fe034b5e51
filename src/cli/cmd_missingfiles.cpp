// tablecrate-cli missing-files [--never-known]: the report "Missing Files" of the found tables.
#include "application/appstate.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

// One object is both registered in addOptions and asked for in runWithoutArguments, so the name
// the parser accepts and the name the run looks up cannot drift apart. It has no value name, which
// makes it a plain switch: a command line either has it or not.
const QCommandLineOption kNeverKnownOption(
    "never-known", "also the pictures the database names \"?\" (never known) or \"-\" (none)");

// The argument check is inherited: the base class refuses positional words before
// runWithoutArguments is reached. Its stock message would deny that there is an option, so
// commandLineError is replaced here to name it.
class MissingFilesCommand : public CommandWithoutArguments {
public:
    const char* name() const override { return "missing-files"; }
    const char* usage() const override { return "[--never-known]"; }
    const char* summary() const override {
        return "Prints the report \"Missing Files\" of the tables found as scan does.";
    }
    const char* description() const override {
        return "Finds the tables as scan does and prints the report \"Missing Files\": screenshots,\n"
               "flyers and rules files the found tables name that exist nowhere the program looks.\n"
               "A picture the database names \"?\" (never known) or \"-\" (none) is no file and is\n"
               "left out, unless --never-known is given.";
    }
    void addOptions(QCommandLineParser& parser) const override { parser.addOption(kNeverKnownOption); }
    std::string commandLineError(const CommandLineProblem&) const override {
        return "missing-files takes no arguments but --never-known";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        const bool neverKnownToo = context.parser.isSet(kNeverKnownOption);
        // The report is handed over as a callback because it needs a filled state, which this
        // class neither builds nor keeps. The flag is captured by value, so the callback does not
        // depend on this function's local variable.
        return printFoundTablesReport(context, [neverKnownToo](const AppState& state) {
            return missingFilesReport(state.collection, state.programDir, state.config, neverKnownToo);
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeMissingFilesCommand() { return std::make_unique<MissingFilesCommand>(); }

}  // namespace tc::cli
