/*
 * Builds the command lines for the simulators and starts them as processes of their own.
 * tableLaunchCommand and simulatorCommand only fill a LaunchCommand, and an empty program marks
 * one that cannot be started. spawnCommand does the start and leaves collecting the child to its
 * caller; startDetached does that with a waiting thread.
 */
#include "mainwindow/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/tablefile.h"
#include "core/text.h"

extern char** environ;

namespace tc {

// "/t/a.b.vpt" gives "a.b", and a name without a dot is kept whole. The directory is cut first, so
// a dot in it does not count.
std::string launchBaseName(const std::string& tablePath) {
    std::size_t slash = tablePath.rfind('/');
    std::string name = slash == std::string::npos ? tablePath : tablePath.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

// The result includes the dot: "/t/Vp.exe" gives ".EXE". A dot before the last slash belongs to a
// directory, so "/a.b/c" gives an empty text.
std::string extensionUpper(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return asciiUpper(path.substr(dot));
}

}  // namespace

bool isWindowsExecutable(const std::string& executable) { return extensionUpper(executable) == ".EXE"; }

std::string wineForm(const std::string& path) {
    std::string result = "Z:";
    for (char c : path) result += c == '/' ? '\\' : c;
    return result;
}

// A bare file name gives an empty text, which spawnCommand takes as leaving the working directory
// alone.
std::string directoryPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

LaunchCommand tableLaunchCommand(const Configuration& config, const std::string& tablePath,
                                 const std::string& wineProgram) {
    LaunchCommand command;
    const bool futurePinball = familyOfTableFile(tablePath) == Family::FuturePinball;
    const std::string& executable = futurePinball ? config.fpPath : config.vpPath;
    command.workingDirectory = directoryPart(tablePath);
    // Set before the check for a missing executable, so directory and close watch are filled in
    // even when the command comes back empty. Future Pinball gets "/exit" instead of the watch.
    command.startCloseWatch = !futurePinball && config.killAfterPlay;
    if (executable.empty()) return command;

    const bool windows = isWindowsExecutable(executable);
    // Only the table path is rewritten, since the simulator itself reads it. The executable is an
    // argument to wine and the working directory is entered before wine runs, so both keep their
    // Unix form.
    const std::string table = windows ? wineForm(tablePath) : tablePath;
    if (windows) {
        command.program = wineProgram;
        command.arguments.push_back(executable);
    } else {
        command.program = executable;
    }
    if (futurePinball) {
        // /open "table" /play [/exit]
        command.arguments.insert(command.arguments.end(), {"/open", table, "/play"});
        if (config.killAfterPlay) command.arguments.push_back("/exit");
    } else {
        // For "/t/a.vpt" a native program gets "-play" "/t/a.vpt"; a Windows one gets its own
        // path, "-play" and "Z:\t\a.vpt" as arguments of wine.
        command.arguments.insert(command.arguments.end(), {"-play", table});
    }
    return command;
}

LaunchCommand simulatorCommand(const std::string& executable, const std::string& wineProgram) {
    LaunchCommand command;
    if (executable.empty()) return command;
    if (isWindowsExecutable(executable)) {
        command.program = wineProgram;
        command.arguments.push_back(executable);
    } else {
        command.program = executable;
    }
    return command;
}

pid_t spawnCommand(const LaunchCommand& command, const std::string& errorFile, bool truncate,
                   std::string* reason) {
    // An empty command is reported like a missing file, without trying a start.
    if (command.program.empty()) {
        if (reason) *reason = std::strerror(ENOENT);
        return -1;
    }
    // The arguments go to the program as the bytes they are: a file name in Windows-1252
    // reaches the simulator unchanged, which a detour through QString would not allow.
    std::vector<char*> argv;
    // posix_spawn wants pointers to non-const char. They point into command's own strings, which
    // must stay unchanged until the call returns.
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The null pointer marks the end of the argument vector.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // A simulator that reads its standard input meets the end of file at once instead of taking
    // input from our terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A file, not a pipe: a simulator that writes much never waits for a reader. A file that
    // cannot be written leaves the standard error as it is rather than stop the start.
    int errorFd = -1;
    // Appending lets several simulators share the file without writing over each other. The mode
    // gives a new file to its owner alone.
    if (!errorFile.empty())
        errorFd = ::open(errorFile.c_str(),
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0600);
    // The copy made as standard error survives the exec, while the descriptor itself closes there
    // through O_CLOEXEC.
    if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    // The change of directory happens in the child; our own working directory stays as it is.
    if (!command.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.workingDirectory.c_str());
    // Its own session: the simulator outlives us and gets no signal meant for our terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const bool searchPath = command.program.find('/') == std::string::npos;
    // These calls return the error number instead of setting errno, so the reason comes from the
    // return value.
    const int error =
        searchPath ? posix_spawnp(&pid, command.program.c_str(), &actions, &attributes, argv.data(), environ)
                   : posix_spawn(&pid, command.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copy by now, and ours would otherwise stay open after each start.
    if (errorFd >= 0) ::close(errorFd);
    if (error != 0) {
        if (reason) *reason = std::strerror(error);
        return -1;
    }
    return pid;
}

bool startDetached(const LaunchCommand& command, std::string* reason) {
    const pid_t pid = spawnCommand(command, std::string(), false, reason);
    if (pid < 0) return false;
    // Collects the exit status whenever the simulator ends, so that no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so it is repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// An empty directory is accepted because no change of directory is then made. The reason is
// written only on failure.
bool usableDirectory(const std::string& directory, std::string& reason) {
    struct stat st {};
    if (directory.empty()) return true;
    if (::stat(directory.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = std::strerror(ENOTDIR);
        return false;
    }
    // For a directory this is the right to enter it, which changing into it needs; the right to
    // list it is not asked for.
    if (::access(directory.c_str(), X_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tc
