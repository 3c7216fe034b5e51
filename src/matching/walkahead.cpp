/*
 * Reads the directory trees on a second thread and then takes their files' modification times
 * there, with treesRead_ marking the moment from which trees() and times() may hand out results.
 */
#include "matching/walkahead.h"

#include <system_error>
#include <utility>

namespace tc {

WalkAhead::WalkAhead(std::vector<std::string> directories, bool recursive)
    : directories_(std::move(directories)), recursive_(recursive), treesReadFuture_(treesRead_.get_future()) {
    auto walk = [this] {
        try {
            for (const std::string& directory : directories_) trees_.emplace_back(directory, recursive_);
            times_ = std::make_unique<ModificationTimesAhead>(trees_, false);
        } catch (...) {
            treesRead_.set_exception(std::current_exception());
            return;
        }
        treesRead_.set_value();
        times_->takeAll();
    };
    try {
        thread_ = std::thread(walk);
    } catch (const std::system_error&) {
        walk();  // no thread to be had: the walk now
    }
}

WalkAhead::~WalkAhead() {
    if (!thread_.joinable()) return;
    // The thread sets times_, so it may be looked at only after this wait. Unlike get, wait does
    // not rethrow a failed walk's exception, which must not leave a destructor.
    treesReadFuture_.wait();
    if (times_) times_->stop();
    thread_.join();
}

const std::vector<DirectoryTree>& WalkAhead::trees() {
    treesReadFuture_.get();
    return trees_;
}

ModificationTimesAhead& WalkAhead::times() {
    treesReadFuture_.get();
    return *times_;
}

}  // namespace tc
