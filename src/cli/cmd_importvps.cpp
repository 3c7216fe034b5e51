// tablecrate-cli import-vps FILE [--output-dir DIR]: the community's table database from a
// file, turned into "Tablecrate.dat" and "Tablecrate.FPdat".
#include <exception>

#include "cli/commandregistry.h"
#include "cli/vpsoutput.h"
#include "matching/progress.h"
#include "vpsdb/vpsimport.h"

namespace tc::cli {

namespace {

class ImportVpsCommand : public Command {
public:
    const char* name() const override { return "import-vps"; }
    const char* usage() const override { return "FILE [--output-dir DIR]"; }
    const char* summary() const override {
        return "Imports the community's table database \"vpsdb.json\" into the databases.";
    }
    const char* description() const override {
        return "Imports the community's table database (\"vpsdb.json\"): each VPX and VP9 table file\n"
               "becomes a line of \"Tablecrate.dat\", each FP table file one of \"Tablecrate.FPdat\"\n"
               "in DIR (default: the program directory); the previous files are kept as \".bak\",\n"
               "the user's own files are not touched. A damaged file is named with the place of\n"
               "the damage, writes nothing and gives exit status 1.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addOption(kOutputDirOption);
        parser.addPositionalArgument("FILE", "the database file \"vpsdb.json\"");
    }
    std::string commandLineError(const CommandLineProblem& problem) const override {
        if (problem.kind == CommandLineProblem::Kind::MissingValue) return "--output-dir needs a directory";
        return wrongArgument(problem.argument);
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> files = context.arguments();
        if (files.size() > 1) {
            context.error(wrongArgument(files[1]) + kSeeHelp);
            return 2;
        }
        if (files.empty() || files[0].empty()) {
            context.error(std::string("import-vps needs the database FILE") + kSeeHelp);
            return 2;
        }
        const std::optional<std::string> outputDir = outputDirectory(context);
        if (!outputDir) return 1;
        try {
            NoProgress progress;
            printLine(context, importSummaryText(importVpsFile(files[0], *outputDir, progress)));
            return 0;
        } catch (const std::exception& failure) {
            context.error(failure.what());
            return 1;
        }
    }

private:
    static std::string wrongArgument(const std::string& argument) {
        return "import-vps takes one FILE and --output-dir DIR, not \"" + argument + "\"";
    }
};

}  // namespace

std::unique_ptr<Command> makeImportVpsCommand() { return std::make_unique<ImportVpsCommand>(); }

}  // namespace tc::cli
