#include "cli/consoleprompts.h"

#include "cli/cli.h"
#include "core/text.h"

namespace tc::cli {

PromptResult ConsolePrompts::message(PromptKind, const std::string&, const std::string& text, PromptButtons buttons) {
    // Message texts use CR LF between their lines; each becomes a line of its own.
    forEachLine(text, [](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        printError(std::string(line));
    });
    switch (buttons) {
    case PromptButtons::Ok: return PromptResult::Ok;
    case PromptButtons::OkCancel: return PromptResult::Cancel;
    case PromptButtons::YesNo: return PromptResult::No;
    }
    return PromptResult::Cancel;
}

}  // namespace tc::cli
