// Where the program keeps its data: one program directory for every file it reads and
// writes, and the read-only directory of what ships with it.
#pragma once

#include <string>

namespace tc {

struct ProgramDirChoice {
    std::string directory;  // ends with "/"
    enum class Reason { CommandLine, Portable, UserData } reason = Reason::CommandLine;
    std::string error;  // set when the directory could not be created
};

// The program directory: the one given on the command line wins; otherwise the executable's
// own directory when it is writable and holds a configuration or database file, or a file
// named "portable" (a copied collection folder, the build tree); otherwise the user's data
// directory "$XDG_DATA_HOME/tablecrate/" (by default "~/.local/share/tablecrate/"), created
// when missing. xdgDataHome and home are the environment's values (empty when unset).
ProgramDirChoice chooseProgramDir(const std::string& commandLineDir, const std::string& executableDir,
                                  const std::string& xdgDataHome, const std::string& home);

// The same, with the environment of this process.
ProgramDirChoice chooseProgramDir(const std::string& commandLineDir, const std::string& executableDir);

// The directory of the files that ship with the program (help, demo generator): the
// installed "share/tablecrate/" beside the executable's "bin/", else the executable's own
// directory (the build tree, a portable folder). Ends with "/".
std::string sharedDataDir(const std::string& executableDir);

// The directory of the running executable, ending with "/".
std::string executableDirectory();

// One line for the About box and --version: which directory is used, and why.
std::string describeProgramDir(const ProgramDirChoice& choice);

}  // namespace tc
