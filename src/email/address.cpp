/*
 * Checks and splits e-mail addresses with plain scans over string views. The address check cuts
 * the text at its single "@" and sends both halves through the same dot-separated scan, each with
 * its own character test and length limit; the domain then gets a further hyphen check. Splitting
 * does not check its items, so a caller passes each one to the address check itself.
 */
#include "email/address.h"

#include <algorithm>

namespace tc {

namespace {

constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;

bool isAlphaNumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters a local part may hold besides letters, digits and inner dots.
bool isLocalSymbol(char c) {
    static constexpr std::string_view symbols = "!#$%&'*+-/=?^_`{|}~";
    return symbols.find(c) != std::string_view::npos;
}

// partLength counts the characters since the last dot, so a dot that finds it at 0 follows another
// dot and "a..b" fails. A trailing dot would end the loop unnoticed, hence the test in front.
bool isDotSeparated(std::string_view text, bool (*allowed)(char), std::size_t maxPart) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    std::size_t partLength = 0;
    for (char c : text) {
        if (c == '.') {
            if (partLength == 0) return false;
            partLength = 0;
            continue;
        }
        if (!allowed(c) || ++partLength > maxPart) return false;
    }
    return true;
}

bool isLocalChar(char c) { return isAlphaNumeric(c) || isLocalSymbol(c); }
bool isDomainChar(char c) { return isAlphaNumeric(c) || c == '-'; }

bool isDomain(std::string_view domain) {
    if (domain.size() > kMaxDomain || !isDotSeparated(domain, isDomainChar, kMaxLabel)) return false;
    // No label begins or ends with a hyphen.
    for (std::size_t i = 0; i < domain.size(); ++i) {
        if (domain[i] != '-') continue;
        if (i == 0 || i + 1 == domain.size() || domain[i - 1] == '.' || domain[i + 1] == '.') return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

bool isPlainAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at);
    // The scan limits only the parts between dots: two parts of 40 characters pass it, though the
    // whole has 81, so the full length is tested as well.
    return local.size() <= kMaxLocalPart && isDotSeparated(local, isLocalChar, kMaxLocalPart) &&
           isDomain(text.substr(at + 1));
}

std::vector<std::string> splitAddressList(std::string_view text) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    // The last item sets start to size + 1, which ends the loop: for "a,,b" start runs 0, 2, 3, 5.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view item = trimmed(text.substr(start, comma - start));
        if (!item.empty()) addresses.emplace_back(item);
        start = comma + 1;
    }
    return addresses;
}

}  // namespace tc
