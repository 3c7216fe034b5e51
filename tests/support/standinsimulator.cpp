/*
 * Writes small shell scripts that take the place of a real program, then watches or ends the
 * processes started from them. Scripts and tests share nothing but files named after the script:
 * ".record" for the working directory and arguments, ".pids" for process numbers. A test writes a
 * script, has it started, waits for its record and, for the lingering kind, signals the listed
 * processes.
 */
#include "support/standinsimulator.h"

#include <signal.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tc::test {

std::string writeStandInSimulator(const TempDir& dir, const std::string& name) {
    // The record is written under another name and renamed, so that a reader never sees
    // half of it.
    const std::string path = dir.write(name,
                                       "#!/bin/sh\n"
                                       "out=\"$0.record\"\n"
                                       "pwd > \"$out.tmp\"\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                       "mv \"$out.tmp\" \"$out\"\n");
    // The stream that writes the file gives it no execute permission, and without that it could
    // not be started by its path.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string writeFailingStandIn(const TempDir& dir, const std::string& name,
                                const std::vector<std::string>& errorLines, int status) {
    std::string script = "#!/bin/sh\n";
    // The line is printf's argument, not its format, so "50%" comes out unchanged.
    for (const std::string& line : errorLines) script += "printf '%s\\n' '" + line + "' >&2\n";
    script += "exit " + std::to_string(status) + "\n";
    const std::string path = dir.write(name, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string writeLingeringStandIn(const TempDir& dir, const std::string& name) {
    // The process number is written before the rename, so it is already listed when a first record
    // appears. exec keeps that number for sleep, so SIGTERM reaches the process that lingers.
    const std::string path = dir.write(name,
                                       "#!/bin/sh\n"
                                       "out=\"$0.record\"\n"
                                       "pwd > \"$out.tmp\"\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                       "echo $$ >> \"$0.pids\"\n"
                                       "mv \"$out.tmp\" \"$out\"\n"
                                       "exec sleep 3600\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

namespace {

std::vector<int> startedProcesses(const std::string& path) {
    std::vector<int> pids;
    std::ifstream in(path + ".pids");
    // A missing file ends the loop at once and gives an empty list.
    for (int pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
}

}  // namespace

bool LingeringStandIns::end(int nth) const {
    const std::vector<int> pids = startedProcesses(path_);
    // With two processes listed, 2 picks index 1, while 0 and 3 are turned down.
    if (nth < 1 || nth > static_cast<int>(pids.size())) return false;
    return ::kill(pids[static_cast<std::size_t>(nth - 1)], SIGTERM) == 0;
}

void LingeringStandIns::endAll() const {
    for (int pid : startedProcesses(path_)) ::kill(pid, SIGTERM);
}

std::string waitForFile(const std::string& path) {
    // 200 rounds of 25 ms make the five seconds; handling events adds to that.
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path)) return TempDir::readFile(path);
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return "(nothing recorded)";
}

}  // namespace tc::test
