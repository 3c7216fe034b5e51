/*
 * Replaces files by writing a locked temporary file and renaming it over the target, and sweeps up
 * temporary files whose writers have ended. TemporaryFile is used in the order construct, write,
 * commit; leaving before commit succeeds unlinks the file. The flock on its descriptor is what the
 * sweep tests to tell a working writer from a dead one. Appending is separate and writes directly
 * to the file.
 */
#include "core/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/errors.h"

namespace tc {

namespace {

constexpr std::string_view kTemporaryMark = ".new-";
constexpr std::size_t kRandomLength = 6;  // mkstemp's "XXXXXX"

// write may take only part: of 10 bytes it may accept 4, and the loop then sends the other 6. On
// false, errno still holds the cause for the caller's message.
bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is durable only once its directory is synced. Failure is ignored, as the new content is
// already in place. "/a/b" syncs "/a", "/b" syncs "/", and "b" syncs ".".
void syncDirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The process's umask without changing it (umask() would, for a moment, for every thread).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

bool flockRetrying(int fd, int operation) {
    int result;
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    // A sweep of leftovers may remove the new file between its creation and the lock;
    // the writer then finds it unlinked and takes another name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // mkostemp overwrites the X's in this buffer, so name then holds the real file name.
        std::string name = target + std::string(kTemporaryMark) + std::string(kRandomLength, 'X');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) throw fileCreateError(target);
        struct stat st {};
        if (flockRetrying(fd, LOCK_EX) && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            fd_ = fd;
            path_ = std::move(name);
            return;
        }
        ::close(fd);
    }
    // No system call failed last here, so errno is set for the message's reason.
    errno = EEXIST;
    throw fileCreateError(target);
}

TemporaryFile::~TemporaryFile() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

void TemporaryFile::write(std::string_view content) {
    if (fd_ < 0 || !writeAll(fd_, content)) throw fileCreateError(target_);
}

void TemporaryFile::commit() {
    // mkostemp creates files as 0600, so the mode has to be set: a umask of 027 gives a new target
    // 0640.
    mode_t mode = 0644 & ~currentUmask();
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) throw fileCreateError(target_);
    if (::rename(path_.c_str(), target_.c_str()) != 0) throw fileCreateError(target_);
    syncDirectoryOf(target_);
    // The lock goes with the descriptor, after the rename: a sweep never sees the name unlocked.
    ::close(fd_);
    // Marks the file as committed, so the destructor doesn't unlink or close again.
    fd_ = -1;
}

void writeFileAtomic(const std::string& path, std::string_view content) {
    TemporaryFile temporary(path);
    temporary.write(content);
    temporary.commit();
}

void appendToFile(const std::string& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw fileCreateError(path);
    bool ok = writeAll(fd, content);
    // close may change errno, which the error text needs.
    int saved = errno;
    ::close(fd);
    if (!ok) {
        errno = saved;
        throw fileCreateError(path);
    }
}

bool isTemporaryFileName(std::string_view name) {
    // The mark and random part take 11 characters, and at least one more must precede them:
    // "a.new-k3Xz9Q" passes, ".new-k3Xz9Q" doesn't.
    const std::size_t suffix = kTemporaryMark.size() + kRandomLength;
    if (name.size() <= suffix || name.substr(name.size() - suffix, kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : name.substr(name.size() - kRandomLength))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

int removeLeftoverTemporaryFiles(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryFileName(entry->d_name)) continue;
        // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps a FIFO of such a name from
        // hanging the sweep.
        int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Unlocked: its writer is gone. Still under this name: not renamed into place since.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flockRetrying(fd, LOCK_EX | LOCK_NB) &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace tc
