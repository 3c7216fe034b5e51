// tablecrate-cli update-vps [--url URL] [--output-dir DIR] [--replace]: the community's table database
// downloaded and imported when it changed.
#include <exception>

#include "cli/commandregistry.h"
#include "cli/vpsoutput.h"
#include "configuration/configuration.h"
#include "matching/progress.h"
#include "vpsdb/vpsdownload.h"
#include "vpsdb/vpsimport.h"

namespace tc::cli {

namespace {

// No default value is set on the option itself; run supplies it when the option was not given.
const QCommandLineOption kUrlOption("url", "where the database is downloaded from", "URL");

// Derives from Command directly and checks its own arguments, so that the message can quote the
// word that was not understood. Control runs from the argument check through the output directory
// and the download to the import, and each stage can end the run with its own status.
class UpdateVpsCommand : public Command {
public:
    const char* name() const override { return "update-vps"; }
    const char* usage() const override { return "[--url URL] [--output-dir DIR] [--replace]"; }
    const char* summary() const override {
        return "Downloads the community's table database and imports it when it changed.";
    }
    const char* description() const override {
        return "Downloads the community's table database from URL (default:\n"
               "https://virtualpinballspreadsheet.github.io/vps-db/db/vpsdb.json) and imports it\n"
               "as import-vps does, unless the \"lastUpdated.json\" beside it equals the one of the\n"
               "last download. A failed download writes nothing and gives exit status 1.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addOptions({kUrlOption, kOutputDirOption, kReplaceOption});
    }
    std::string commandLineError(const CommandLineProblem& problem) const override {
        return wrongArgument(problem.argument);
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> arguments = context.arguments();
        // Checked before anything touches the network or the disk. Only the first stray word is
        // named, and the status is 2, the one for a wrong command line.
        if (!arguments.empty()) {
            context.error(wrongArgument(arguments[0]) + kSeeHelp);
            return 2;
        }
        // context.value gives nothing when --url is absent, and only then does the default address
        // apply. A URL that was given is passed on byte for byte.
        const std::string url = context.value(kUrlOption).value_or(kDefaultVpsDatabaseUrl);
        const std::optional<std::string> outputDir = outputDirectory(context);
        if (!outputDir) return 1;
        try {
            FetchedDatabase fetched = fetchVpsDatabase(url, *outputDir, DownloadLimits{}, {});
            // Returns before the import, so an unchanged database is not imported again, and the
            // run counts as a success.
            if (fetched.upToDate) {
                printLine(context,
                          "The table database is up to date: nothing has changed since the last download.");
                return 0;
            }
            NoProgress progress;
            // The import runs while the arguments of printLine are evaluated, so the summary
            // appears only after it has succeeded. If it throws, nothing is printed here and one
            // of the handlers below takes over.
            printLine(context,
                      importSummaryText(importVpsDatabase(fetched.body, fetched.sourceName, *outputDir,
                                                          fetched.stamp, progress, replaceAnswer(context))));
            return 0;
        } catch (const VpsImportDeclined& declined) {
            reportDeclined(context, declined);
            return 1;
        } catch (const std::exception& failure) {
            // Catches std::exception rather than only FileError, so that other failures of the
            // download or import also end in a message and status 1. Handlers are tried in order,
            // so this general one has to stay last.
            context.error(failure.what());
            return 1;
        }
    }

private:
    static std::string wrongArgument(const std::string& argument) {
        return "update-vps takes --url URL, --output-dir DIR and --replace, not \"" + argument + "\"";
    }
};

}  // namespace

std::unique_ptr<Command> makeUpdateVpsCommand() { return std::make_unique<UpdateVpsCommand>(); }

}  // namespace tc::cli
