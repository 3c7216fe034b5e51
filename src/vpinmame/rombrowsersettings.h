// The ROM browser's column widths as the user drew them, kept in the program directory's
// "TablecrateROMs.ini" (a plain text file, as the display settings are): the format number,
// "ColWidths:", one width per column, "###". A width of 0 is a column the user left alone:
// it is sized to its content.
#pragma once

#include <string>
#include <vector>

namespace tc {

inline constexpr const char* kRomBrowserSettingsFile = "TablecrateROMs.ini";

// The widths kept; none when the file is missing or holds none. Numbers that cannot be read
// count as 0.
std::vector<int> loadRomColumnWidths(const std::string& programDir);
// Rewrites the file with the widths. Throws FileError when it cannot be written.
void saveRomColumnWidths(const std::string& programDir, const std::vector<int>& widths);

}  // namespace tc
