#include "cli/commandstate.h"

#include "matching/matches.h"
#include "matching/walkahead.h"
#include "platform/prompts.h"

namespace tc::cli {

namespace {

bool leftToProcessEnd = false;
// Still reachable from here when the process ends, so a leak checker does not count it.
AppState* leftState = nullptr;

}  // namespace

void leaveCommandStateToProcessEnd() { leftToProcessEnd = true; }

CommandState::CommandState() : state_(std::make_unique<AppState>()) {}

CommandState::~CommandState() {
    Collection& collection = state_->collection;
    // A command that ended early may leave matches unwritten: they are kept now, and a
    // cache that cannot be written is said.
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        const std::unique_ptr<TMatches>& cache = collection.of(family);
        if (!cache || !cache->hasUnwrittenChanges()) continue;
        try {
            cache->write();
        } catch (const std::exception& failure) {
            prompts().error(failure.what());
        }
    }
    if (!leftToProcessEnd) return;
    collection.walkAhead.reset();  // no thread may go on while the process ends
    delete leftState;              // a second command in one process: the first one's state goes now
    leftState = state_.release();
}

}  // namespace tc::cli
