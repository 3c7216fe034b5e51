/*
 * Holds the process-wide prompt target: setPrompts stores a borrowed pointer, prompts() follows
 * it, and null falls back on QuietPrompts, so callers get a usable object in either case.
 */
#include "platform/prompts.h"

namespace tc {

PromptResult QuietPrompts::message(PromptKind, const std::string&, const std::string&,
                                   PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptResult::Ok;
        case PromptButtons::OkCancel:
            return PromptResult::Cancel;
        case PromptButtons::YesNo:
            return PromptResult::No;
    }
    // Reached only with a value outside the enumeration.
    return PromptResult::Cancel;
}

namespace {

QuietPrompts quietPrompts;
UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& prompts() { return installed ? *installed : quietPrompts; }

void setPrompts(UserPrompts* prompts) { installed = prompts; }

}  // namespace tc
