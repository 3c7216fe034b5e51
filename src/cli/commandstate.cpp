#include "cli/commandstate.h"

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
    state_->collection.walkAhead.reset();  // no thread may go on while the process ends
    delete leftState;  // a second command in one process: the first one's state goes now
    leftState = state_.release();
}

}  // namespace tc::cli
