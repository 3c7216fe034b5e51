/*
 * Counts, reads and replaces the fields of separated texts, and searches text without regard to
 * case. getField and setField both take their limits from fieldBounds, so they agree on which
 * fields exist; a field may be empty, also after a last separator.
 */
#include "core/fields.h"

#include <algorithm>

namespace tc {

int countFields(std::string_view text, char separator) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

namespace {

// Start and end of field n (1-based); false when the text has fewer fields.
bool fieldBounds(std::string_view text, int n, char separator, std::size_t& start, std::size_t& end) {
    // Steps over n - 1 separators: in "a\b\c" field 2 gives start 2 and end 3. After a last
    // separator start equals the size, which still counts as an empty field.
    if (n < 1 || text.empty()) return false;
    start = 0;
    for (int i = 1; i < n; ++i) {
        std::size_t sep = text.find(separator, start);
        if (sep == std::string_view::npos) return false;
        start = sep + 1;
    }
    end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    return true;
}

}  // namespace

std::string getField(std::string_view text, int n, char separator) {
    std::size_t start, end;
    if (!fieldBounds(text, n, separator, start, end)) return {};
    return std::string(text.substr(start, end - start));
}

void setField(std::string& text, int n, std::string_view value, char separator) {
    std::size_t start, end;
    if (!fieldBounds(text, n, separator, start, end)) return;
    // A separator inside value would add fields and shift the later ones.
    text.replace(start, end - start, value);
}

namespace {
// Folds the ASCII letters alone, so the bytes of UTF-8 letters compare exactly and the locale
// plays no part.
inline char foldAz(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool containsText(std::string_view part, std::string_view whole) {
    if (part.empty()) return false;  // an empty search text fits nothing
    if (part.size() > whole.size()) return false;
    auto it = std::search(whole.begin(), whole.end(), part.begin(), part.end(),
                          [](char a, char b) { return foldAz(a) == foldAz(b); });
    return it != whole.end();
}

}  // namespace tc
