// The one way files are rewritten: the new content goes to a temporary file of a unique
// name beside the file (name + ".new-" and six random characters), is flushed and fsynced,
// then renamed over the old file, so a failure never leaves the file missing and two
// writers never share a temporary file.
#pragma once

#include <string>
#include <string_view>

namespace tc {

// A temporary file beside a target, locked (flock) by its writer from creation to the
// rename: a sweep of leftovers (removeLeftoverTemporaryFiles) removes it only once no
// living process holds it. Unlinked on destruction unless committed.
class TemporaryFile {
public:
    // Throws FileError naming the target when no temporary file can be created beside it.
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // Appends bytes. Throws FileError naming the target.
    void write(std::string_view content);
    // Gives the file the target's permissions (a new target: 0644 less the umask),
    // fsyncs it and renames it over the target. Throws FileError naming the target; the
    // target is then untouched.
    void commit();

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
};

// Throws FileError naming the file when it cannot be written or renamed; the old file is
// then untouched.
void writeFileAtomic(const std::string& path, std::string_view content);

// Appends bytes to a file, creating it when missing. Throws FileError.
void appendToFile(const std::string& path, std::string_view content);

// True for a name TemporaryFile gives ("Tablecrate.userdat.new-k3Xz9Q").
bool isTemporaryFileName(std::string_view name);

// Removes the temporary files in directory (not below it) that writers left when they
// ended without finishing (a crash, a kill); those of writers still at work stay.
// Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& directory);

}  // namespace tc
