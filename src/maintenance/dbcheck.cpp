/*
 * Checks the lines of a table database and collects the problems as one report text. Each line is
 * first tested alone, then against the line after its first occurrence, and last its search string
 * is looked for in the lines from there on. Two indexes built beforehand, one of whole lines and
 * one of search strings, replace repeated scans for these positions. The file-level function adds
 * the reading, the progress display and the result for a missing file or an empty report.
 */
#include "maintenance/dbcheck.h"

#include <algorithm>
#include <unordered_map>

#include "core/errors.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablelists.h"
#include "core/text.h"
#include "matching/progress.h"
#include "platform/prompts.h"

namespace tc {

namespace {

constexpr char kQuote = '"';

std::string inQuotes(std::string_view text) { return kQuote + std::string(text) + kQuote; }

// The fields of one line that the check looks at.
struct CheckedLine {
    std::string name, version, searchname;
};

// Fields are counted from 1; name, version and search string are the first three.
CheckedLine checkedFields(std::string_view line) {
    return {getField(line, 1, '\\'), getField(line, 2, '\\'), getField(line, 3, '\\')};
}

// A picture name has a suffix when a "." follows its last "\".
bool hasSuffix(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::size_t backslash = name.rfind('\\');
    return backslash == std::string_view::npos || dot > backslash;
}

// Steps that need the line alone: the long mark, picture suffixes and the field count.
void checkLineAlone(std::string_view line, const CheckedLine& l, Family family, std::string& out) {
    std::string mark = getField(line, 11, '\\');
    if (mark.size() > 3)
        out += "Warning: Table " + inQuotes(l.name) + " with version information of " + inQuotes(l.version) +
               " has a long DDSpecial field of\r\n   " + mark + "\r\n";
    std::string pictures = getField(line, 8, '\\');
    std::size_t start = 0;
    // With "<=" the part after the last "/" is handled too: it sets start to size + 1, which ends
    // the loop. An empty field runs once and reports nothing.
    while (start <= pictures.size()) {
        std::size_t slash = pictures.find('/', start);
        if (slash == std::string::npos) slash = pictures.size();
        std::string_view name(pictures.data() + start, slash - start);
        // Empty parts and the entries "?" and "-" need no suffix.
        if (!name.empty() && name != "?" && name != "-" && !hasSuffix(name)) {
            out += "Error: File name of screenshot or flyer(s) of Table " + inQuotes(l.name) + ", version " +
                   l.version + " contains no suffix!\r\n";
            // One report per line is enough, however many of its names lack a suffix.
            break;
        }
        start = slash + 1;
    }
    // A Visual Pinball line ends with a separator, so its 11 fields have 11 of them; Future
    // Pinball's 10 fields have 9. The message counts the pieces between separators, so 12
    // separators are reported as 13 entries.
    long separators = std::count(line.begin(), line.end(), '\\');
    if (separators != (family == Family::FuturePinball ? 9 : 11))
        out += "Error: Table information for table " + inQuotes(l.name + " " + l.version) + " contains " +
               std::to_string(separators + 1) + " entries!\r\n";
}

// A search string that begins with "$" is a checksum, anything else is plain text.
bool isCrc(std::string_view searchname) { return !searchname.empty() && searchname[0] == '$'; }

// The tests of a line against the line that follows its first occurrence.
void checkNeighbour(const CheckedLine& l, const CheckedLine& n, std::string& out) {
    // Without a search string the neighbour can't be compared, so the tests below are skipped.
    if (n.searchname.empty()) {
        out += "Error: Search string/CRC is empty for table " + inQuotes(n.name) + ", version " +
               inQuotes(n.version) + "!\r\n";
        return;
    }
    // Two plain search strings don't count here, even with equal name and version; at least one
    // side must be a checksum. An empty version is no match. The checksum test below is
    // independent, so one pair can get both messages.
    if (l.name == n.name && l.version == n.version && !l.version.empty() &&
        (isCrc(l.searchname) || isCrc(n.searchname)))
        out += "Error: Data base contains two entries with table " + inQuotes(l.name) + ", version " +
               inQuotes(l.version) + "!\r\n       They have to differ!\r\n";
    if (isCrc(l.searchname) && isCrc(n.searchname) && l.searchname == n.searchname)
        out += "Error: CRC value is the same for table " + inQuotes(l.name) + ", version " +
               inQuotes(l.version) + " and for table\r\n       " + inQuotes(n.name) + ", version " +
               inQuotes(n.version) + "!\r\n";
}

void appendSameSearchString(const std::string& upperSearch, const CheckedLine& l,
                            const std::string& otherName, std::string& out) {
    out += "Error: Search string " + inQuotes(upperSearch) + " for table " +
           inQuotes(l.name + " " + l.version) + "\r\n       is the same than the search string of table " +
           inQuotes(otherName) + "!\r\n       They have to differ so that both can be found!\r\n";
}

}  // namespace

// The indexes hold views, not copies: firstOccurrence points into lines and valuePositions into
// searchValues. Neither vector may change once its views are taken.
std::string checkDatabaseLines(const std::vector<std::string>& lines, Family family,
                               const std::function<void()>& step) {
    const std::size_t count = lines.size();
    std::vector<CheckedLine> fields;
    fields.reserve(count);
    // The value each line offers the search string test: its search string in upper case,
    // empty for a checksum.
    std::vector<std::string> searchValues;
    searchValues.reserve(count);
    std::unordered_map<std::string_view, std::size_t> firstOccurrence;
    firstOccurrence.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        fields.push_back(checkedFields(lines[i]));
        searchValues.push_back(isCrc(fields.back().searchname) ? std::string()
                                                               : asciiUpper(fields.back().searchname));
        // emplace leaves an existing key alone, so a repeated line keeps the index of its first
        // copy.
        firstOccurrence.emplace(lines[i], i);
    }
    // Where each search value occurs, in line order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> valuePositions;
    for (std::size_t i = 0; i < count; ++i)
        if (!searchValues[i].empty()) valuePositions[searchValues[i]].push_back(i);

    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // The step comes before the tests, so lines that leave the loop early are counted as well.
        if (step) step();
        const CheckedLine& l = fields[i];
        checkLineAlone(lines[i], l, family, out);
        if (l.searchname.empty()) continue;
        // A repeated line is judged from its first copy: in A, B, A the third line is again
        // compared with B, as next is 1 both times.
        const std::size_t next = firstOccurrence.find(lines[i])->second + 1;
        if (next >= count) continue;
        if (lines[next] != lines[i]) checkNeighbour(l, fields[next], out);
        // From the neighbour on, the first line whose value contains the search string
        // decides: an error when its value is that search string exactly. So an error needs
        // an exact occurrence at or after the neighbour, and no longer value containing the
        // search string before it.
        if (isCrc(l.searchname)) continue;  // no value begins with "$"
        const std::string upperSearch = asciiUpper(l.searchname);
        auto positions = valuePositions.find(upperSearch);
        if (positions == valuePositions.end()) continue;
        // The positions are in ascending order, as the binary search needs; it finds the first
        // exact match at or after next.
        auto exact = std::lower_bound(positions->second.begin(), positions->second.end(), next);
        if (exact == positions->second.end()) continue;
        bool hiddenEarlier = false;
        // The search strings "Ace", "Bolt", "ace" give an error for the first line, naming the
        // third. With "Ace", "Ace 2", "ace" there is none, because "ACE 2" contains "ACE" and
        // comes before the exact match.
        for (std::size_t k = next; k < *exact && !hiddenEarlier; ++k)
            hiddenEarlier = searchValues[k].find(upperSearch) != std::string::npos;
        if (!hiddenEarlier) appendSameSearchString(upperSearch, l, fields[*exact].name, out);
    }
    return out;
}

CheckResult checkDatabaseFile(const TableLists& lists, const std::string& programDir, Family family,
                              ProgressSink& progress) {
    const std::string path =
        programDir + (family == Family::FuturePinball ? kFpDatabaseFile : kVpDatabaseFile);
    // A missing file is a reported problem, not an exception, and is found before the progress
    // display opens.
    if (!fileExists(path)) return {"Error: File " + path + " not found!", true};
    BusyCursor busy;
    const TableList& list = lists.database(family);
    progress.startProgress(static_cast<int>(list.size()), tr(msg::RScheckingTablecrateDat));
    // The destructor closes the progress display on every way out, including the exception for an
    // unreadable file.
    struct CloseProgress {
        ProgressSink& progress;
        ~CloseProgress() { progress.closeProgress(); }
    } closeAtEnd{progress};
    std::vector<std::string> lines;
    if (!readLines(path, lines)) throw fileOpenError(path);
    std::string text = checkDatabaseLines(lines, family, [&] { progress.stepProgress(); });
    if (text.empty()) return {"No problems found.", false};
    return {text, true};
}

}  // namespace tc
