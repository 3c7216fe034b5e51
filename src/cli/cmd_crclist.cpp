// tablecrate-cli crc-list DIR [--missing vp|fp]: the file "CRC32s.txt" of a directory's tables.
#include "cli/collectionloading.h"
#include "cli/commandregistry.h"
#include "cli/reportoutput.h"
#include "core/fileops.h"
#include "maintenance/tools.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Writes the checksum list of a directory, limited on request to files that one family's database
// does not know. The option object is registered by addOptions and used again by run to ask for
// its value. The run method settles the command line first (status 2), then the directory (status
// 1), and only then builds the state; the databases are loaded just when --missing was given.
const QCommandLineOption kMissingOption(
    "missing",
    "only files whose checksum the Visual Pinball (vp) or Future Pinball (fp) database does not know",
    "vp|fp");

class CrcListCommand : public Command {
public:
    const char* name() const override { return "crc-list"; }
    const char* usage() const override { return "DIR [--missing vp|fp]"; }
    const char* summary() const override {
        return "Writes DIR/CRC32s.txt: the checksum and name of each table file of DIR.";
    }
    const char* description() const override {
        return "Writes DIR/CRC32s.txt: one line \"$XXXXXXXX name\" per table file of DIR (.vpt,\n"
               ".vpx, .fpt in any letter case); with --missing only files whose checksum the\n"
               "Visual Pinball (vp) or Future Pinball (fp) database does not know.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addOption(kMissingOption);
        parser.addPositionalArgument("DIR", "the directory of the table files");
    }
    // Only a --missing without a value gets its own text here; other problems go to the base
    // class. A wrong value such as "xp" is no parser problem and is refused in run with the same
    // words.
    std::string commandLineError(const CommandLineProblem& problem) const override {
        if (problem.kind == CommandLineProblem::Kind::MissingValue) return std::string(kWrongFamily);
        return Command::commandLineError(problem);
    }

    int run(const CommandContext& context) const override {
        std::optional<Family> missingIn;
        if (const std::optional<std::string> family = context.value(kMissingOption)) {
            // The assignment inside the test is intended: an unknown word gives an empty optional
            // and ends with status 2. After this block an empty missingIn can therefore only mean
            // that the option was absent.
            if (!(missingIn = familyArgument(*family))) {
                context.error(std::string(kWrongFamily) + kSeeHelp);
                return 2;
            }
        }
        const std::vector<std::string> arguments = context.arguments();
        if (arguments.size() > 1) {
            context.error(std::string("crc-list takes one directory") + kSeeHelp);
            return 2;
        }
        if (arguments.empty() || arguments[0].empty()) {
            context.error(std::string("crc-list needs a directory") + kSeeHelp);
            return 2;
        }
        const std::string& directory = arguments[0];
        if (!directoryExists(directory)) {
            context.error("no such directory: " + directory);
            return 1;
        }
        return withFileErrorsReported(context, [&] {
            AppState state;
            prepareState(context.program, state);
            // Stays null without --missing. Otherwise it points into state, so writeCrcList has to
            // be called while state is alive, inside this lambda.
            const TableList* known = nullptr;
            if (missingIn) {
                loadCollection(context, state, false);
                known = *missingIn == Family::FuturePinball ? &state.fpDatabase : &state.vpDatabase;
            }
            NoProgress progress;
            int written = writeCrcList(directory, known, progress);
            printReport(context, std::to_string(written) + " lines written to " +
                                     withTrailingSlash(directory) + kCrcListFile);
            // The number of lines does not matter for the status: a list of 0 lines also ends with
            // 0.
            return 0;
        });
    }

private:
    static constexpr const char* kWrongFamily = "--missing takes vp or fp";
};

}  // namespace

std::unique_ptr<Command> makeCrcListCommand() { return std::make_unique<CrcListCommand>(); }

}  // namespace tc::cli
