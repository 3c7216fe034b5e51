/*
 * Compares the database check with a slow reference that rereads the lines for each entry, then
 * fixes the exact wording of its messages with small hand-made databases. Random databases are
 * drawn from a few names, versions and search strings so that collisions are common, and both
 * checks must give the same report, byte for byte. The last tests go through the file-level entry
 * point and look at the missing-file message, the clean result and the progress calls. A change to
 * a rule or message has to be made in the reference as well, or the random comparison fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/text.h"
#include "maintenance/dbcheck.h"
#include "matching/progress.h"
#include "support/casename.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// The check as first described: an outer reader over the lines and, for each of them, an
// inner reader that scans the file again from the start. Quadratic; the reference the
// one-pass check must equal.
std::string literalCheck(const std::vector<std::string>& file, bool futurePinball) {
    const std::string q = "\"";
    std::string out;
    for (const std::string& line : file) {
        std::string name = getField(line, 1, '\\'), version = getField(line, 2, '\\');
        std::string search = getField(line, 3, '\\'), mark = getField(line, 11, '\\');
        // Three characters still pass: abc is silent, abcd gives the warning.
        if (mark.size() > 3)
            out += "Warning: Table " + q + name + q + " with version information of " + q + version + q +
                   " has a long DDSpecial field of\r\n   " + mark + "\r\n";
        std::string pictures = getField(line, 8, '\\');
        for (int n = 1; n <= countFields(pictures, '/'); ++n) {
            std::string p = getField(pictures, n, '/');
            std::size_t dot = p.rfind('.'), bs = p.rfind('\\');
            // The dot has to come after the last backslash, so a dot in a directory part would not
            // count as a suffix.
            bool suffix = dot != std::string::npos && (bs == std::string::npos || dot > bs);
            if (!p.empty() && p != "?" && p != "-" && !suffix) {
                out += "Error: File name of screenshot or flyer(s) of Table " + q + name + q + ", version " +
                       version + " contains no suffix!\r\n";
                // One message per line is enough, even if several of its pictures have no suffix.
                break;
            }
        }
        int separators = 0;
        for (char c : line) separators += c == '\\';
        // A line has one entry more than it has separators: 12 entries for 11 separators, or 10
        // for 9 with Future Pinball. A Visual Pinball line with 10 separators is therefore
        // reported as having 11 entries.
        if (separators != (futurePinball ? 9 : 11))
            out += "Error: Table information for table " + q + name + " " + version + q + " contains " +
                   std::to_string(separators + 1) + " entries!\r\n";
        // An empty search string ends the tests for this line. It is reported from the line before
        // it, as that line's neighbour, so an empty one in the first line gives no message of its
        // own.
        if (search.empty()) continue;
        // Finds the first line with the same text, not necessarily the current one. For a repeated
        // line the comparisons below thus start after its first copy each time. The search ends
        // because the line itself is in the file.
        std::size_t inner = 0;
        while (file[inner] != line) ++inner;  // reads up to and including L
        ++inner;
        if (inner >= file.size()) continue;
        const std::string& next = file[inner];
        std::string nName = getField(next, 1, '\\'), nVersion = getField(next, 2, '\\');
        std::string nSearch = getField(next, 3, '\\');
        // An identical neighbour skips the pair tests, but the scan further down still sees it, so
        // two equal lines with the search string star are reported there.
        if (next != line) {
            if (nSearch.empty()) {
                out += "Error: Search string/CRC is empty for table " + q + nName + q + ", version " + q +
                       nVersion + q + "!\r\n";
            } else {
                // Both strings are known to be non-empty here, which the access to their first
                // character relies on.
                bool lCrc = search[0] == '$', nCrc = nSearch[0] == '$';
                // Equal name and version are tolerated when neither entry has a checksum or when
                // the version is empty. The comparison respects case, so Alpha and alpha are
                // different tables.
                if (name == nName && version == nVersion && !version.empty() && (lCrc || nCrc))
                    out += "Error: Data base contains two entries with table " + q + name + q + ", version " +
                           q + version + q + "!\r\n       They have to differ!\r\n";
                if (lCrc && nCrc && search == nSearch)
                    out += "Error: CRC value is the same for table " + q + name + q + ", version " + q +
                           version + q + " and for table\r\n       " + q + nName + q + ", version " + q +
                           nVersion + q + "!\r\n";
            }
        }
        std::string s = asciiUpper(search);
        for (std::size_t k = inner; k < file.size(); ++k) {
            std::string other = getField(file[k], 3, '\\');
            // Checksum entries are turned into an empty value, and since s is not empty they can
            // never contain it.
            std::string value = !other.empty() && other[0] == '$' ? std::string() : asciiUpper(other);
            if (value.find(s) == std::string::npos) continue;
            if (value == s)
                out += "Error: Search string " + q + s + q + " for table " + q + name + " " + version + q +
                       "\r\n       is the same than the search string of table " + q +
                       getField(file[k], 1, '\\') + q +
                       "!\r\n       They have to differ so that both can be found!\r\n";
            // The first entry that contains the string ends the scan, equal or not. With star,
            // starship, star the scan for the first line stops at starship and the exact duplicate
            // behind it is not reported.
            break;
        }
    }
    return out;
}

// Builds a line with 11 separators, the last one closing the mark, which is the count the check
// accepts for Visual Pinball. Callers vary just the fields that the rules look at.
std::string vpLine(const std::string& name, const std::string& version, const std::string& search,
                   const std::string& pictures = "a.jpg", const std::string& mark = "") {
    return name + "\\" + version + "\\" + search + "\\au\\1990\\Co\\Original\\" + pictures + "\\r\\y\\" +
           mark + "\\";
}

// A database of few distinct names, versions and search strings, so that neighbours,
// duplicates and contained search strings are frequent.
std::vector<std::string> randomDatabase(std::mt19937& random, std::size_t count, bool futurePinball) {
    const char* names[] = {"Alpha", "Beta", "Gamma", "alpha", ""};
    const char* versions[] = {"1.0", "2.0", "", "1.0"};
    // Repeated values in these arrays raise the chance that two lines share a version or a
    // checksum.
    const char* searches[] = {"$0000ABCD", "$0000ABCD", "$1234ABCD", "star", "STAR",     "starship",
                              "ship",      "",          "Star Trek", "trek", "$FFFFFFFF"};
    const char* pictures[] = {"a.jpg", "?", "-", "shot", "a.jpg/b", "x.jpg//c.jpg", "", "d\\e.f"};
    const char* marks[] = {"", "x", "long mark", "abc"};
    std::vector<std::string> lines;
    auto pick = [&](const auto& array) { return array[random() % std::size(array)]; };
    for (std::size_t i = 0; i < count; ++i) {
        // The first test keeps the modulo below from dividing by zero while there is no line to
        // copy.
        if (!lines.empty() && random() % 8 == 0) {
            lines.push_back(lines[random() % lines.size()]);  // an identical line
            continue;
        }
        std::string line =
            futurePinball ? std::string(pick(names)) + "\\" + pick(versions) + "\\" + pick(searches) +
                                "\\au\\1990\\Co\\Original\\" + pick(pictures) + "\\r\\y"
                          : vpLine(pick(names), pick(versions), pick(searches), pick(pictures), pick(marks));
        // For a Visual Pinball line this takes the closing separator and leaves 10; a Future
        // Pinball line loses just its last letter and keeps its 9.
        if (random() % 10 == 0) line.pop_back();  // one field short
        // Clearing has to come after the shortening, because pop_back on an empty string is
        // undefined.
        if (random() % 15 == 0) line.clear();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(DatabaseCheck, OnePassEqualsTheLiteralCheckOnRandomDatabases) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        bool futurePinball = round % 3 == 0;
        std::vector<std::string> lines = randomDatabase(random, 1 + random() % 60, futurePinball);
        // Stops at the first round that differs and prints its whole database, which can then be
        // cut down to a case for the table below.
        ASSERT_EQ(checkDatabaseLines(lines, futurePinball ? Family::FuturePinball : Family::VisualPinball),
                  literalCheck(lines, futurePinball))
            << "round " << round << ":\n"
            << joinLinesCrlf(lines);
    }
}

// One hand-made database and its complete report; an empty expected text means that nothing may be
// said.
struct CheckCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

void PrintTo(const CheckCase& checkCase, std::ostream* out) { *out << checkCase.name; }

class DatabaseCheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DatabaseCheckCases, Report) {
    EXPECT_EQ(checkDatabaseLines(GetParam().lines, Family::VisualPinball), GetParam().expected);
}

// The pair tests look one line ahead, so the checksum shared by A and C passes with B in between,
// while equal search strings are found at any distance. The message shows the search string in
// capitals, as it was compared, and appears once, for the earlier of the two lines.
INSTANTIATE_TEST_SUITE_P(
    Lines, DatabaseCheckCases,
    ::testing::Values(
        CheckCase{"CleanLinesPass", {vpLine("A", "1", "$00000001"), vpLine("B", "1", "$00000002")}, ""},
        CheckCase{"TenFieldsWithoutTrailingSeparatorHaveTenEntries",
                  {"A\\1\\$00000001\\au\\1990\\Co\\Original\\a.jpg\\r\\y"},
                  "Error: Table information for table \"A 1\" contains 10 entries!\r\n"},
        CheckCase{"QuestionMarkAndDashPassTheSuffixTest",
                  {vpLine("A", "1", "$00000001", "?"), vpLine("B", "1", "$00000002", "-")},
                  ""},
        CheckCase{
            "PictureWithoutExtension",
            {vpLine("A", "1", "$00000001", "a.jpg/shot")},
            "Error: File name of screenshot or flyer(s) of Table \"A\", version 1 contains no suffix!\r\n"},
        CheckCase{"LongMark",
                  {vpLine("A", "1", "$00000001", "a.jpg", "abcd")},
                  "Warning: Table \"A\" with version information of \"1\" has a long DDSpecial field of\r\n"
                  "   abcd\r\n"},
        CheckCase{"SameNameAndVersionWithoutChecksumPass",
                  {vpLine("A", "1", "alpha"), vpLine("A", "1", "beta")},
                  ""},
        CheckCase{"SameNameAndVersionWithChecksum",
                  {vpLine("A", "1", "alpha"), vpLine("A", "1", "$00000001")},
                  "Error: Data base contains two entries with table \"A\", version \"1\"!\r\n"
                  "       They have to differ!\r\n"},
        CheckCase{
            "SameChecksumOnlyWhenAdjacent",
            {vpLine("A", "1", "$00000001"), vpLine("B", "1", "$00000002"), vpLine("C", "1", "$00000001")},
            ""},
        CheckCase{"SameChecksumAdjacent",
                  {vpLine("A", "1", "$00000001"), vpLine("C", "1", "$00000001")},
                  "Error: CRC value is the same for table \"A\", version \"1\" and for table\r\n"
                  "       \"C\", version \"1\"!\r\n"},
        CheckCase{"EmptySearchStringOfTheNeighbour",
                  {vpLine("A", "1", "$00000001"), vpLine("B", "2", "")},
                  "Error: Search string/CRC is empty for table \"B\", version \"2\"!\r\n"},
        CheckCase{"SameSearchStringInAnyCase",
                  {vpLine("A", "1", "star"), vpLine("B", "1", "x"), vpLine("C", "1", "STAR")},
                  "Error: Search string \"STAR\" for table \"A 1\"\r\n"
                  "       is the same than the search string of table \"C\"!\r\n"
                  "       They have to differ so that both can be found!\r\n"},
        CheckCase{"LongerSearchStringStopsTheTestBeforeAnExactDuplicate",
                  {vpLine("A", "1", "star"), vpLine("B", "1", "starship"), vpLine("C", "1", "star")},
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseCheck, MissingFileIsReported) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    NoProgress progress;
    CheckResult result =
        checkDatabaseFile(state.collection, state.programDir, Family::FuturePinball, progress);
    // The path is joined without a slash, so the directory has to end with one. The message has no
    // line break at its end, unlike those of the line check.
    EXPECT_EQ(result.text, "Error: File " + dir.path() + "Tablecrate.FPdat not found!");
    EXPECT_TRUE(result.problems);
}

TEST(DatabaseCheck, FileWithoutProblems) {
    test::TempDir dir;
    // One line ends with CR LF and the other with LF alone; both have to be split off properly, or
    // the field count would be wrong.
    dir.write("Tablecrate.dat",
              vpLine("A", "1", "$00000001") + "\r\n" + vpLine("B", "1", "$00000002") + "\n");
    AppState state;
    state.programDir = dir.path();
    struct CountingProgress : ProgressSink {
        int started = -1, steps = 0, closed = 0;
        void startProgress(int total, const std::string&) override { started = total; }
        void stepProgress() override { ++steps; }
        void closeProgress() override { ++closed; }
    } progress;
    CheckResult result =
        checkDatabaseFile(state.collection, state.programDir, Family::VisualPinball, progress);
    EXPECT_EQ(result.text, "No problems found.");
    EXPECT_FALSE(result.problems);
    // One step for each of the two lines, and the progress display is closed exactly once.
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(progress.closed, 1);
}
