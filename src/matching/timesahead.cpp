/*
 * Reads the modification times of the trees' table files on a second thread, ahead of the pass
 * that asks for them one by one. Files are numbered by tree, directory and listing, and nodeStart_
 * holds the first number of each directory. state_ hands each time over, and a time not there yet
 * is taken by the asking thread itself, so it does not wait. The trees must outlive the object and
 * stay unchanged, since files_ points to their strings.
 */
#include "matching/timesahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace tc {

bool takeModificationTime(int directoryFd, const std::string& directory, const std::string& name,
                          long long& seconds) {
    struct stat st;
    // Relative to the open directory: no walk down the whole path for every file.
    const int result = directoryFd >= 0 ? ::fstatat(directoryFd, name.c_str(), &st, 0)
                                        : ::stat((directory + name).c_str(), &st);
    if (result != 0) return false;
    seconds = static_cast<long long>(st.st_mtime);
    return true;
}

ModificationTimesAhead::ModificationTimesAhead(const std::vector<DirectoryTree>& trees, bool withThread) {
    for (const DirectoryTree& tree : trees) {
        std::vector<std::size_t>& starts = nodeStart_.emplace_back();
        starts.reserve(tree.directoryCount());
        for (std::size_t index = 0; index < tree.directoryCount(); ++index) {
            const DirectoryTree::Node& node = tree.node(index);
            starts.push_back(files_.size());
            for (const std::string& name : node.listing.tableFiles) files_.push_back(File{&node.path, &name});
        }
    }
    // Both arrays get their full size before the thread starts, so no element moves while it
    // writes.
    seconds_.assign(files_.size(), 0);
    state_ = std::make_unique<std::atomic<unsigned char>[]>(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) state_[i].store(kNotTaken, std::memory_order_relaxed);
    if (!withThread || files_.empty()) return;
    try {
        thread_ = std::thread([this] { takeAhead(); });
    } catch (const std::system_error&) {
        // No thread to be had: the pass takes every time itself.
    }
}

ModificationTimesAhead::~ModificationTimesAhead() {
    stop_.store(true, std::memory_order_relaxed);
    // Destroying a std::thread that is still joinable would end the program.
    if (thread_.joinable()) thread_.join();
}

void ModificationTimesAhead::takeAhead() {
    int directoryFd = -1;
    const std::string* openDirectory = nullptr;
    std::size_t file = 0;
    while (file < files_.size() && !stop_.load(std::memory_order_relaxed)) {
        // Behind the pass (this thread was not given the processor): on after its file.
        file = std::max(file, askedUpTo_.load(std::memory_order_relaxed));
        if (file >= files_.size()) break;
        const File& at = files_[file];
        // Files of one directory follow each other, so comparing pointers is enough to open it
        // once. If that fails, the full path is used.
        if (at.directory != openDirectory) {
            if (directoryFd >= 0) ::close(directoryFd);
            directoryFd = ::open(at.directory->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            openDirectory = at.directory;
        }
        long long seconds = 0;
        const bool taken = takeModificationTime(directoryFd, *at.directory, *at.name, seconds);
        seconds_[file] = seconds;
        // Stored after the time: release here and acquire in modificationTime make seconds_
        // readable once the state is seen.
        state_[file].store(taken ? kTaken : kUnexaminable, std::memory_order_release);
        ++file;
    }
    if (directoryFd >= 0) ::close(directoryFd);
}

bool ModificationTimesAhead::modificationTime(std::size_t file, int directoryFd, long long& seconds) {
    askedUpTo_.store(file + 1, std::memory_order_relaxed);
    switch (state_[file].load(std::memory_order_acquire)) {
        case kTaken:
            seconds = seconds_[file];
            return true;
        case kUnexaminable:
            return false;
        default:
            // The result goes only to the caller, so the thread stays the sole writer of seconds_
            // and state_.
            return takeModificationTime(directoryFd, *files_[file].directory, *files_[file].name, seconds);
    }
}

}  // namespace tc
