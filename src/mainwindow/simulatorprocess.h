// A simulator the window started and follows until it ends: its standard error goes to a
// file, and its end is announced on a descriptor that an event loop can watch.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "mainwindow/launcher.h"

namespace tc {

// How a process ended: by exit with a status, or by a signal.
struct ProcessEnd {
    bool bySignal = false;
    int number = 0;  // the exit status, or the signal
    // An exit status other than 0, or a crash; a process ended by someone (terminated,
    // killed, interrupted, hung up) did not fail.
    bool failed() const;
};

class SimulatorProcess {
public:
    // Starts the command (spawnCommand); null, with the reason, when nothing started.
    static std::unique_ptr<SimulatorProcess> start(const LaunchCommand& command, const std::string& errorFile,
                                                   bool truncate, std::string* reason = nullptr);
    // The process goes on running; it is still collected when it ends.
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    pid_t pid() const;
    // Becomes readable once the process has ended.
    int endDescriptor() const;
    // How the process ended; none while it runs.
    std::optional<ProcessEnd> end() const;
    // The time from the start to the end (or to now, while it runs).
    std::chrono::steady_clock::duration runTime() const;

private:
    struct Shared;
    explicit SimulatorProcess(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

// The last lineCount lines of a text file, taken from at most maxBytes at its end, without
// the final line break; empty when the file is missing or empty.
std::string lastLinesOf(const std::string& path, int lineCount, std::size_t maxBytes = 8192);

}  // namespace tc
