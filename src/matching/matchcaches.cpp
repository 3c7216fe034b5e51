#include "matching/matchcaches.h"

#include "matching/matches.h"
#include "matching/walkahead.h"

namespace tc {

MatchCaches::MatchCaches() = default;
MatchCaches::~MatchCaches() = default;

TMatches& MatchCaches::opened(Family family, const std::string& programDir) {
    std::unique_ptr<TMatches>& cache = of(family);
    if (!cache) cache = std::make_unique<TMatches>(programDir, family);
    return *cache;
}

}  // namespace tc
