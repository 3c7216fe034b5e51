// tablecrate-cli's command line run inside the test: its exit status and what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "support/tempdir.h"

namespace tc::test {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

// Runs the command line as the program would with the given executable directory.
inline CommandRun runCommand(const std::vector<std::string>& arguments,
                             const std::string& executableDirectory) {
    std::ostringstream out, err;
    CommandRun run;
    run.status = cli::runCommandLine(arguments, out, err, executableDirectory);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The same for a program lying in a portable folder of its own: without --program-dir the
// run uses that folder, never the user's data directory.
inline CommandRun runCommand(const std::vector<std::string>& arguments) {
    TempDir portable;
    portable.write("portable", "");
    return runCommand(arguments, portable.path());
}

}  // namespace tc::test
