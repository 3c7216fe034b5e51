// tablecrate-cli [--program-dir DIR] [--config N] [--admin] [--lock-wait SECONDS] COMMAND
// [ARGUMENTS]: the program options, the help, and the run of the command the registry names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tc::cli {

// Runs the command line (the arguments after the program's name, byte for byte); the output
// goes to out, messages to err. executableDirectory is where the program lies: the program
// directory defaults to it when it holds the program's files. Returns the exit status: 0
// done, 1 a file could not be read or written, 2 a wrong command line. While it runs it
// installs the prompts, the program directory lock's wait and the table information
// extractor for the whole process, and restores them after: one run at a time.
int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const std::string& executableDirectory);

// The texts of "--help" and of "COMMAND --help".
std::string programHelpText();
std::string commandHelpText(const std::string& commandName);

}  // namespace tc::cli
