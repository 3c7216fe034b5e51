// The one way files are rewritten: the new content goes to name + ".new", is flushed and
// fsynced, then renamed over the old file, so a failure never leaves the file missing.
#pragma once

#include <string>
#include <string_view>

namespace tc {

// Throws FileError naming the file when the ".new" file cannot be written or renamed; the
// old file is then untouched.
void writeFileAtomic(const std::string& path, std::string_view content);

// Appends bytes to a file, creating it when missing. Throws FileError.
void appendToFile(const std::string& path, std::string_view content);

}  // namespace tc
