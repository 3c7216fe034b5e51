#include "cli/commandstate.h"

#include "matching/matches.h"
#include "matching/walkahead.h"

namespace tc::cli {

namespace {

bool leftToProcessEnd = false;
// Still reachable from here when the process ends, so a leak checker does not count it.
AppState* leftState = nullptr;

}  // namespace

void leaveCommandStateToProcessEnd() { leftToProcessEnd = true; }

CommandState::CommandState() : state_(std::make_unique<AppState>()) {}

CommandState::~CommandState() {
    if (!leftToProcessEnd) return;
    Collection& collection = state_->collection;
    collection.walkAhead.reset();  // no thread may go on while the process ends
    // A command that ended early may leave matches unwritten: their caches write them as
    // they go.
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        std::unique_ptr<TMatches>& cache = collection.of(family);
        if (cache && cache->hasUnwrittenChanges()) cache.reset();
    }
    delete leftState;  // a second command in one process: the first one's state goes now
    leftState = state_.release();
}

}  // namespace tc::cli
