// tablecrate-cli newer-versions: the report "Newer Versions" of the found tables.
#include "application/appstate.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"

namespace tc::cli {

namespace {

// Holds only the words of the command and the choice of report. The base class has refused any
// positional argument by the time runWithoutArguments is called.
class NewerVersionsCommand : public CommandWithoutArguments {
public:
    const char* name() const override { return "newer-versions"; }
    const char* summary() const override {
        return "Prints the report \"Newer Versions\" of the tables found as scan does.";
    }
    const char* description() const override {
        return "Finds the tables as scan does and prints the report \"Newer Versions\": tables\n"
               "identified by checksum for which the database knows a latest version you lack.";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        // The lambda captures nothing, as the report depends only on the state passed to it.
        // Whatever printFoundTablesReport returns becomes the exit status.
        return printFoundTablesReport(context, [](const AppState& state) {
            return newerVersionsReport(state.collection, state.programDir);
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeNewerVersionsCommand() { return std::make_unique<NewerVersionsCommand>(); }

}  // namespace tc::cli
