// tablecrate-cli's command line run inside the test: its exit status and what it printed, as
// runCli gives them for the program started as a process.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "support/clirun.h"
#include "support/tempdir.h"

namespace tc::test {

// Runs the command line as the program would with the given executable directory.
inline CliRun runCommand(const std::vector<std::string>& arguments, const std::string& executableDirectory) {
    std::ostringstream out, err;
    CliRun run;
    run.status = cli::runCommandLine(arguments, out, err, executableDirectory);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The same for a program lying in a portable folder of its own: without --program-dir the
// run uses that folder, never the user's data directory.
inline CliRun runCommand(const std::vector<std::string>& arguments) {
    TempDir portable;
    portable.write("portable", "");
    return runCommand(arguments, portable.path());
}

}  // namespace tc::test
