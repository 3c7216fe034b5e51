// The modification times of a walk's table files, taken on a second thread ahead of the
// pass that asks for them: while the pass works on one file, the thread examines the
// files after it. A time the thread has not taken yet when the pass asks for it is taken
// by the pass itself, and the thread then goes on after that file.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "matching/walk.h"

namespace tc {

class ModificationTimesAhead {
public:
    // Every table file of the trees, node by node in the order of their indexes (the order
    // the pass visits them). The trees must outlive this object. withThread false: no time
    // is taken ahead, each one is taken when asked for.
    ModificationTimesAhead(const std::vector<DirectoryTree>& trees, bool withThread);
    // Stops the thread, also when not every time was asked for.
    ~ModificationTimesAhead();
    ModificationTimesAhead(const ModificationTimesAhead&) = delete;
    ModificationTimesAhead& operator=(const ModificationTimesAhead&) = delete;

    // Takes every time not asked for yet on the calling thread (a thread of the caller's
    // instead of one of its own), until done or stopped.
    void takeAll() { takeAhead(); }
    void stop() { stop_.store(true, std::memory_order_relaxed); }

    // The number of the first table file of the tree's node; the node's other files follow it.
    std::size_t firstFileOf(std::size_t tree, std::size_t node) const { return nodeStart_[tree][node]; }
    // The modification time (seconds since the epoch) of file number `file`; false when it
    // cannot be examined. directoryFd: its directory open (O_PATH), or -1 to go by its path.
    bool modificationTime(std::size_t file, int directoryFd, long long& seconds);

private:
    struct File {
        const std::string* directory;  // ends with "/"
        const std::string* name;
    };
    enum : unsigned char { kNotTaken = 0, kTaken = 1, kUnexaminable = 2 };

    void takeAhead();

    std::vector<File> files_;
    std::vector<std::vector<std::size_t>> nodeStart_;
    std::vector<long long> seconds_;  // written by the thread before it marks the file taken
    std::unique_ptr<std::atomic<unsigned char>[]> state_;
    std::atomic<std::size_t> askedUpTo_{0};  // the pass needs no file before this one any more
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The modification time of directory + name (directoryFd: that directory open, or -1);
// false when the file cannot be examined.
bool takeModificationTime(int directoryFd, const std::string& directory, const std::string& name,
                          long long& seconds);

}  // namespace tc
