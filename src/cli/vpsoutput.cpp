/*
 * Holds the two options that the database-writing commands share, and turns them into an answer,
 * an error line or a directory.
 */
#include "cli/vpsoutput.h"

#include <filesystem>

#include "core/fileops.h"

namespace tc::cli {

// The header's extern declaration is what gives these constants external linkage; without it a
// const here would be private to this unit. They must not be used while another unit's static
// objects are being built.
const QCommandLineOption kOutputDirOption(
    "output-dir",
    "where \"Tablecrate.dat\" and \"Tablecrate.FPdat\" are written (default: the program directory)", "DIR");

const QCommandLineOption kReplaceOption("replace",
                                        "replace also a database that no import wrote (your own or the "
                                        "administrator's); a dated copy of it is kept");

ReplaceQuestion replaceAnswer(const CommandContext& context) {
    const bool replace = context.parser.isSet(kReplaceOption);
    // The answer is copied into the function, which therefore does not depend on the context, and
    // is the same whatever databases are listed.
    return [replace](const std::vector<std::string>&) { return replace; };
}

void reportDeclined(const CommandContext& context, const VpsImportDeclined& declined) {
    context.error(std::string(declined.what()) + " --replace replaces it, keeping a dated copy.");
}

std::optional<std::string> outputDirectory(const CommandContext& context) {
    const std::optional<std::string> given = context.value(kOutputDirOption);
    const std::string directory = given ? withTrailingSlash(*given) : context.program.programDir;
    std::error_code error;
    // With the error code a failed check does not throw; it counts as no directory. The directory
    // is not created.
    if (std::filesystem::is_directory(directory, error)) return directory;
    context.error("the output directory " + directory + " does not exist");
    return std::nullopt;
}

void printLine(const CommandContext& context, const std::string& text) { context.print(text + "\n"); }

}  // namespace tc::cli
