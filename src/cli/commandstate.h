// The program state a command works on, and what becomes of it when the command is done.
// In the tablecrate-cli process it is left to the process's end, which gives all of its
// memory back at once: freeing a collection of 50,000 tables record by record takes longer
// than printing it. In any other program (the tests run commands in their own process) it
// is freed as usual.
#pragma once

#include <memory>

#include "application/appstate.h"

namespace tc::cli {

// Called by tablecrate-cli's main() only, before the command runs.
void leaveCommandStateToProcessEnd();

class CommandState {
public:
    CommandState();
    ~CommandState();
    CommandState(const CommandState&) = delete;
    CommandState& operator=(const CommandState&) = delete;

    AppState& operator*() { return *state_; }

private:
    std::unique_ptr<AppState> state_;
};

}  // namespace tc::cli
