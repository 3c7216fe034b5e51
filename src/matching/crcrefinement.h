// The CRCs that a matching pass leaves for later: the tables are shown as soon as the walk
// and the name steps are done, and each file's CRC, computed afterwards in the background,
// refines its identification in place (a CRC entry of the database wins). What is learned is
// remembered in the match cache as it comes, so that a run cut short goes on where it
// stopped at the next start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/tabledb.h"
#include "core/tablelists.h"
#include "matching/deferredcrc.h"
#include "matching/matchcaches.h"
#include "matching/matchsettings.h"
#include "matching/searchindex.h"

namespace tc {

class TableInfoExtractor;

// Applies the CRCs, one file after the other in the order of the files, to the collection
// the pass filled. Everything happens in the thread that owns the collection.
class CrcRefinement {
public:
    // extractor: the automatic extraction the pass left out for these files.
    CrcRefinement(TableLists& lists, MatchCaches& caches, const MatchSettings& settings, DeferredCrcs deferred,
                  TableInfoExtractor& extractor);
    ~CrcRefinement();
    CrcRefinement(const CrcRefinement&) = delete;
    CrcRefinement& operator=(const CrcRefinement&) = delete;

    std::size_t total() const { return deferred_.files.size(); }
    std::size_t applied() const { return next_; }
    bool finished() const { return next_ == deferred_.files.size(); }
    // The files in order (the background reads them in this order).
    const std::vector<DeferredCrc>& files() const { return deferred_.files; }

    // The CRC text of the next file, or none when it could not be read (it stays as shown
    // and is read again at the next start). Returns true when the entry's information
    // changed: identified by its CRC, or filled from the file's own information.
    bool apply(const std::optional<std::string>& crcText);

    // Writes what was learned so far: the user lines and media files of the take-overs, then
    // the match caches. Returns the files that could not be written.
    std::vector<std::string> flush();

    // The table files that could not be read, in the order met.
    const std::vector<std::string>& unreadableFiles() const { return unreadable_; }

private:
    TableLists& lists_;
    MatchCaches& caches_;
    const MatchSettings settings_;
    DeferredCrcs deferred_;
    TableInfoExtractor& extractor_;
    SearchNameTable bySearchname_[2];  // per family
    std::size_t next_ = 0;
    bool extracting_ = false;  // the extractor's batch is open
    std::vector<std::string> unreadable_;
};

// Computes the CRCs of files one after the other on a thread of its own, at the lowest I/O
// and processor priority, until every file is done or it is stopped.
class BackgroundCrcs {
public:
    explicit BackgroundCrcs(std::vector<std::string> paths);
    // Stops and waits for the thread (a file is left between two reads).
    ~BackgroundCrcs();
    BackgroundCrcs(const BackgroundCrcs&) = delete;
    BackgroundCrcs& operator=(const BackgroundCrcs&) = delete;

    void stop();
    // The results since the last call, in the order of the paths: a CRC text, or none for a
    // file that could not be read.
    std::vector<std::optional<std::string>> take();
    // Waits until a result is there to take or every file is done.
    void waitForResult();
    bool done() const { return done_.load(); }

private:
    void run();

    std::vector<std::string> paths_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable resultReady_;
    std::vector<std::optional<std::string>> results_;
    std::thread thread_;
};

}  // namespace tc
