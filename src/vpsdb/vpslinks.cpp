/*
 * Finds the web addresses for a table entry by reading the links file anew on each call and
 * scanning its backslash-separated lines. A line that also matches version and authors beats the
 * first line with the search name alone. Addresses that fail the check are dropped, and downloads
 * come before the IPDB page.
 */
#include "vpsdb/vpslinks.h"

#include "core/fields.h"
#include "core/text.h"
#include "vpsdb/vpsimport.h"

namespace tc {

bool isWebAddress(const std::string& text) {
    std::string lower = asciiLower(text.substr(0, 8));
    std::size_t schemeLength = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (schemeLength == 0 || text.size() <= schemeLength) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

std::vector<VpsLink> vpsLinksFor(const std::string& programDir, const TableRecord& entry) {
    std::vector<VpsLink> links;
    if (entry.searchname.empty()) return links;
    std::string content;
    if (!readFileBytes(programDir + kVpsLinksFile, content)) return links;
    // Both are views into content, which must stay unchanged until the chosen line is copied.
    std::string_view fallback;
    std::string_view chosen;
    forEachLine(content, [&](std::string_view line) {
        if (!chosen.empty()) return;
        std::size_t separator = line.find('\\');
        if (separator == std::string_view::npos || line.substr(0, separator) != entry.searchname) return;
        if (fallback.empty()) fallback = line;
        if (getField(line, 2, '\\') == entry.version && getField(line, 3, '\\') == entry.authors)
            chosen = line;
    });
    if (chosen.empty()) chosen = fallback;
    if (chosen.empty()) return links;
    std::string line(chosen);
    int fields = countFields(line, '\\');
    // Fields count from 1, so a line with four fields yields no downloads.
    for (int field = 5; field <= fields; ++field) {
        std::string url = getField(line, field, '\\');
        if (isWebAddress(url)) links.push_back({VpsLink::Download, url});
    }
    std::string ipdb = getField(line, 4, '\\');
    if (isWebAddress(ipdb)) links.push_back({VpsLink::Ipdb, ipdb});
    return links;
}

}  // namespace tc
