// What keeps a simulator from starting, told to the user: no path configured, a path that
// does not exist or cannot be run, or a start that failed. Every text names the path
// concerned and where it is set (System > Configuration).
#pragma once

#include <string>

#include "configuration/configuration.h"
#include "mainwindow/launcher.h"

namespace tc {

// "Visual Pinball" or "Future Pinball": the simulator that plays the table file.
std::string simulatorName(const std::string& tablePath);

// Why the simulator at this path cannot be started; empty when a start can be tried.
std::string simulatorProblem(const std::string& name, const std::string& executable);
// The same for a path that is set, without the hint where to set it.
std::string simulatorPathProblem(const std::string& name, const std::string& executable);

// Why the table cannot be played with the configured simulators; empty when it can be
// tried.
std::string tableLaunchProblem(const Configuration& config, const std::string& tablePath);

// The message when starting the command failed; reason: what the system said, if anything.
std::string startFailureText(const std::string& name, const std::string& executable,
                             const LaunchCommand& command, const std::string& reason);

}  // namespace tc
