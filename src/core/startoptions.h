// The program's own start options beside the classic ones ("-admin", "-l<Language>"):
// "--program-dir DIR", "--demo [DIR]", "--play" and a table file to select or play.
#pragma once

#include <string>
#include <vector>

namespace tc {

struct StartOptions {
    std::string programDir;            // --program-dir DIR; empty: chosen by the usual rules
    bool demo = false;                 // --demo: write the demo collection and start on it
    std::string demoDir;               // --demo DIR; empty: the default place
    bool play = false;                 // --play: play the table file instead of selecting it
    std::string tableFile;             // a table file given by a file manager (absolute)
    std::vector<std::string> classic;  // the remaining arguments, for the classic rules
    std::string error;                 // a wrong command line, said to the user
};

// currentDir resolves a relative table file or directory. A table file is an argument that
// does not begin with "-" and names a table file (".vpt", ".vpx", ".fpt"); arguments after
// "--" are never options.
StartOptions parseStartOptions(const std::vector<std::string>& arguments, const std::string& currentDir);

// "--help" (or "-h") and "--version" are answered on standard output before anything else
// starts, also without a display; an argument after "--" is never one of them.
enum class StartInformation { None, Help, Version };
StartInformation startInformationWanted(const std::vector<std::string>& arguments);

// The text of --help: the command line and its options.
std::string startHelpText();
// The command line in one line, for --help and a wrong command line.
std::string startUsage();

}  // namespace tc
