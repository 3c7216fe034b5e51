#include "cli/consoleprompts.h"

#include "cli/cli.h"
#include "core/text.h"

namespace tc::cli {

PromptResult ConsolePrompts::message(PromptKind kind, const std::string& title, const std::string& text,
                                     PromptButtons buttons) {
    // Message texts use CR LF between their lines; each becomes a line of its own.
    forEachLine(text, [](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        printError(std::string(line));
    });
    return QuietPrompts::message(kind, title, text, buttons);
}

}  // namespace tc::cli
