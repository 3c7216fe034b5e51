/*
 * Reads and writes the column widths as one number per line; the position in the list is the
 * column, and saving replaces the whole file.
 */
#include "vpinmame/rombrowsersettings.h"

#include <algorithm>

#include "core/atomicfile.h"
#include "core/text.h"
#include "core/version.h"

namespace tc {

std::vector<int> loadRomColumnWidths(const std::string& programDir) {
    std::vector<std::string> lines;
    std::vector<int> widths;
    if (!readLines(programDir + kRomBrowserSettingsFile, lines)) return widths;
    const auto start = std::find(lines.begin(), lines.end(), "ColWidths:");
    if (start == lines.end()) return widths;
    // Clamped while still a long long, so the cast to int cannot overflow: 250000 becomes 100000.
    // Without "###" the list runs to the end of the file.
    for (auto line = start + 1; line != lines.end() && *line != "###"; ++line)
        widths.push_back(static_cast<int>(std::clamp(leadingNumber(*line), 0LL, 100000LL)));
    return widths;
}

void saveRomColumnWidths(const std::string& programDir, const std::vector<int>& widths) {
    std::vector<std::string> lines{kFileFormatVersion, "ColWidths:"};
    for (int width : widths) lines.push_back(std::to_string(std::max(0, width)));
    lines.push_back("###");
    writeFileAtomic(programDir + kRomBrowserSettingsFile, joinLinesCrlf(lines));
}

}  // namespace tc
