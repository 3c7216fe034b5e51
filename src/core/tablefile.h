// Which file names are table files, and which simulator plays them.
#pragma once

#include <optional>
#include <string_view>

namespace tc {

enum class Family { VisualPinball = 0, FuturePinball = 1 };

// The family of a table file by its extension, in any letter case: ".vpt" and ".vpx" are
// Visual Pinball tables, ".fpt" Future Pinball tables; any other name is no table file.
// A path may be given: only the part after the last "/" counts.
std::optional<Family> tableFileFamily(std::string_view fileName);

inline bool isTableFile(std::string_view fileName) { return tableFileFamily(fileName).has_value(); }

// The family of a file known to be a table file; Visual Pinball for any other name.
inline Family familyOfTableFile(std::string_view fileName) {
    return tableFileFamily(fileName).value_or(Family::VisualPinball);
}

}  // namespace tc
