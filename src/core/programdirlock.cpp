#include "core/programdirlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/atomicfile.h"
#include "core/replacetogether.h"

namespace tc {

namespace {

// Both locks are flock(2) locks, which need only read access to what they lock: a lock
// file left by another user (mode 0644) locks as well as one's own. The writers lock the
// lock file, the window the program directory itself, so that the two never stand in
// each other's way and a damaged lock file never lets two windows run.

bool flockRetrying(int fd, int operation) {
    int result;
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Opens the lock file for the writers' lock: created when missing, opened read-only when
// it belongs to someone else. -1 when it cannot be had; problem then says why in a
// sentence that names the file (empty when the directory itself takes no new file: no
// file can be written there anyway, and errno holds the reason).
int openLockFile(const std::string& lockPath, std::string& problem) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) &&
        ::access(lockPath.c_str(), F_OK) == 0)
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int saved = errno;
        struct stat named {};
        struct stat target {};
        if (::lstat(lockPath.c_str(), &named) == 0) {
            // Something is there and cannot be the lock file.
            if (::stat(lockPath.c_str(), &target) != 0)
                problem = "The lock file \"" + lockPath +
                          "\" is a link to a file that cannot be made; shared files are not written until it "
                          "is removed.";
            else if (!S_ISREG(target.st_mode))
                problem = "The lock file \"" + lockPath + "\" is " + kindOf(target.st_mode) +
                          ", not a regular file; shared files are not written until it is removed.";
            else
                problem = "The lock file \"" + lockPath + "\" cannot be opened (" + std::strerror(saved) +
                          "); shared files are not written without it.";
        } else if (saved != ENOENT && saved != EROFS && saved != EACCES && saved != EPERM) {
            problem = "The lock file \"" + lockPath + "\" cannot be made (" + std::strerror(saved) +
                      "); shared files are not written without it.";
        }
        errno = saved;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "The lock file \"" + lockPath + "\" is " + kindOf(st.st_mode) +
                  ", not a regular file; shared files are not written until it is removed.";
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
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
std::function<void(const std::string&)> unlockableNotice;
std::set<std::string> toldUnlockable;  // directories whose missing lock was said

std::string keyOf(const std::string& programDir) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(programDir, error);
    return error ? programDir : canonical.string();
}

ProgramDirBusy busyError(const std::string& programDir, const std::string& fileToWrite) {
    return ProgramDirBusy("The program directory \"" + programDir +
                          "\" is in use by another Tablecrate program that is writing its files; \"" +
                          fileToWrite + "\" was not written. Try again when it has finished.");
}

}  // namespace

ProgramDirLock::ProgramDirLock(const std::string& programDir, const std::string& fileToWrite)
    : key_(keyOf(programDir)) {
    const std::string lockPath = programDir + kProgramDirLockFile;
    const std::string& written = fileToWrite.empty() ? lockPath : fileToWrite;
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
            throw busyError(programDir, written);
        }
    }
    std::string problem;
    int fd = openLockFile(lockPath, problem);
    if (fd < 0) {
        // No lock at all: nothing shared is written, rather than written unlocked. Said
        // once per directory; each refused write names its file.
        const int saved = errno;
        if (problem.empty()) throw fileCreateError(written);  // the directory takes no file at all
        const auto notice = toldUnlockable.insert(key_).second ? unlockableNotice : nullptr;
        guard.unlock();
        if (notice) notice(problem);
        errno = saved;
        throw ProgramDirUnlockable("Cannot create file \"" + written + "\". " + problem);
    }
    // Other processes: a timed wait is tried in short steps.
    bool told = false;
    auto step = std::chrono::milliseconds(2);
    while (!flockRetrying(fd, LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            problem = "The lock file \"" + lockPath + "\" cannot be locked (" + reason +
                      "); shared files are not written without it.";
            const auto notice = toldUnlockable.insert(key_).second ? unlockableNotice : nullptr;
            guard.unlock();
            if (notice) notice(problem);
            throw ProgramDirUnlockable("Cannot create file \"" + written + "\". " + problem);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw busyError(programDir, written);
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

void ProgramDirLock::setUnlockableNotice(std::function<void(const std::string&)> notice) {
    std::lock_guard<std::mutex> guard(heldMutex);
    unlockableNotice = std::move(notice);
    toldUnlockable.clear();
}

ProgramDirInstanceLock::ProgramDirInstanceLock(const std::string& programDir) {
    fd_ = ::open(programDir.empty() ? "." : programDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (!flockRetrying(fd_, LOCK_EX | LOCK_NB)) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

ProgramDirInstanceLock::~ProgramDirInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void removeLeftoversOfCrashedWriters(const std::string& programDir) {
    // A replacement of several files cut short is undone first: its files are no leftovers.
    undoUnfinishedReplacement(programDir);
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
