// tablecrate-cli missing-files: the report "Missing Files" of the found tables.
#include "application/appstate.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

class MissingFilesCommand : public CommandWithoutArguments {
public:
    const char* name() const override { return "missing-files"; }
    const char* summary() const override {
        return "Prints the report \"Missing Files\" of the tables found as scan does.";
    }
    const char* description() const override {
        return "Finds the tables as scan does and prints the report \"Missing Files\": screenshots,\n"
               "flyers and rules files the found tables name that exist nowhere the program looks.";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        return printFoundTablesReport(context, [](const AppState& state) {
            return missingFilesReport(state.collection, state.programDir, state.config);
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeMissingFilesCommand() { return std::make_unique<MissingFilesCommand>(); }

}  // namespace tc::cli
