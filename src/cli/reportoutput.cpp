/*
 * Prints report texts and reads the family word. A report on the found tables loads the collection
 * into a state that lives just for the call, and a failed load gives status 1.
 */
#include "cli/reportoutput.h"

#include "cli/collectionloading.h"
#include "cli/commandstate.h"

namespace tc::cli {

void printReport(const CommandContext& context, const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    // Only a CR directly before an LF is dropped; a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    // An empty report still prints one empty line.
    if (out.empty() || out.back() != '\n') out += '\n';
    context.print(out);
}

std::optional<Family> familyArgument(const std::string& word) {
    if (word == "vp" || word == "VP") return Family::VisualPinball;
    if (word == "fp" || word == "FP") return Family::FuturePinball;
    return std::nullopt;
}

int printFoundTablesReport(const CommandContext& context,
                           const std::function<ReportText(const AppState&)>& report) {
    return withFileErrorsReported(context, [&] {
        CommandState commandState;
        AppState& state = *commandState;
        prepareState(context.program, state);
        if (!loadCollection(context, state, true)) return 1;
        printReport(context, report(state).text);
        return 0;
    });
}

}  // namespace tc::cli
