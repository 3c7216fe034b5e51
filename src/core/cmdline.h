// The command-line rules of the program: language, administrator mode, program directory
// and help file.
#pragma once

#include <string>
#include <vector>

namespace tc {

struct CommandLine {
    std::string language = "English";
    bool adminMode = false;
    std::string programDir;  // ends with "/"
    std::string helpFile;
};

// executableDir: the directory of the program file; arguments: the parameters after it.
CommandLine parseCommandLine(const std::string& executableDir, const std::vector<std::string>& arguments);

}  // namespace tc
