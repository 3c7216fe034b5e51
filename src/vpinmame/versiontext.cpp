/*
 * Converts between three forms of a version: the numbers in a library's file name, a text of four
 * two-digit fields (major, minor, beta, revision), and the label shown to the user.
 * versionFromLibraryName cuts the numbers out of the name, has them checked and writes the fields;
 * versionLabelText cuts the fields apart again by position, so both must keep the same layout.
 */
#include "vpinmame/versiontext.h"

#include <cctype>
#include <optional>
#include <vector>

#include "core/language.h"
#include "core/messages.h"

namespace tc {

namespace {

constexpr std::size_t kMaxVersionNumbers = 3;
constexpr int kMaxVersionNumber = 99;

// "3.6.1" as its numbers; none when a part is empty, not a number or above 99.
std::optional<std::vector<int>> versionNumbers(std::string_view text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // At most two digits per part, so value cannot overflow and "3.100" is refused. A trailing
        // dot, as in "3.6.", leaves an empty part and is refused too.
        if (part.empty() || part.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > kMaxVersionNumber) return std::nullopt;
        numbers.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (numbers.size() > kMaxVersionNumbers) return std::nullopt;
    return numbers;
}

// Needs a value from 0 to 99, which versionNumbers ensures; 6 gives "06".
std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// A two-character part without its leading "0".
std::string withoutLeadingZero(const std::string& part) {
    return part.size() == 2 && part[0] == '0' ? part.substr(1) : part;
}

bool isWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The check matters because substr throws when the position is past the end: "0306" has no part at
// 4 or 6 and gives empty texts there.
std::string part(const std::string& version, std::size_t position) {
    return position < version.size() ? version.substr(position, 2) : std::string();
}

}  // namespace

std::string versionFromLibraryName(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    std::string_view numbersText;
    if (std::size_t so = fileName.find(".so."); so != std::string_view::npos) {
        numbersText = fileName.substr(so + 4);
    } else if (fileName.size() > 3 && fileName.substr(fileName.size() - 3) == ".so") {
        // name-3.6.so: the numbers after the first "-" or "." that a digit follows
        std::string_view stem = fileName.substr(0, fileName.size() - 3);
        // In "libpinmame-3.6" the "-" before the 3 matches and "3.6" is taken. Stopping at the
        // first match keeps the later dot from cutting it down to "6".
        for (std::size_t i = 0; i + 1 < stem.size(); ++i)
            if ((stem[i] == '-' || stem[i] == '.') && std::isdigit(static_cast<unsigned char>(stem[i + 1]))) {
                numbersText = stem.substr(i + 1);
                break;
            }
    }
    if (numbersText.empty()) return {};
    const std::optional<std::vector<int>> numbers = versionNumbers(numbersText);
    if (!numbers) return {};
    const int major = (*numbers)[0];
    const int minor = numbers->size() > 1 ? (*numbers)[1] : 0;
    const int revision = numbers->size() > 2 ? (*numbers)[2] : 0;
    // A file name has no beta number, so that field is "00": 3, 6 and 1 give "03060001".
    return twoDigits(major) + twoDigits(minor) + "00" + twoDigits(revision);
}

std::string versionLabelText(const std::string& version) {
    if (version.empty()) return tr(msg::RSversion) + tr(msg::RSversionUnknown);
    const std::string major = withoutLeadingZero(part(version, 0));
    // The minor part keeps its leading zero, unlike the others: "03060000" is shown as 3.06.
    const std::string minor = part(version, 2);
    const std::string beta = withoutLeadingZero(part(version, 4));
    const std::string revision = withoutLeadingZero(part(version, 6));

    std::string betaText;
    if (!beta.empty() && beta != "0") betaText = " Beta " + beta + " ";
    std::string revisionText;
    if (!revision.empty() && revision != "0") {
        revisionText = tr(msg::RSrevision);
        // Revisions are shown as letters, 1 as "A" (64 + 1 = 65) and 2 as "B". Text that is no
        // number is appended unchanged, as std::stoi would throw on it.
        if (isWholeNumber(revision))
            revisionText += static_cast<char>(64 + std::stoi(revision));
        else
            revisionText += revision;
    }
    std::string label = tr(msg::RSversion) + major;
    if (!minor.empty()) label += "." + minor;
    return label + betaText + revisionText;
}

}  // namespace tc
