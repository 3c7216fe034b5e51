// The prompts of the command line: every message goes to the error stream as one
// "tablecrate-cli: " line per text line; questions are answered No (Cancel), and dialogs
// asking for a file, folder, text or font are answered with none, so a run never waits.
#pragma once

#include <ostream>

#include "platform/prompts.h"

namespace tc::cli {

class ConsolePrompts : public QuietPrompts {
public:
    explicit ConsolePrompts(std::ostream& err) : err_(err) {}
    PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                         PromptButtons buttons) override;

private:
    std::ostream& err_;
};

}  // namespace tc::cli
