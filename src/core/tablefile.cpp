/*
 * Tells a table file's family from the ending of its name, in upper or lower case:
 * "Games/Taxi.VPX" gives VisualPinball, other endings give nothing.
 */
#include "core/tablefile.h"

namespace tc {

namespace {

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

std::optional<Family> tableFileFamily(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    // The size is checked first so that the index cannot wrap below zero; a bare ".fpt" is just
    // long enough and counts.
    if (fileName.size() < 4 || fileName[fileName.size() - 4] != '.') return std::nullopt;
    const char a = lower(fileName[fileName.size() - 3]);
    const char b = lower(fileName[fileName.size() - 2]);
    const char c = lower(fileName[fileName.size() - 1]);
    if (a == 'v' && b == 'p' && (c == 't' || c == 'x')) return Family::VisualPinball;
    if (a == 'f' && b == 'p' && c == 't') return Family::FuturePinball;
    return std::nullopt;
}

}  // namespace tc
