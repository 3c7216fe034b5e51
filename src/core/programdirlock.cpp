#include "core/programdirlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "core/atomicfile.h"

namespace tc {

namespace {

// Byte ranges of the lock file: open-file-description locks (F_OFD_SETLK) on separate
// bytes, so that the two locks never stand in each other's way.
constexpr off_t kWriterByte = 0;
constexpr off_t kInstanceByte = 1;

bool lockByte(int fd, off_t byte) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

int openLockFile(const std::string& programDir) {
    return ::open((programDir + kProgramDirLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// The writer locks this process holds, by directory: one descriptor each, taken again
// by the thread that holds it, waited for by the others.
struct HeldLock {
    int fd = -1;
    int depth = 0;
    std::thread::id owner;
};

std::mutex heldMutex;
std::condition_variable heldChanged;
std::map<std::string, HeldLock> held;
std::chrono::milliseconds writerWaitLimit{10000};
std::function<void(const std::string&)> waitNotice;

std::string keyOf(const std::string& programDir) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(programDir, error);
    return error ? programDir : canonical.string();
}

ProgramDirBusy busyError(const std::string& programDir) {
    return ProgramDirBusy("The program directory \"" + programDir +
                          "\" is in use by another Tablecrate program that is writing its files; nothing was "
                          "changed. Try again when it has finished.");
}

}  // namespace

ProgramDirLock::ProgramDirLock(const std::string& programDir) : key_(keyOf(programDir)) {
    const auto deadline = std::chrono::steady_clock::now() + waitLimit();
    std::unique_lock<std::mutex> guard(heldMutex);
    // Another thread of this process holds it: wait for that thread.
    while (true) {
        auto found = held.find(key_);
        if (found == held.end()) break;
        if (found->second.owner == std::this_thread::get_id()) {
            ++found->second.depth;
            return;
        }
        if (heldChanged.wait_until(guard, deadline) == std::cv_status::timeout && held.count(key_)) {
            throw busyError(programDir);
        }
    }
    int fd = openLockFile(programDir);
    if (fd < 0) {
        // A directory nobody may write in: no rewrite can happen there either, and the
        // writer's own error names the file it wanted to write.
        if (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT) {
            held[key_] = HeldLock{-1, 1, std::this_thread::get_id()};
            return;
        }
        throw fileCreateError(programDir + kProgramDirLockFile);
    }
    // Other processes: fcntl has no timed wait, so the lock is tried in short steps.
    bool told = false;
    auto step = std::chrono::milliseconds(2);
    while (!lockByte(fd, kWriterByte)) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            throw fileCreateError(programDir + kProgramDirLockFile);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw busyError(programDir);
        }
        const auto notice = told ? nullptr : waitNotice;
        told = true;
        guard.unlock();
        if (notice) notice(programDir);
        std::this_thread::sleep_for(step);
        step = std::min(step * 2, std::chrono::milliseconds(50));
        guard.lock();
    }
    held[key_] = HeldLock{fd, 1, std::this_thread::get_id()};
}

ProgramDirLock::~ProgramDirLock() {
    std::lock_guard<std::mutex> guard(heldMutex);
    auto found = held.find(key_);
    if (found == held.end() || --found->second.depth > 0) return;
    // Closing the descriptor releases the lock.
    if (found->second.fd >= 0) ::close(found->second.fd);
    held.erase(found);
    heldChanged.notify_all();
}

void ProgramDirLock::setWaitLimit(std::chrono::milliseconds limit) {
    std::lock_guard<std::mutex> guard(heldMutex);
    writerWaitLimit = limit;
}

std::chrono::milliseconds ProgramDirLock::waitLimit() {
    std::lock_guard<std::mutex> guard(heldMutex);
    return writerWaitLimit;
}

void ProgramDirLock::setWaitNotice(std::function<void(const std::string&)> notice) {
    std::lock_guard<std::mutex> guard(heldMutex);
    waitNotice = std::move(notice);
}

ProgramDirInstanceLock::ProgramDirInstanceLock(const std::string& programDir) {
    fd_ = openLockFile(programDir);
    if (fd_ < 0) return;
    if (!lockByte(fd_, kInstanceByte)) {
        heldElsewhere_ = errno == EAGAIN || errno == EACCES;
        ::close(fd_);
        fd_ = -1;
    }
}

ProgramDirInstanceLock::~ProgramDirInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void removeLeftoversOfCrashedWriters(const std::string& programDir) {
    removeLeftoverTemporaryFiles(programDir);
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(programDir, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError) && !it->is_symlink(kindError))
            removeLeftoverTemporaryFiles(it->path().string());
    }
}

}  // namespace tc
