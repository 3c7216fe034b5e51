#include "cli/cmd_importvps.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "core/fileops.h"
#include "matching/progress.h"
#include "vpsdb/vpsdownload.h"
#include "vpsdb/vpsimport.h"
#include "configuration/configuration.h"

namespace tc::cli {

namespace {

void printLine(const std::string& text) {
    std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

bool isOutputDirectory(const std::string& directory) {
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return true;
    printError("the output directory " + directory + " does not exist");
    return false;
}

}  // namespace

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
    if (!isOutputDirectory(outputDir)) return 1;
    try {
        NoProgress progress;
        printLine(importSummaryText(importVpsFile(file, outputDir, progress)));
        return 0;
    } catch (const std::exception& failure) {
        printError(failure.what());
        return 1;
    }
}

int updateVpsCommand(const Options& options, const std::vector<std::string>& arguments) {
    std::string url = kDefaultVpsDatabaseUrl;
    std::string outputDir = options.programDir;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if ((argument == "--url" || argument == "--output-dir") && i + 1 < arguments.size()) {
            (argument == "--url" ? url : outputDir) = arguments[++i];
            if (argument == "--output-dir") outputDir = withTrailingSlash(outputDir);
        } else {
            printError("update-vps takes --url URL and --output-dir DIR, not \"" + argument + "\" (see --help)");
            return 2;
        }
    }
    if (!isOutputDirectory(outputDir)) return 1;
    try {
        FetchedDatabase fetched = fetchVpsDatabase(url, outputDir, DownloadLimits{}, {});
        if (fetched.upToDate) {
            printLine("The table database is up to date: nothing has changed since the last download.");
            return 0;
        }
        NoProgress progress;
        printLine(importSummaryText(importVpsDatabase(fetched.body, fetched.sourceName, outputDir, fetched.stamp, progress)));
        return 0;
    } catch (const std::exception& failure) {
        printError(failure.what());
        return 1;
    }
}

}  // namespace tc::cli
