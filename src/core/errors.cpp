#include "core/errors.h"

#include <cerrno>
#include <cstring>

namespace tc {

namespace {
std::string reason() {
    return errno == ENOENT ? "File not found" : std::strerror(errno);
}
}  // namespace

FileError fileOpenError(const std::string& path) {
    return FileError("Cannot open file \"" + path + "\". " + reason() + ".");
}

FileError fileCreateError(const std::string& path) {
    return FileError("Cannot create file \"" + path + "\". " + reason() + ".");
}

}  // namespace tc
