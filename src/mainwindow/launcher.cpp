#include "mainwindow/launcher.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text.h"

namespace tc {

std::string launchBaseName(const std::string& tablePath) {
    std::size_t slash = tablePath.rfind('/');
    std::string name = slash == std::string::npos ? tablePath : tablePath.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

std::string extensionUpper(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return asciiUpper(path.substr(dot));
}

}  // namespace

bool isFuturePinballTable(const std::string& tablePath) { return extensionUpper(tablePath) == ".FPT"; }

bool isWindowsExecutable(const std::string& executable) { return extensionUpper(executable) == ".EXE"; }

std::string wineForm(const std::string& path) {
    std::string result = "Z:";
    for (char c : path) result += c == '/' ? '\\' : c;
    return result;
}

std::string directoryPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

LaunchCommand tableLaunchCommand(const Configuration& config, const std::string& tablePath,
                                 const std::string& wineProgram) {
    LaunchCommand command;
    const bool futurePinball = isFuturePinballTable(tablePath);
    const std::string& executable = futurePinball ? config.fpPath : config.vpPath;
    command.workingDirectory = directoryPart(tablePath);
    command.startCloseWatch = !futurePinball && config.killAfterPlay;
    command.minimized = !futurePinball && config.killAfterPlay;
    if (executable.empty()) return command;

    const bool windows = isWindowsExecutable(executable);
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
    } else if (windows) {
        // -play -"table": the quotes go, the "-" stays with the path.
        command.arguments.insert(command.arguments.end(), {"-play", "-" + table});
    } else {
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

bool startDetached(const LaunchCommand& command) {
    if (command.program.empty()) return false;
    QStringList arguments;
    for (const std::string& argument : command.arguments) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(command.program));
    process.setArguments(arguments);
    if (!command.workingDirectory.empty()) process.setWorkingDirectory(QString::fromStdString(command.workingDirectory));
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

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
    if (::access(directory.c_str(), X_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tc
