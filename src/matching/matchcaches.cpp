#include "matching/matchcaches.h"

#include <system_error>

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

MatchCaches::OpeningAhead::OpeningAhead(MatchCaches& caches, const std::string& programDir)
    : caches_(caches), programDir_(programDir) {
    auto read = [this] {
        try {
            vp_ = TMatches::readUnlessUnreadable(programDir_, Family::VisualPinball);
            fp_ = TMatches::readUnlessUnreadable(programDir_, Family::FuturePinball);
        } catch (...) {
            // Out of memory or the like: done() reads them again on its own thread.
            vp_.reset();
            fp_.reset();
        }
    };
    try {
        thread_ = std::thread(read);
    } catch (const std::system_error&) {
        read();  // no thread to be had: read now
    }
}

MatchCaches::OpeningAhead::~OpeningAhead() {
    if (thread_.joinable()) thread_.join();
}

void MatchCaches::OpeningAhead::done() {
    if (done_) return;
    done_ = true;
    if (thread_.joinable()) thread_.join();
    // A file the thread could not read is read here again, which drops it with its warning.
    caches_.vpMatches = vp_ ? std::move(vp_) : std::make_unique<TMatches>(programDir_, Family::VisualPinball);
    caches_.fpMatches = fp_ ? std::move(fp_) : std::make_unique<TMatches>(programDir_, Family::FuturePinball);
}

}  // namespace tc
