// The match cache of each family, as the collection holds them: the matching pass and the
// edit save record in them what each table file was identified as.
#pragma once

#include <memory>
#include <string>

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
};

}  // namespace tc
