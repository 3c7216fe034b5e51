#include "core/startoptions.h"

#include <filesystem>

#include "core/tablefile.h"

namespace tc {

namespace {

std::string absolute(const std::string& path, const std::string& currentDir) {
    if (path.empty() || path[0] == '/') return std::filesystem::path(path).lexically_normal().string();
    return (std::filesystem::path(currentDir) / path).lexically_normal().string();
}

}  // namespace

StartOptions parseStartOptions(const std::vector<std::string>& arguments, const std::string& currentDir) {
    StartOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--program-dir") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                options.error = "--program-dir needs a directory";
                return options;
            }
            options.programDir = absolute(arguments[++i], currentDir);
        } else if (!optionsEnded && argument == "--demo") {
            options.demo = true;
            if (i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1][0] != '-' &&
                !isTableFile(arguments[i + 1]))
                options.demoDir = absolute(arguments[++i], currentDir);
        } else if (!optionsEnded && argument == "--play") {
            options.play = true;
        } else if ((optionsEnded || argument.empty() || argument[0] != '-') && isTableFile(argument)) {
            if (!options.tableFile.empty()) {
                options.error = "only one table file can be given";
                return options;
            }
            options.tableFile = absolute(argument, currentDir);
        } else if (optionsEnded) {
            options.error = "not a table file: " + argument;
            return options;
        } else {
            options.classic.push_back(argument);
        }
    }
    if (options.play && options.tableFile.empty()) options.error = "--play needs a table file";
    return options;
}

}  // namespace tc
