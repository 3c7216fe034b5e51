// Failures of file and platform operations that end the operation in progress and reach
// the standard error box (or the command line's standard error).
#pragma once

#include <stdexcept>
#include <string>

namespace tc {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file could not be opened for reading (missing or unreadable); the text names it.
FileError fileOpenError(const std::string& path);
// The file could not be created or written; the text names it.
FileError fileCreateError(const std::string& path);

}  // namespace tc
