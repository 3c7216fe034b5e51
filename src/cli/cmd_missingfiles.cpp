// tablecrate-cli missing-files: the report "Missing Files" of the found tables.
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

class MissingFilesCommand : public Command {
public:
    const char* name() const override { return "missing-files"; }
    const char* summary() const override {
        return "Prints the report \"Missing Files\" of the tables found as scan does.";
    }
    const char* description() const override {
        return "Finds the tables as scan does and prints the report \"Missing Files\": screenshots,\n"
               "flyers and rules files the found tables name that exist nowhere the program looks.";
    }
    std::string commandLineError(const CommandLineProblem&) const override {
        return std::string(name()) + " takes no arguments";
    }
    int run(const CommandContext& context) const override {
        if (!checkNoArguments(context, name()))
            return 2;
        return printFoundTablesReport(context, missingFilesReport);
    }
};

}  // namespace

std::unique_ptr<Command> makeMissingFilesCommand() { return std::make_unique<MissingFilesCommand>(); }

}  // namespace tc::cli
