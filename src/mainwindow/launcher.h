// Starting the simulators: a table in Visual Pinball or Future Pinball, or a simulator
// alone. Programs are started with an argument vector, never through a shell; a Windows
// executable (".exe") runs through wine with the table path in its Wine form.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "configuration/configuration.h"

namespace tc {

struct LaunchCommand {
    std::string program;  // started as it is (found on PATH when it has no "/")
    std::vector<std::string> arguments;
    std::string workingDirectory;  // empty: the program's own current directory
    bool startCloseWatch = false;  // Visual Pinball with "Close pinball program when exiting a table"
    bool empty() const { return program.empty(); }
};

// The file name without directory and without its extension (from the last "." on).
std::string launchBaseName(const std::string& tablePath);

// Whether the executable is a Windows program (ends with ".exe" in any case).
bool isWindowsExecutable(const std::string& executable);

// "/home/a/t.vpt" -> "Z:\home\a\t.vpt": the path as a Windows program under wine sees it.
std::string wineForm(const std::string& path);

// The directory part of a path with its trailing "/".
std::string directoryPart(const std::string& path);

// The command that plays a table. Future Pinball: "/open", the table, "/play" and, with
// killAfterPlay, "/exit". Visual Pinball: "-play" and the table, in its Wine form for
// the Windows program (no "-" before it: today's builds take that for part of the path,
// and no "-minimized", which they refuse with "-play"; the close watch closes the editor's
// window after the play instead). Each argument is one element, so
// no character of a file name can split or add arguments. The command is empty when the
// simulator's executable is not configured.
LaunchCommand tableLaunchCommand(const Configuration& config, const std::string& tablePath,
                                 const std::string& wineProgram = "wine");

// A simulator started alone: no arguments, no working directory. Empty when the path is
// empty.
LaunchCommand simulatorCommand(const std::string& executable, const std::string& wineProgram = "wine");

// Starts the command detached, with every argument passed as its exact bytes; false when
// nothing could be started (missing or failing executable), with the reason when asked.
bool startDetached(const LaunchCommand& command, std::string* reason = nullptr);

// Starts the command as startDetached does, its standard error appended to errorFile
// (created when missing, emptied first when truncate is set); its process number, or -1
// with the reason. The caller collects the process.
pid_t spawnCommand(const LaunchCommand& command, const std::string& errorFile, bool truncate,
                   std::string* reason = nullptr);

// Whether the directory can be made the working directory of a started program; errors
// carry the reason.
bool usableDirectory(const std::string& directory, std::string& reason);

}  // namespace tc
