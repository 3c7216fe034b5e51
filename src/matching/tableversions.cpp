/*
 * Decides which database line of a game a table file is, and finds, normalises and orders the
 * version texts needed for that. chooseTableVersion takes the lines of the game from GameVersions,
 * narrows them by the formats in TableReleases, then tries the version in the file name, the one
 * inside the file and last the release days. versionMentions finds versions in a text and
 * comparableVersion gives them one spelling, so that equal versions are equal strings. With
 * GameVersions not built, the identified line is the only candidate.
 */
#include "matching/tableversions.h"

#include <algorithm>
#include <cstdio>

#include "core/fields.h"
#include "core/text.h"

namespace tc {

namespace {

// ASCII only and independent of the locale; std::isdigit and its like would also need a cast for
// negative char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isLetterOrDigit(char c) { return isDigit(c) || isLetter(c); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A release may come out some days after its file was saved: a file that much older than a
// release can still be it.
constexpr long long kDaysSavedBeforeRelease = 30;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    // Years are counted from March, so that a leap day is the last day of its year, and January
    // and February belong to the year before. 1970-01-01 becomes year 1969 with month index 10:
    // era 4 and day 135080 of the era, and 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2;
    // Division rounds toward zero; the shift by 399 makes it round down for negative years.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// The reverse of daysFromCivil, with the same years from March and eras of 400 years (146097
// days).
std::string civilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days passed so far, so that what is left divides into years of 365 days.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month index with March as 0. Day 306 of the year gives (5 * 306 + 2) / 153 = 10, which is
    // January, and day 306 - 306 + 1 = 1.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", year, month, day);
    return text;
}

long long dayOfText(std::string_view text) {
    // Whatever is not of the form YYYY-MM-DD, the "?" of an unknown day included, gives 0, which
    // TableRelease takes as unknown.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i])) return 0;
    auto number = [&](std::size_t at, std::size_t length) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        return value;
    };
    const unsigned month = number(5, 2);
    const unsigned day = number(8, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return daysFromCivil(number(0, 4), month, day);
}

// The word of letters that ends right before position end (blanks and "_" between skipped).
std::string wordBefore(std::string_view text, std::size_t end) {
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '_')) --end;
    // Stays empty when a digit or a sign stands before the number. For "VPX_10.7" and the position
    // of the 1 the result is "vpx".
    std::size_t begin = end;
    while (begin > 0 && isLetter(text[begin - 1])) --begin;
    return asciiLower(text.substr(begin, end - begin));
}

// The number at `at`: digits and dots between digits, and one letter right after it
// ("1.0d"). Its end in `end`; the count of dots in `dots`.
std::string numberAt(std::string_view text, std::size_t at, std::size_t& end, int& dots) {
    // The caller has made sure that a digit stands at `at`, so the result is not empty.
    std::size_t i = at;
    dots = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    // A dot counts only with a digit behind it, so a full stop after a number is not taken into
    // it.
    while (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        ++dots;
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
    }
    // The letter must stand alone: "1.0d" is taken whole, while "2.0beta" gives "2.0".
    if (i < text.size() && isLetter(text[i]) && (i + 1 == text.size() || !isLetterOrDigit(text[i + 1]))) ++i;
    end = i;
    return std::string(text.substr(at, i - at));
}

// The length of a version mark ("v", "ver", "ver.", "version", with blanks, "_" or "-"
// before the number) at `at`, 0 when there is none there.
std::size_t markAt(std::string_view text, std::size_t at) {
    // A mark must begin its word, so the "v" in "rev2" is none.
    if (at > 0 && isLetter(text[at - 1])) return 0;
    for (std::string_view mark : {"version", "ver", "v"}) {
        if (at + mark.size() > text.size() || asciiLower(text.substr(at, mark.size())) != mark) continue;
        std::size_t i = at + mark.size();
        if (i < text.size() && text[i] == '.') ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '_' || text[i] == '-')) ++i;
        // The length takes in the blanks, so the caller lands on the digit: 5 for "ver. 2".
        // Without a digit there the next mark is tried, as "v" also fits the start of any
        // "version".
        if (i < text.size() && isDigit(text[i])) return i - at;
    }
    return 0;
}

bool isYearLike(std::string_view number) {
    // A fifth digit rules a year out: "2019.1" is like a year, "20191" is not.
    return number.size() >= 4 && (number.starts_with("19") || number.starts_with("20")) &&
           (number.size() == 4 || !isDigit(number[4]));
}

}  // namespace

void TableReleases::read(const std::string& programDir) {
    // Cleared before reading, so a missing file leaves no releases of an earlier read. programDir
    // must end with its separator, as the file name is simply appended.
    vp_.clear();
    fp_.clear();
    std::string content;
    if (readFileBytes(programDir + kTableReleasesFile, content)) parse(content);
}

// Adds to what the maps hold; only read clears them.
void TableReleases::parse(std::string_view content) {
    forEachLine(content, [&](std::string_view line) {
        if (countFields(line, '\\') < 3) return;
        TableRelease release{getField(line, 1, '\\'), dayOfText(getField(line, 3, '\\'))};
        std::string searchname = getField(line, 2, '\\');
        if (searchname.empty()) return;
        auto& releases = asciiUpper(release.format) == "FP" ? fp_ : vp_;
        // try_emplace keeps the first line of a search name; later ones of the same family change
        // nothing.
        releases.try_emplace(std::move(searchname), std::move(release));
    });
}

const TableRelease* TableReleases::find(Family family, std::string_view searchname) const {
    const auto& releases = family == Family::FuturePinball ? fp_ : vp_;
    // Search names are compared exactly, case included. The pointer handed out leads into the map
    // and is void after the next read.
    auto found = releases.find(std::string(searchname));
    return found == releases.end() ? nullptr : &found->second;
}

std::string TableReleases::line(const std::string& format, const std::string& searchname,
                                long long updatedAtMs) {
    // The division drops the time of day, so the day is the one in UTC: 86400000 gives 1970-01-02.
    // A time of 0 or below is written as "?", which parse reads back as day 0.
    const long long msPerDay = 86400000LL;
    std::string day = updatedAtMs > 0 ? civilFromDays(updatedAtMs / msPerDay) : std::string("?");
    return format + "\\" + searchname + "\\" + day + "\r\n";
}

std::vector<VersionMention> versionMentions(std::string_view text, bool wholeNumber) {
    std::vector<VersionMention> mentions;
    std::size_t i = 0;
    std::size_t firstNonBlank = text.find_first_not_of(" _");
    while (i < text.size()) {
        std::size_t mark = markAt(text, i);
        // markAt gives a length only when a digit follows the mark, and 0 otherwise, so start is
        // inside the text either way.
        std::size_t start = i + mark;
        bool numberStart =
            isDigit(text[start]) && (start == 0 || (!isDigit(text[start - 1]) && text[start - 1] != '.'));
        if (!numberStart) {
            ++i;
            continue;
        }
        std::size_t end = start;
        int dots = 0;
        std::string number = numberAt(text, start, end, dots);
        // Goes on behind the whole number, also when it is dropped below, so that its parts are
        // not looked at as versions of their own.
        i = end;
        const std::string before = wordBefore(text, start);
        if (mark == 0 && (before == "vpx" || before == "vp")) continue;  // the simulator's version
        // Only unmarked numbers are dropped as years or simulator versions; "v2019.1" stays a
        // version.
        if (mark == 0 && isYearLike(number)) continue;
        // A bare number without a dot counts only at the very beginning: with wholeNumber set, "2
        // beta" gives "2", but "Table 2" gives nothing.
        const bool leading = wholeNumber && start == firstNonBlank;
        if (mark > 0 || dots > 0 || leading) mentions.push_back({std::move(number), mark > 0});
    }
    return mentions;
}

std::string comparableVersion(std::string_view version) {
    std::vector<VersionMention> mentions = versionMentions(version, true);
    if (mentions.empty()) return {};
    // A marked version goes before an unmarked one wherever it stands: "1.5 v2" gives "2".
    auto marked =
        std::find_if(mentions.begin(), mentions.end(), [](const VersionMention& m) { return m.marked; });
    const std::string& text = (marked != mentions.end() ? *marked : mentions.front()).text;
    std::vector<std::string> groups;
    std::string suffix;
    std::string group;
    // Splits the numbers at the dots and collects the letter: "1.0D" gives the groups "1" and "0"
    // and the suffix "d".
    for (char c : text) {
        if (isDigit(c)) {
            group += c;
        } else if (c == '.') {
            groups.push_back(group);
            group.clear();
        } else {
            suffix += lower(c);
        }
    }
    groups.push_back(group);
    // Leading zeros go from each group, then groups of zero from the end, but the first group
    // stays. "2.00.0" ends as "2", "0.0" as "0", and "1.0d" as "1d" once the suffix is put back.
    for (std::string& g : groups) {
        std::size_t nonZero = g.find_first_not_of('0');
        g = nonZero == std::string::npos ? std::string("0") : g.substr(nonZero);
    }
    while (groups.size() > 1 && groups.back() == "0") groups.pop_back();
    std::string result;
    for (const std::string& g : groups) result += (result.empty() ? "" : ".") + g;
    return result + suffix;
}

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
    const std::string left = comparableVersion(a);
    const std::string right = comparableVersion(b);
    // The result is empty rather than 0, so that a text without a version does not pass for the
    // same version.
    if (left.empty() || right.empty()) return std::nullopt;
    // Number by number; a number that is longer (without leading zeros) is greater.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size() && isDigit(left[i]) && isDigit(right[j])) {
        std::size_t iEnd = i;
        while (iEnd < left.size() && isDigit(left[iEnd])) ++iEnd;
        std::size_t jEnd = j;
        while (jEnd < right.size() && isDigit(right[jEnd])) ++jEnd;
        const std::string_view x(left.data() + i, iEnd - i);
        const std::string_view y(right.data() + j, jEnd - j);
        // With leading zeros gone, the longer number is the greater, and of equally long ones the
        // order of the characters is that of the values. So "10" comes after "9", and no number
        // can overflow.
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        if (x != y) return x < y ? -1 : 1;
        // Steps over the dot, so that i stands on the next number, on the letter or at the end.
        // The same goes for j.
        i = iEnd < left.size() && left[iEnd] == '.' ? iEnd + 1 : iEnd;
        j = jEnd < right.size() && right[jEnd] == '.' ? jEnd + 1 : jEnd;
        const bool leftNumberFollows = i < left.size() && isDigit(left[i]);
        const bool rightNumberFollows = j < right.size() && isDigit(right[j]);
        // With all numbers equal so far, the version that has one more is newer: "1.0.1" against
        // "1". This goes before the letter, so "1.1" is newer than "1.0d".
        if (leftNumberFollows != rightNumberFollows) return leftNumberFollows ? 1 : -1;
    }
    // The letters after the numbers ("1.0d"): none is the older.
    const std::string_view x = std::string_view(left).substr(i);
    const std::string_view y = std::string_view(right).substr(j);
    if (x == y) return 0;
    return x < y ? -1 : 1;
}

// The line breaks keep neighbouring fields apart; without them name "AB" with type "C" would share
// a key with "A" and "BC". The fields are compared as written, so a difference in case makes
// another game.
std::string GameVersions::gameKey(const TableRecord& entry) {
    std::string key;
    key.reserve(entry.name.size() + entry.tabletype.size() + entry.company.size() + entry.year.size() + 3);
    key.append(entry.name).append("\n").append(entry.tabletype).append("\n").append(entry.company);
    key.append("\n").append(entry.year);
    return key;
}

// Holds pointers to the nodes of the list, not copies, so it must be built again before use once
// nodes of the list are gone. Within a game the list order is kept.
void GameVersions::build(const TableList& database) {
    games_.clear();
    for (TableNode* node = database.first(); node; node = node->next) {
        const std::string& searchname = node->info.searchname;
        if (searchname.empty() || searchname[0] == '$') continue;
        games_[gameKey(node->info)].push_back(node);
    }
}

const std::vector<TableNode*>* GameVersions::of(const TableRecord& entry) const {
    // The key comes from the fields, so a copy of a database record finds its game too. The vector
    // handed out is void after the next build.
    auto found = games_.find(gameKey(entry));
    return found == games_.end() ? nullptr : &found->second;
}

namespace {

// Of several lines of the same version, the one whose authors the file name names, else
// preferred (when it is among them), else the first.
TableNode* settleSameVersion(const std::vector<TableNode*>& lines, TableNode* preferred,
                             std::string_view fileName) {
    // lines must not be empty, as the fallback takes its first element. A single line needs no
    // look at the authors.
    if (lines.size() > 1) {
        const std::string name = asciiLower(fileName);
        for (TableNode* line : lines) {
            const std::string authors = asciiLower(line->info.authors);
            std::size_t at = 0;
            while (at < authors.size()) {
                std::size_t end = authors.find_first_of(",&/", at);
                if (end == std::string::npos) end = authors.size();
                std::string author(authors.substr(at, end - at));
                // A part of blanks only comes out empty: npos erases everything, and in the next
                // line npos + 1 is 0.
                author.erase(0, author.find_first_not_of(' '));
                author.erase(author.find_last_not_of(' ') + 1);
                // Very short names would turn up by chance inside other words. The first line in
                // order with one author in the file name wins; the others need not be named.
                if (author.size() >= 3 && author != "?" && name.find(author) != std::string::npos)
                    return line;
                at = end + 1;
            }
        }
    }
    return std::find(lines.begin(), lines.end(), preferred) != lines.end() ? preferred : lines.front();
}

// The lines whose version is `version`; true when there is any.
bool linesOfVersion(const std::vector<TableNode*>& candidates, const std::string& version,
                    std::vector<TableNode*>& lines) {
    lines.clear();
    // version must already be in the comparable form. An empty one would match the lines whose own
    // version field holds no version.
    if (version.empty()) return false;
    for (TableNode* candidate : candidates)
        if (comparableVersion(candidate->info.version) == version) lines.push_back(candidate);
    return !lines.empty();
}

// The file name without its extension and without the table's name, so that a number of
// the title ("1.2.3") is no version.
std::string nameLeftAfterTitle(std::string_view fileName, const TableRecord& entry) {
    std::string name(fileName);
    std::size_t dot = name.rfind('.');
    // Only a dot with at most four characters behind it begins an extension: "Game 1.2.vpx"
    // becomes "Game 1.2".
    if (dot != std::string::npos && name.size() - dot <= 5) name.resize(dot);
    std::string folded = asciiLower(name);
    if (!entry.name.empty()) {
        const std::string foldedTitle = asciiLower(entry.name);
        for (std::size_t at = folded.find(foldedTitle); at != std::string::npos;
             at = folded.find(foldedTitle, at + 1)) {
            // Blanks instead of a cut keep the positions in name and folded the same, and keep the
            // text on both sides of the title from running together into a new number.
            std::fill(name.begin() + static_cast<std::ptrdiff_t>(at),
                      name.begin() + static_cast<std::ptrdiff_t>(at + foldedTitle.size()), ' ');
            std::fill(folded.begin() + static_cast<std::ptrdiff_t>(at),
                      folded.begin() + static_cast<std::ptrdiff_t>(at + foldedTitle.size()), ' ');
        }
    }
    return name;
}

}  // namespace

VersionChoice chooseTableVersion(const GameVersions& games, TableNode* identified, const VersionedFile& file,
                                 const TableReleases& releases) {
    VersionChoice choice{identified, {}};
    if (!identified) return choice;
    const std::vector<TableNode*>* lines = games.of(identified->info);
    std::vector<TableNode*> candidates;
    // A copy, as the candidates are narrowed below and the lines in games must stay.
    if (lines) candidates = *lines;
    // A line identified by CRC is not among those build collected. Adding it also makes sure there
    // is at least one candidate, which front() below relies on.
    if (std::find(candidates.begin(), candidates.end(), identified) == candidates.end())
        candidates.insert(candidates.begin(), identified);

    // A ".vpt" file is no VPX release, a ".vpx" file no VP9 release.
    if (!releases.empty() && file.family == Family::VisualPinball && candidates.size() > 1) {
        // Without a dot rfind gives npos, and the minimum turns that into the size, so the
        // extension is empty and no format is asked for.
        const std::string extension =
            asciiLower(file.fileName.substr(std::min(file.fileName.size(), file.fileName.rfind('.'))));
        const char* format = extension == ".vpt" ? "VP9" : extension == ".vpx" ? "VPX" : nullptr;
        if (format) {
            std::vector<TableNode*> fitting;
            for (TableNode* candidate : candidates) {
                const TableRelease* release = releases.find(file.family, candidate->info.searchname);
                // A line without a release entry stays, since nothing speaks against its format.
                // If no line fits, all candidates stay.
                if (!release || asciiUpper(release->format) == format) fitting.push_back(candidate);
            }
            if (!fitting.empty()) candidates = std::move(fitting);
        }
    }
    // The format may have ruled out the identified line; then the first remaining one stands in
    // for it.
    TableNode* preferred = std::find(candidates.begin(), candidates.end(), identified) != candidates.end()
                               ? identified
                               : candidates.front();
    choice.entry = preferred;

    // The version written in the name: a marked one first, then the numbers from the last.
    std::vector<VersionMention> mentions =
        versionMentions(nameLeftAfterTitle(file.fileName, identified->info));
    // "1.2 v3 1.4" is tried as 3, 1.4, 1.2.
    std::stable_partition(mentions.begin(), mentions.end(), [](const VersionMention& m) { return m.marked; });
    auto firstUnmarked =
        std::find_if(mentions.begin(), mentions.end(), [](const VersionMention& m) { return !m.marked; });
    std::reverse(firstUnmarked, mentions.end());
    std::vector<TableNode*> sameVersion;
    for (const VersionMention& mention : mentions)
        if (linesOfVersion(candidates, comparableVersion(mention.text), sameVersion)) {
            choice.entry = settleSameVersion(sameVersion, preferred, file.fileName);
            return choice;
        }
    // The name gives a version, but no candidate has it: the entry stays the preferred line and
    // the first mention in the order above becomes the file's own. Neither the file's inside nor
    // its date is asked then.
    if (!mentions.empty()) {
        choice.ownVersion = mentions.front().text;
        return choice;
    }
    // With one candidate there is nothing left to choose, so versionInside is not called.
    if (candidates.size() < 2) return choice;

    // The version the table information inside the file gives.
    if (file.versionInside) {
        const std::vector<VersionMention> inside = versionMentions(file.versionInside(), true);
        // Here a bare number such as "2" counts as a version. Only the first mention is used.
        if (!inside.empty()) {
            if (linesOfVersion(candidates, comparableVersion(inside.front().text), sameVersion))
                choice.entry = settleSameVersion(sameVersion, preferred, file.fileName);
            else
                choice.ownVersion = inside.front().text;
            return choice;
        }
    }

    // The newest release the file can be, by its date.
    if (file.modified <= 0) return choice;
    // modified is in seconds, unlike the milliseconds line takes; both come to days since 1970.
    const long long fileDay = file.modified / 86400;
    TableNode* newestBefore = nullptr;
    long long newestDay = 0;
    TableNode* earliest = nullptr;
    long long earliestDay = 0;
    for (TableNode* candidate : candidates) {
        const TableRelease* release = releases.find(file.family, candidate->info.searchname);
        if (!release || release->day == 0) continue;
        // For a file of day 19000, releases up to day 19030 count; of days 18990 and 19020 the
        // second is taken. On equal days the earlier candidate stays.
        if (release->day <= fileDay + kDaysSavedBeforeRelease &&
            (!newestBefore || release->day > newestDay)) {
            newestBefore = candidate;
            newestDay = release->day;
        }
        // Kept for a file too old for all dated releases: the earliest is then the nearest.
        if (!earliest || release->day < earliestDay) {
            earliest = candidate;
            earliestDay = release->day;
        }
    }
    if (newestBefore)
        choice.entry = newestBefore;
    else if (earliest)
        choice.entry = earliest;
    return choice;
}

void takeOwnVersion(TableRecord& found, const std::string& version) {
    // Changes found in place; the fields not set here keep the line's values.
    found.version = version;
    // Empty, not "?": a field "?" is one the file may fill for the line, and the line is
    // another version's.
    found.authors.clear();
    found.latest = 0;
}

}  // namespace tc
