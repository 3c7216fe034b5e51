// tablecrate-cli import-vps FILE [--output-dir DIR]: the community's table database from a
// file, turned into "Tablecrate.dat" and "Tablecrate.FPdat".
#include <exception>

#include "cli/commandregistry.h"
#include "cli/vpsoutput.h"
#include "matching/progress.h"
#include "vpsdb/vpsimport.h"

namespace tc::cli {

namespace {

// Imports one database file into the output directory and prints a summary. The run method insists
// on exactly one FILE that is not empty, settles the directory and then passes both to
// importVpsFile, together with the answer on replacing that it draws from the context. Mistakes in
// the free arguments give status 2; a declined import and any other failure are reported
// differently but both give 1.
class ImportVpsCommand : public Command {
public:
    const char* name() const override { return "import-vps"; }
    const char* usage() const override { return "FILE [--output-dir DIR] [--replace]"; }
    const char* summary() const override {
        return "Imports the community's table database \"vpsdb.json\" into the databases.";
    }
    const char* description() const override {
        return "Imports the community's table database (\"vpsdb.json\"): each VPX and VP9 table file\n"
               "becomes a line of \"Tablecrate.dat\", each FP table file one of \"Tablecrate.FPdat\"\n"
               "in DIR (default: the program directory); the previous databases are kept as dated\n"
               "copies (\"Tablecrate.dat.2024-05-01_12-00-00.bak\", the last three), the user's own\n"
               "files are not touched. A database no import wrote (your own or the\n"
               "administrator's) is replaced only with --replace. A damaged file, or one that\n"
               "holds no table, is named with the place of the damage, writes nothing and gives\n"
               "exit status 1.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addOptions({kOutputDirOption, kReplaceOption});
        parser.addPositionalArgument("FILE", "the database file \"vpsdb.json\"");
    }
    std::string commandLineError(const CommandLineProblem& problem) const override {
        // The usage shows a value for --output-dir only, so a missing value is put down to that
        // option.
        if (problem.kind == CommandLineProblem::Kind::MissingValue) return "--output-dir needs a directory";
        return wrongArgument(problem.argument);
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> files = context.arguments();
        // Tested before the check for an empty name so that the message can name the first word
        // too many: for "a.json b.json" that is files[1], "b.json".
        if (files.size() > 1) {
            context.error(wrongArgument(files[1]) + kSeeHelp);
            return 2;
        }
        if (files.empty() || files[0].empty()) {
            context.error(std::string("import-vps needs the database FILE") + kSeeHelp);
            return 2;
        }
        const std::optional<std::string> outputDir = outputDirectory(context);
        // Without a directory the command ends before importVpsFile is called, so the input has
        // not been looked at yet.
        if (!outputDir) return 1;
        try {
            NoProgress progress;
            // The import has finished before printLine starts; an exception from it skips the
            // summary, so the summary stands for a completed import.
            printLine(context, importSummaryText(
                                   importVpsFile(files[0], *outputDir, progress, replaceAnswer(context))));
            return 0;
        } catch (const VpsImportDeclined& declined) {
            // This handler has to stay ahead of the general one: handlers are tried in order, and
            // one for std::exception placed first would also take every type derived from it.
            reportDeclined(context, declined);
            return 1;
        } catch (const std::exception& failure) {
            // Catches more than FileError, so that other standard exceptions raised during the
            // import also end in a message and status 1.
            context.error(failure.what());
            return 1;
        }
    }

private:
    static std::string wrongArgument(const std::string& argument) {
        return "import-vps takes one FILE, --output-dir DIR and --replace, not \"" + argument + "\"";
    }
};

}  // namespace

std::unique_ptr<Command> makeImportVpsCommand() { return std::make_unique<ImportVpsCommand>(); }

}  // namespace tc::cli
