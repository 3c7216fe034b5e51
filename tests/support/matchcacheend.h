// The program's end for the match caches, as a test restarts the program: every cache that
// was read or changed is written, then closed.
#pragma once

#include "matching/matchcaches.h"
#include "matching/matches.h"

namespace tc::test {

inline void writeAndCloseMatchCaches(MatchCaches& caches) {
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        std::unique_ptr<TMatches>& cache = caches.of(family);
        if (cache && cache->keptInFile()) cache->write();
        cache.reset();
    }
}

}  // namespace tc::test
