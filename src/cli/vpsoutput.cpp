#include "cli/vpsoutput.h"

#include <filesystem>

#include "core/fileops.h"

namespace tc::cli {

const QCommandLineOption kOutputDirOption(
    "output-dir",
    "where \"Tablecrate.dat\" and \"Tablecrate.FPdat\" are written (default: the program directory)", "DIR");

std::optional<std::string> outputDirectory(const CommandContext& context) {
    const std::optional<std::string> given = context.value(kOutputDirOption);
    const std::string directory = given ? withTrailingSlash(*given) : context.program.programDir;
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return directory;
    context.error("the output directory " + directory + " does not exist");
    return std::nullopt;
}

void printLine(const CommandContext& context, const std::string& text) { context.print(text + "\n"); }

}  // namespace tc::cli
