/*
 * Builds the exceptions for failed file operations without throwing them. The reason comes from
 * errno, so callers must call these before anything else changes it.
 */
#include "core/errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tc {

namespace {

std::string reason() { return errno == ENOENT ? "File not found" : std::strerror(errno); }

// The kind of a file that exists but is no regular file or directory; empty otherwise.
std::string specialFileKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISFIFO(st.st_mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return {};
}

}  // namespace

FileError fileOpenError(const std::string& path) {
    // The stat inside specialFileKind may overwrite errno, so the caller's value is put back
    // before reason() reads it.
    int saved = errno;
    std::string kind = specialFileKind(path);
    errno = saved;
    if (!kind.empty())
        return FileError("Cannot open file \"" + path + "\". It is " + kind + ", not a regular file.");
    // EFBIG here stands for a file refused for its size. The shift by 20 gives whole megabytes,
    // rounded down: 314572800 bytes become 300, and a failed stat shows 0.
    if (saved == EFBIG) {
        struct stat st {};
        const long long megabytes = ::stat(path.c_str(), &st) == 0 ? st.st_size >> 20 : 0;
        return FileError("Cannot open file \"" + path + "\". It is far too large to be such a file (" +
                         std::to_string(megabytes) + " MB) and is not read.");
    }
    return FileError("Cannot open file \"" + path + "\". " + reason() + ".");
}

FileError fileCreateError(const std::string& path) {
    return FileError("Cannot create file \"" + path + "\". " + reason() + ".");
}

}  // namespace tc
