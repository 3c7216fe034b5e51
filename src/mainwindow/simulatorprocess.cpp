/*
 * Starts a simulator and learns of its end without blocking the caller. A detached thread waits
 * for the process, records status and time, sets done and then writes to an eventfd that an event
 * loop can watch. The object and the thread share one Shared by reference count, so either may go
 * first. lastLinesOf stands apart and reads the tail of a log file.
 */
#include "mainwindow/simulatorprocess.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <thread>

namespace tc {

// Shared by the object and the thread that waits for the process, which may outlive it.
struct SimulatorProcess::Shared {
    pid_t pid = -1;
    int eventFd = -1;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // Written by the waiting thread, as status is; both may be read only once done is seen as
    // true.
    std::chrono::steady_clock::time_point ended;
    int status = 0;
    std::atomic<bool> done{false};

    // Runs when the last owner lets go, so the waiting thread cannot write to a closed descriptor.
    ~Shared() {
        if (eventFd >= 0) ::close(eventFd);
    }
};

bool ProcessEnd::failed() const {
    if (!bySignal) return number != 0;
    // These four are the usual ways to end a program on purpose and do not count as errors; a
    // crash by SIGSEGV does.
    return number != SIGTERM && number != SIGKILL && number != SIGINT && number != SIGHUP;
}

std::unique_ptr<SimulatorProcess> SimulatorProcess::start(const LaunchCommand& command,
                                                          const std::string& errorFile, bool truncate,
                                                          std::string* reason) {
    auto shared = std::make_shared<Shared>();
    // Made before the start, so a failure here leaves no process running without a watcher.
    shared->eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->eventFd < 0) {
        if (reason) *reason = std::strerror(errno);
        return nullptr;
    }
    shared->started = std::chrono::steady_clock::now();
    shared->pid = spawnCommand(command, errorFile, truncate, reason);
    if (shared->pid < 0) return nullptr;
    std::thread([shared] {
        int status = 0;
        while (::waitpid(shared->pid, &status, 0) < 0 && errno == EINTR) {
        }
        shared->status = status;
        shared->ended = std::chrono::steady_clock::now();
        // Set before the write below, so whoever the descriptor wakes finds end() filled. The
        // release pairs with the acquire in end() and runTime(), which makes status and ended
        // visible too.
        shared->done.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        while (::write(shared->eventFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::unique_ptr<SimulatorProcess>(new SimulatorProcess(std::move(shared)));
}

SimulatorProcess::SimulatorProcess(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

// Gives up this object's share only; the process runs on and the thread still collects it.
SimulatorProcess::~SimulatorProcess() = default;

pid_t SimulatorProcess::pid() const { return shared_->pid; }

// The descriptor belongs to Shared and must not be closed by the caller.
int SimulatorProcess::endDescriptor() const { return shared_->eventFd; }

std::optional<ProcessEnd> SimulatorProcess::end() const {
    if (!shared_->done.load(std::memory_order_acquire)) return std::nullopt;
    const int status = shared_->status;
    if (WIFSIGNALED(status)) return ProcessEnd{true, WTERMSIG(status)};
    return ProcessEnd{false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

std::chrono::steady_clock::duration SimulatorProcess::runTime() const {
    // Fixed once the process has ended, so a late call still gives the true run time.
    if (shared_->done.load(std::memory_order_acquire)) return shared_->ended - shared_->started;
    return std::chrono::steady_clock::now() - shared_->started;
}

std::string lastLinesOf(const std::string& path, int lineCount, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    std::string text;
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        // With 100 bytes and a limit of 64, length is 64 and reading starts at offset 36.
        const std::size_t length = size < maxBytes ? size : maxBytes;
        text.resize(length);
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n =
                ::pread(fd, text.data() + got, length - got, static_cast<off_t>(size - length + got));
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file became shorter after its size was taken; what was read so far is
            // used.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        // A first line cut by the limit is left out.
        if (length < size) {
            const std::size_t newline = text.find('\n');
            text = newline == std::string::npos ? std::string() : text.substr(newline + 1);
        }
    }
    ::close(fd);
    std::erase(text, '\r');
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Walks back from the end, one newline at a time. For "a\nb\nc" and two lines, the newlines at
    // 3 and 1 are found, from becomes 2 and "b\nc" is returned. With fewer lines than asked for,
    // from reaches 0 and the whole text is returned.
    std::size_t from = text.size();
    int found = 0;
    while (from > 0) {
        const std::size_t newline = text.rfind('\n', from - 1);
        if (newline == std::string::npos) {
            from = 0;
        } else if (++found == lineCount) {
            from = newline + 1;
            break;
        } else {
            from = newline;
        }
    }
    return text.substr(from);
}

}  // namespace tc
