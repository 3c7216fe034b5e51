/*
 * Checks simulator paths before a start and words the failures. The checks build on each other:
 * tableLaunchProblem picks the simulator by the table's family and calls simulatorProblem, which
 * calls simulatorPathProblem and adds the hint. An empty text means no problem was found;
 * startFailureText covers what shows up only when the start is tried.
 */
#include "mainwindow/launchproblem.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/tablefile.h"
#include "core/text.h"

namespace tc {

namespace {

std::string whereToSet(const std::string& name) {
    return "\r\nSet the path of " + name + " in System > Configuration.";
}

}  // namespace

// Every family other than Future Pinball counts as Visual Pinball, the same choice
// tableLaunchCommand makes for the executable.
std::string simulatorName(const std::string& tablePath) {
    return familyOfTableFile(tablePath) == Family::FuturePinball ? "Future Pinball" : "Visual Pinball";
}

std::string simulatorPathProblem(const std::string& name, const std::string& executable) {
    struct stat status {};
    if (::stat(executable.c_str(), &status) != 0)
        return "The " + name + " program \"" + displayText(executable) + "\" does not exist.";
    // Tested before the right to execute, because directories usually have that bit set and would
    // pass as programs.
    if (S_ISDIR(status.st_mode))
        return "The path of " + name + " \"" + displayText(executable) + "\" is a directory, not a program.";
    // Windows programs run through wine and need no right to be run.
    if (!isWindowsExecutable(executable) && ::access(executable.c_str(), X_OK) != 0)
        return "The " + name + " program \"" + displayText(executable) +
               "\" may not be run (the file lacks the right to be executed).";
    return {};
}

std::string simulatorProblem(const std::string& name, const std::string& executable) {
    if (executable.empty())
        return "No path of " + name + " is set, so " + name + " cannot be started." + whereToSet(name);
    const std::string problem = simulatorPathProblem(name, executable);
    // The hint must not be added to an empty problem, since callers read any text as a failure.
    return problem.empty() ? problem : problem + whereToSet(name);
}

std::string tableLaunchProblem(const Configuration& config, const std::string& tablePath) {
    const bool futurePinball = familyOfTableFile(tablePath) == Family::FuturePinball;
    const std::string name = simulatorName(tablePath);
    const std::string& executable = futurePinball ? config.fpPath : config.vpPath;
    // Answered here, though simulatorProblem also handles an empty path, so that the message can
    // name the table.
    if (executable.empty())
        return "No path of " + name + " is set, so the table \"" + displayText(tablePath) +
               "\" cannot be played." + whereToSet(name);
    return simulatorProblem(name, executable);
}

std::string startFailureText(const std::string& name, const std::string& executable,
                             const LaunchCommand& command, const std::string& reason) {
    std::string text = name + " could not be started: \"" + displayText(executable) + "\"";
    text += reason.empty() ? std::string(".") : " (" + displayText(reason) + ").";
    // What the system tried to start here was command.program, so a reason such as "No such file
    // or directory" can concern wine and not the executable named above.
    if (isWindowsExecutable(executable))
        text += "\r\nWindows programs run through \"" + displayText(command.program) +
                "\"; it must be installed.";
    return text + whereToSet(name);
}

}  // namespace tc
