#include "cli/consoleprompts.h"

#include "core/text.h"

namespace tc::cli {

PromptResult ConsolePrompts::message(PromptKind kind, const std::string& title, const std::string& text,
                                     PromptButtons buttons) {
    // Message texts use CR LF between their lines; each becomes a line of its own.
    forEachLine(text, [this](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        err_ << "tablecrate-cli: " << line << '\n';
    });
    err_.flush();
    return QuietPrompts::message(kind, title, text, buttons);
}

}  // namespace tc::cli
