// The match cache of each family, as the collection holds them: the matching pass and the
// edit save record in them what each table file was identified as.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "core/tablefile.h"

namespace tc {

class TMatches;
class WalkAhead;

struct MatchCaches {
    MatchCaches();
    ~MatchCaches();
    MatchCaches(const MatchCaches&) = delete;
    MatchCaches& operator=(const MatchCaches&) = delete;

    std::unique_ptr<TMatches> vpMatches;
    std::unique_ptr<TMatches> fpMatches;
    // The table directories read ahead while the databases load, for the next pass to take
    // (startWalkAhead); null when none was started.
    std::unique_ptr<WalkAhead> walkAhead;

    // The family's cache, null while none is open.
    std::unique_ptr<TMatches>& of(Family family) {
        return family == Family::FuturePinball ? fpMatches : vpMatches;
    }
    // The family's cache, read from programDir first when none is open.
    TMatches& opened(Family family, const std::string& programDir);
    // Opens both families' caches, reading the two files on a second thread while the
    // caller goes on (the databases load meanwhile); done() waits for them. A cache that
    // cannot be read is dropped with its warning, given on the thread that calls done().
    class OpeningAhead;
};

class MatchCaches::OpeningAhead {
public:
    OpeningAhead(MatchCaches& caches, const std::string& programDir);
    // Waits for the thread.
    ~OpeningAhead();
    OpeningAhead(const OpeningAhead&) = delete;
    OpeningAhead& operator=(const OpeningAhead&) = delete;

    void done();

private:
    MatchCaches& caches_;
    std::string programDir_;
    std::unique_ptr<TMatches> vp_;
    std::unique_ptr<TMatches> fp_;
    std::thread thread_;
    bool done_ = false;
};

}  // namespace tc
