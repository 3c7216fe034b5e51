// tablecrate-cli: the command line (cli/commandline.h) on this process's arguments, standard
// output and standard error.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "cli/commandstate.h"
#include "core/programdir.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tc::cli::leaveCommandStateToProcessEnd();
    return tc::cli::runCommandLine(arguments, std::cout, std::cerr, tc::executableDirectory());
}
