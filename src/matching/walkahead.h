// The walk of the configured table directories and the files' modification times, started
// on a second thread before the databases load, so that reading the directories and the
// databases go on at once. The pass that follows takes it when it walks the same
// directories.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "matching/timesahead.h"
#include "matching/walk.h"

namespace tc {

class WalkAhead {
public:
    // directories: as the pass selects them (selectDirectories), each ending with "/".
    WalkAhead(std::vector<std::string> directories, bool recursive);
    // Waits for the thread, which stops early when the walk was not taken.
    ~WalkAhead();
    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    bool walks(const std::vector<std::string>& directories, bool recursive) const {
        return directories == directories_ && recursive == recursive_;
    }
    // The trees, once read (waits for them); the times follow on the thread.
    const std::vector<DirectoryTree>& trees();
    ModificationTimesAhead& times();

private:
    std::vector<std::string> directories_;
    bool recursive_;
    std::vector<DirectoryTree> trees_;
    std::unique_ptr<ModificationTimesAhead> times_;
    std::promise<void> treesRead_;
    std::shared_future<void> treesReadFuture_;
    std::thread thread_;
};

}  // namespace tc
