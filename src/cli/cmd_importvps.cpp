#include "cli/cmd_importvps.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "core/fileops.h"
#include "matching/progress.h"
#include "vpsdb/vpsimport.h"

namespace tc::cli {

int importVpsCommand(const Options& options, const std::vector<std::string>& arguments) {
    std::string file;
    std::string outputDir = options.programDir;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--output-dir") {
            if (i + 1 >= arguments.size()) {
                printError("--output-dir needs a directory (see --help)");
                return 2;
            }
            outputDir = withTrailingSlash(arguments[++i]);
        } else if (!file.empty() || (argument.size() > 1 && argument[0] == '-')) {
            printError("import-vps takes one FILE and --output-dir DIR, not \"" + argument + "\" (see --help)");
            return 2;
        } else {
            file = argument;
        }
    }
    if (file.empty()) {
        printError("import-vps needs the database FILE (see --help)");
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(outputDir, error)) {
        printError("the output directory " + outputDir + " does not exist");
        return 1;
    }
    try {
        NoProgress progress;
        VpsImportCounts counts = importVpsFile(file, outputDir, progress);
        std::string line = importSummaryText(counts) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        return 0;
    } catch (const std::exception& failure) {
        printError(failure.what());
        return 1;
    }
}

}  // namespace tc::cli
