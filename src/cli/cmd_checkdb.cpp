// tablecrate-cli check-db [vp|fp]: the checks of a database file before it is published.
#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"
#include "maintenance/dbcheck.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Checks the database file of one family and turns the outcome into the exit status. The base
// class hands runForFamily the family; that method fills a fresh AppState with the program's
// settings and passes its collection and program directory on to checkDatabaseFile. The report is
// printed before the status is worked out, so it appears whether or not there are problems.
class CheckDatabaseCommand : public FamilyCommand {
public:
    const char* name() const override { return "check-db"; }
    const char* summary() const override {
        return "Checks \"Tablecrate.dat\" or \"Tablecrate.FPdat\" and prints the problems.";
    }
    const char* description() const override {
        return "Checks \"Tablecrate.dat\" (vp, default) or \"Tablecrate.FPdat\" (fp): field counts,\n"
               "picture suffixes, duplicate neighbours and search strings that hide one another.\n"
               "Prints the report; exit status 1 when it names a problem or the file is missing.";
    }

protected:
    int runForFamily(const CommandContext& context, Family family) const override {
        return withFileErrorsReported(context, [&] {
            AppState state;
            prepareState(context.program, state);
            NoProgress progress;
            CheckResult result = checkDatabaseFile(state.collection, state.programDir, family, progress);
            printReport(context, result.text);
            // Reduced to 1 or 0 instead of being returned as it is: an exit status keeps only 8
            // bits, so a value of 256 would arrive as 0.
            return result.problems ? 1 : 0;
        });
    }
};

}  // namespace

std::unique_ptr<Command> makeCheckDatabaseCommand() { return std::make_unique<CheckDatabaseCommand>(); }

}  // namespace tc::cli
