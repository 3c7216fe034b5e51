/*
 * Copies and moves files and answers questions about paths, on plain POSIX calls. moveFile tries a
 * rename and falls back on copyFile, which checks the opened file itself, copies it in blocks and
 * turns the first failure into an error naming the source or the target. The reason travels in
 * errno, so it is saved across calls that may change it. The path tests follow symbolic links,
 * except hasAttributes, which looks at the link itself.
 */
#include "core/fileops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

std::string absolute(const std::string& path) {
    std::error_code ec;
    auto p = fs::absolute(path, ec);
    return ec ? path : p.string();
}

}  // namespace

std::string withTrailingSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

std::string fileNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Anything but a directory counts, also a FIFO or a device, so copyFile tests for a regular file
// on its own.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void copyFile(const std::string& source, const std::string& destination) {
    std::string target = absolute(destination);
    if (directoryExists(target)) target = withTrailingSlash(target) + fileNameOf(source);

    // Opened without waiting, and copied only when it is a regular file: a FIFO would
    // block the copy for good.
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) throw fileOpenError(source);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        throw fileOpenError(source);
    }
    // Others may read the source but not write it while it is copied.
    ::flock(in, LOCK_SH | LOCK_NB);
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        // close may change errno, so the reason of the failed open is kept for the error.
        int saved = errno;
        ::close(in);
        errno = saved;
        throw fileCreateError(target);
    }
    char buffer[1 << 16];
    bool ok = true;
    bool readFailed = false;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            readFailed = true;
            break;
        }
        if (n == 0) break;
        const char* p = buffer;
        // write may take fewer bytes than asked; the loop goes on with the rest of the block.
        while (n > 0) {
            ssize_t w = ::write(out, p, static_cast<std::size_t>(n));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            p += w;
            n -= w;
        }
        if (!ok) break;
    }
    int saved = errno;
    ::close(in);
    // Some file systems report a failed write only at close. An earlier error keeps its place in
    // saved.
    if (::close(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        errno = saved;
        throw readFailed ? fileOpenError(source) : fileCreateError(target);
    }
}

void moveFile(const std::string& source, const std::string& destination) {
    std::string target = absolute(destination);
    // rename(2) replaces an existing file; the move must fail then, as it does where
    // tables are shared with Windows.
    if (!fileExists(target) && !directoryExists(target) && ::rename(source.c_str(), target.c_str()) == 0)
        return;
    // Reached when the target exists or the rename failed, for instance across file systems. A
    // target that is a directory is left to copyFile, which puts the file inside it.
    if (hasAttributes(source, faReadOnly)) {
        throw EFCantMove(formatText(tr(msg::RSSFCantMove), {source}));
    }
    copyFile(source, target);
}

long long fileSizeOf(const std::string& path) {
    struct stat st {};
    // A directory gives -1 too, so 0 means an empty file.
    if (::stat(absolute(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool hasAttributes(const std::string& path, unsigned attributes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    unsigned have = 0;
    // Tests the owner's write bit, not whether this process may write.
    if ((st.st_mode & S_IWUSR) == 0) have |= faReadOnly;
    if (fileNameOf(path).rfind('.', 0) == 0) have |= faHidden;
    if (S_ISDIR(st.st_mode)) have |= faDirectory;
    // With several bits given, all must be present: faHidden | faDirectory is 0x12, and a writable
    // plain file ".x" has 0x02, so the answer is false.
    return (have & attributes) == attributes;
}

}  // namespace tc
