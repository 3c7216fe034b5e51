/*
 * Sorts the command line into StartOptions in one pass from left to right. Each argument goes to
 * the first branch that fits, an option with a value steps over the argument it takes, and after
 * "--" only table files are accepted. A wrong command line is reported in the error field, with
 * the fields filled until then left as they are, so a caller must look at error first.
 * startInformationWanted() scans the same arguments separately.
 */
#include "core/startoptions.h"

#include <filesystem>

#include "core/tablefile.h"

namespace tc {

namespace {

std::string absolute(const std::string& path, const std::string& currentDir) {
    // An empty path stays empty: joined to currentDir it would name the current directory. With
    // currentDir "/home/u", "../t/a.vpx" becomes "/home/t/a.vpx".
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
            // The next argument is the value whatever it begins with, so one that looks like an
            // option is taken as the directory too.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                options.error = "--program-dir needs a directory";
                return options;
            }
            options.programDir = absolute(arguments[++i], currentDir);
        } else if (!optionsEnded && argument == "--demo") {
            options.demo = true;
            // The directory is optional, so the next argument is looked at before it is taken: in
            // "--demo a.vpx" the file is left for the table file branch below.
            if (i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1][0] != '-' &&
                !isTableFile(arguments[i + 1]))
                options.demoDir = absolute(arguments[++i], currentDir);
        } else if (!optionsEnded && argument == "--play") {
            options.play = true;
        } else if ((optionsEnded || argument.empty() || argument[0] != '-') && isTableFile(argument)) {
            // Files before and after "--" count together; the second one ends the parse.
            if (!options.tableFile.empty()) {
                options.error = "only one table file can be given";
                return options;
            }
            options.tableFile = absolute(argument, currentDir);
        } else if (optionsEnded) {
            options.error = "not a table file: " + argument;
            return options;
        } else {
            // Anything not recognised before "--" is passed on without an error, "-admin" as well
            // as a bare word.
            options.classic.push_back(argument);
        }
    }
    // Checked after the loop because the table file may stand before or after "--play".
    if (options.play && options.tableFile.empty()) options.error = "--play needs a table file";
    return options;
}

StartInformation startInformationWanted(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") return StartInformation::Help;
        if (argument == "--version") return StartInformation::Version;
    }
    return StartInformation::None;
}

std::string startUsage() {
    return "tablecrate [--program-dir DIR] [--demo [DIR]] [-admin] [-l<Language>] [--play] [TABLE FILE]";
}

std::string startHelpText() {
    return "Usage: " + startUsage() +
           "\n"
           "Shows your Visual Pinball and Future Pinball tables and plays them.\n"
           "\n"
           "  --program-dir DIR  keep every data file in DIR\n"
           "  --demo [DIR]       write the demo collection into DIR (by default\n"
           "                     ~/.local/share/tablecrate/demo/) when it is missing, and start on it\n"
           "  -admin             administrator mode: database maintenance and a log of the matching pass\n"
           "  -l<Language>       use the language file <Language>.ini of the program directory\n"
           "  --play             play TABLE FILE at once instead of selecting it\n"
           "  TABLE FILE         a table file (.vpt, .vpx, .fpt) to select once the tables are found\n"
           "  --help, -h         show this text and end\n"
           "  --version          show the version and end\n"
           "\n"
           "tablecrate-cli runs the same work without a window; see tablecrate(1).\n";
}

}  // namespace tc
