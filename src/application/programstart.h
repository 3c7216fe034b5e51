// The program's paths and the options it was started with: the program directory and why
// it was chosen, the help file, the language, the configuration chosen and whether this is
// the first start with it.
#pragma once

#include <string>

namespace tc {

struct ProgramStart {
    std::string programDir;  // ends with "/"
    // Which program directory is used and why, for the About box ("Program directory: ...").
    std::string programDirDescription;
    std::string helpFile;
    std::string language = "English";
    std::string configId = "1";
    // The configuration file of configId could not be read: the start asks for the settings.
    bool firstRun = false;

    std::string path(const std::string& fileName) const { return programDir + fileName; }
    std::string configFile() const { return programDir + "Tablecrate" + configId + ".ini"; }
};

}  // namespace tc
