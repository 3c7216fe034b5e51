// What the report and database commands print, and the family word they take.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/command.h"
#include "maintenance/reports.h"

namespace tc {
struct AppState;
}

namespace tc::cli {

// A report text on the output: CR LF line ends as LF, ending with a line end.
void printReport(const CommandContext& context, const std::string& text);

// Finds the tables as scan does and prints the report made of them.
int printFoundTablesReport(const CommandContext& context,
                           const std::function<ReportText(const AppState&)>& report);

// "vp" or "fp" (or "VP", "FP"): false for Visual Pinball, true for Future Pinball; none for
// any other word.
std::optional<Family> familyArgument(const std::string& word);

}  // namespace tc::cli
