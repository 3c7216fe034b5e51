/*
 * Checks the cache that remembers, per table directory, which matches were found for a file, keyed
 * by the file's name and modification time. The tests fill a TMatches with ensureDirectory and
 * then recordMatch, write it out, and read it back through a new instance on the same program
 * directory. They compare the exact bytes on disk, the texts of describe, or inode numbers where
 * it matters whether the file was replaced. Writing is an explicit step, since the end of a cache
 * saves nothing. The later tests go below that, to the per-file index of CachedDirectory, and to
 * the optional sixth and seventh fields of a match line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "core/errors.h"
#include "core/fields.h"
#include "matching/matches.h"
#include "support/matchcacheend.h"
#include "support/scopedenv.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// An ASSERT that fails here leaves only this helper; the calling test is marked as failed but runs
// on.
void setModificationTime(const std::string& path, std::time_t seconds) {
    // The first entry is the access time, the second the modification time. Both get zero
    // nanoseconds, so the file's time is a whole second.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Runs with the time zone set, restoring the one before.
class TimeZone {
public:
    // Setting TZ alone is not enough: tzset makes the C library take the new zone over for its
    // local time conversions.
    explicit TimeZone(const char* zone) {
        zone_.emplace("TZ", zone);
        ::tzset();
    }
    // The variable has to be restored before tzset runs. Left to the member's own destruction,
    // that would happen after this body, and tzset would read the zone that is just ending.
    ~TimeZone() {
        zone_.reset();
        ::tzset();
    }

private:
    // Optional so that the destructor can end the setting by hand, ahead of its tzset call.
    std::optional<test::ScopedEnv> zone_;
};

// Renders directories and matches in their stored order, so a comparison also checks the order.
// The marks nothingToTakeOver and checksumPending are not part of the text; tests that need them
// look at the match itself.
std::string describe(const TMatches& cache) {
    std::string text;
    for (const auto& dir : cache.directories()) {
        text += "[" + dir->dirname + "]";
        for (const auto& m : dir->matches)
            text += "{" + m.filename + "|" + m.name + "|" + m.version + "|" + m.filedatetime + "|" +
                    m.searchname + "}";
    }
    return text;
}

}  // namespace

TEST(Matches, TimeTextsAreLocaleIndependentWithSeconds) {
    test::TempDir dir;
    std::string path = dir.write("t.vpt", "x");
    setModificationTime(path, 1614834367);  // 2021-03-04 05:06:07 UTC
    {
        // The block ends this zone before the next one is set, so that each TimeZone restores what
        // it found.
        TimeZone utc("UTC");
        EXPECT_EQ(fileDateTimeText(path), "2021-03-04 05:06:07");
        EXPECT_EQ(fileDateText(path), "2021-03-04");
    }
    {
        TimeZone berlin("Europe/Berlin");  // local time, as the user sees it
        // Berlin is one hour ahead of UTC on this winter date, so 05:06:07 becomes 06:06:07.
        EXPECT_EQ(fileDateTimeText(path), "2021-03-04 06:06:07");
    }
    // This is 18,367 seconds, or 5:06:07, before the time used above, which gives 00:00:00 of the
    // same day in UTC.
    setModificationTime(path, 1614816000);  // midnight keeps its time part
    TimeZone utc("UTC");
    EXPECT_EQ(fileDateTimeText(path), "2021-03-04 00:00:00");
    // A file that is not there gives an empty text, not an error; the cache lookups treat an empty
    // time as no answer.
    EXPECT_EQ(fileDateTimeText(dir / "missing.vpt"), "");
    EXPECT_EQ(fileDateText(dir / "missing.vpt"), "");
}

// Every field two digits (the year four), at the edges of days, months, years and
// centuries, before 1970 and far ahead; the date is the first ten characters.
TEST(Matches, TimeTextsAtTheEdgesOfTheCalendar) {
    TimeZone utc("UTC");
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {951782400, "2000-02-29 00:00:00"},
        {978307199, "2000-12-31 23:59:59"},
        {1614834367, "2021-03-04 05:06:07"},
        {4102444799, "2099-12-31 23:59:59"},
        {4102444800, "2100-01-01 00:00:00"},
        {253402300799, "9999-12-31 23:59:59"},
        {-62135596800, "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        // Both start with a text of their own, so the results must replace what was there and not
        // be added to it.
        std::string dateTime = "old", date = "old";
        fileTimeTexts(c.seconds, dateTime, date);
        EXPECT_EQ(dateTime, c.text) << c.seconds;
        // Ten characters are the length of "2021-03-04". This holds for the cases listed, whose
        // years have four digits; the five-digit year is checked only as a full date and time.
        EXPECT_EQ(date, std::string(c.text, 10)) << c.seconds;
        EXPECT_EQ(dateTimeText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(dateText(c.seconds), std::string(c.text, 10)) << c.seconds;
    }
    // Beyond four-digit years the year keeps all its digits.
    EXPECT_EQ(dateTimeText(253402300800), "10000-01-01 00:00:00");
}

TEST(Matches, WritesTheFileFormatAndReadsItBack) {
    test::TempDir dir;
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        cache.ensureDirectory("/t/");
        cache.ensureDirectory("/empty/");
        cache.ensureDirectory("/t/");  // once only
        // The arguments are file name, search name, time, version and name, but the line in the
        // file runs file name, name, version, time and search name. The expected text below shows
        // the difference.
        cache.recordMatch("/t/", "a.vpt", "$0A1B2C3D", "2021-03-04 05:06:07", "1.0", "Big Game");
        cache.recordMatch("/t/", "b.vpt", "Other", "2021-03-04 05:06:08", "", "b");
        cache.write();
    }
    // The version line comes first, then each directory line with its matches, closed by a line of
    // three backslashes even when there are none. An empty version leaves two backslashes side by
    // side, as in the line of b.vpt.
    const std::string expected =
        "302\r\n"
        "/t/\r\n"
        "a.vpt\\Big Game\\1.0\\2021-03-04 05:06:07\\$0A1B2C3D\r\n"
        "b.vpt\\b\\\\2021-03-04 05:06:08\\Other\r\n"
        "\\\\\\\r\n"
        "/empty/\r\n"
        "\\\\\\\r\n";
    EXPECT_EQ(dir.read("Tablecrate.matches"), expected);
    // No side file may stay behind after a write, and the cache of one family must not create the
    // file of the other.
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.matches.new"));
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.FPmatches"));

    TMatches again(dir.path(), Family::VisualPinball);
    EXPECT_EQ(describe(again),
              "[/t/]{a.vpt|Big Game|1.0|2021-03-04 05:06:07|$0A1B2C3D}{b.vpt|b||2021-03-04 05:06:08|Other}"
              "[/empty/]");
    // The content built from what was read equals the bytes on disk, so reading and writing again
    // loses nothing.
    EXPECT_EQ(again.content(), expected);

    TMatches fp(dir.path(), Family::FuturePinball);
    EXPECT_EQ(fp.fileName(), dir / "Tablecrate.FPmatches");
    EXPECT_TRUE(fp.directories().empty());
}

// The end of a cache writes nothing (whoever ends it writes it first); keptInFile says
// whether the end should: a cache read or changed, not one that never had a file.
TEST(Matches, TheEndOfACacheWritesNothing) {
    test::TempDir dir;
    {
        TMatches cache(dir.path(), Family::FuturePinball);
        // Nothing was read and nothing changed, so there is no reason to create a file.
        EXPECT_FALSE(cache.keptInFile());
    }
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.FPmatches"));
    {
        TMatches cache(dir.path(), Family::FuturePinball);
        // Clearing counts as a change even when the cache was empty already, which is what turns
        // keptInFile on.
        cache.clearMatches();
        EXPECT_TRUE(cache.keptInFile());
    }
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.FPmatches"));
    {
        TMatches cache(dir.path(), Family::FuturePinball);
        cache.clearMatches();
        cache.write();
    }
    // A cleared cache still writes its version line. The next reader finds a file, and so its
    // keptInFile is true although it holds no directories.
    EXPECT_EQ(dir.read("Tablecrate.FPmatches"), "302\r\n");
    TMatches read(dir.path(), Family::FuturePinball);
    EXPECT_TRUE(read.keptInFile());
}

// Written again unchanged, a cache that already holds those bytes keeps its file (the same
// inode: not replaced); one whose bytes differ (lone LF line ends) is written in full, and
// so is a cache that changed.
TEST(Matches, AnUnchangedCacheIsNotWrittenAgain) {
    test::TempDir dir;
    const std::string canonical = "302\r\n/t/\r\na.vpx\\A\\1\\2021-03-04 05:06:07\\$0A1B2C3D\r\n\\\\\\\r\n";
    // A file put in place of the old one has another inode number, so equal numbers before and
    // after show that the file was left alone. Comparing the bytes could not tell the two apart.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat((dir / "Tablecrate.matches").c_str(), &st), 0);
        return st.st_ino;
    };
    dir.write("Tablecrate.matches", canonical);
    const auto before = inode();
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        cache.write();
        EXPECT_EQ(inode(), before);
    }  // nor at the end
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(dir.read("Tablecrate.matches"), canonical);

    std::string lineFeeds = canonical;
    // Each round finds a CR LF and erases one byte at its start, the CR, until none is left. The
    // text then means the same to the reader but differs from what the cache writes.
    for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
    dir.write("Tablecrate.matches", lineFeeds);
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        cache.write();
    }
    // Nothing changed in the cache itself; the difference in bytes alone brings the file back to
    // CR LF.
    EXPECT_EQ(dir.read("Tablecrate.matches"), canonical);

    const auto unchanged = inode();
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        // No ensureDirectory is needed here, because "/t/" was entered when the file was read.
        cache.recordMatch("/t/", "b.vpx", "$11111111", "2021-03-04 05:06:08", "2", "B");
        cache.write();
    }
    // The cache compared with the file now holds one more match, so the file is replaced and the
    // new line is in it.
    EXPECT_NE(inode(), unchanged);
    EXPECT_NE(dir.read("Tablecrate.matches").find("b.vpx\\B\\2\\2021-03-04 05:06:08\\$11111111\r\n"),
              std::string::npos);
}

// A cache larger than one read of the comparison: a file whose bytes differ from what the
// cache writes anywhere, or that holds more or less, is written again; an equal one is left
// alone.
TEST(Matches, AFileThatDiffersAnywhereIsWrittenAgain) {
    test::TempDir dir;
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        // The directories must exist before matches are recorded, since recordMatch ignores an
        // unknown directory. Match i goes to directory i % 7, so match 9, for example, lands in
        // "/t/2/".
        for (int i = 0; i < 7; ++i) cache.ensureDirectory("/t/" + std::to_string(i) + "/");
        for (int i = 0; i < 4000; ++i)
            cache.recordMatch("/t/" + std::to_string(i % 7) + "/", "table " + std::to_string(i) + ".vpx",
                              "$0A1B2C3D", "2021-03-04 05:06:07", "1." + std::to_string(i), "Table");
        cache.write();
    }
    const std::string canonical = dir.read("Tablecrate.matches");
    // 3 << 16 is 196,608 bytes, which makes sure that the position used below lies well inside the
    // file.
    ASSERT_GT(canonical.size(), 3u << 16);
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat((dir / "Tablecrate.matches").c_str(), &st), 0);
        return st.st_ino;
    };
    // The reader takes a line feed alone as a line end; the file has CR LF.
    std::string lineFeedLate = canonical;
    // The search starts at byte 65,546, so the first 65,536 bytes stay equal and the difference
    // comes only later. Erasing one byte removes the CR and leaves the LF.
    lineFeedLate.erase(lineFeedLate.find("\r\n", (1u << 16) + 10), 1);
    struct Case {
        const char* what;
        std::string content;
        bool writtenAgain;
    };
    // Apart from the first, each case differs at one place only: in the middle, by additional
    // bytes at the end, or by a missing last byte. A comparison that stopped at the shorter length
    // would miss the last three.
    const Case cases[] = {
        {"the same bytes", canonical, false},
        {"a line feed alone after the first read", lineFeedLate, true},
        {"bytes after the last line", canonical + "junk", true},
        {"an empty line after the last", canonical + "\n", true},
        {"the last byte cut off", canonical.substr(0, canonical.size() - 1), true},
    };
    for (const Case& c : cases) {
        dir.write("Tablecrate.matches", c.content);
        // Taken after the test's own write, so that only a replacement by the cache can change the
        // number.
        const auto before = inode();
        {
            TMatches cache(dir.path(), Family::VisualPinball);
            cache.write();
        }
        EXPECT_EQ(inode() != before, c.writtenAgain) << c.what;
        if (c.writtenAgain) {
            const std::string written = dir.read("Tablecrate.matches");
            TMatches reread(dir.path(), Family::VisualPinball);
            // Compared with its own rereading and not with the canonical text, because the bytes
            // added after the last line may have been taken in as content.
            EXPECT_EQ(written, reread.content()) << c.what;  // sound as written
        }
    }
}

TEST(Matches, LookupNeedsTheSameDirectoryNameAndTime) {
    test::TempDir dir;
    std::string path = dir.write("tables/Big Game.vpt", "x");
    setModificationTime(path, 1600000000);
    const std::string tables = dir / "tables/";
    TMatches cache(dir.path(), Family::VisualPinball);
    cache.ensureDirectory(tables);
    // Two matches for one file at the same time: their search names differ, so the second is added
    // and does not refresh the first.
    cache.recordMatch(tables, "Big Game.vpt", "$00000001", fileDateTimeText(path), "1.0", "Big Game");
    cache.recordMatch(tables, "Big Game.vpt", "$00000002", fileDateTimeText(path), "2.0", "Big Game");

    const CachedMatch* hit = cache.lookupMatch(tables, "Big Game.vpt");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->searchname, "$00000001");  // the first match of the file name
    // Names and directories are compared by exact case, even where a file system would not tell
    // them apart.
    EXPECT_EQ(cache.lookupMatch(tables, "big game.vpt"), nullptr);
    EXPECT_EQ(cache.lookupMatch(dir / "TABLES/", "Big Game.vpt"), nullptr);
    EXPECT_EQ(cache.lookupMatch(tables, "Big Game.vpt", ""), nullptr);  // no time: no answer

    // One second is the smallest step the time text can show, and it is enough to make the
    // remembered match stale.
    setModificationTime(path, 1600000001);  // touched
    EXPECT_EQ(cache.lookupMatch(tables, "Big Game.vpt"), nullptr);
    fs::remove(path);
    // Without a time argument the lookup goes by the file on disk. A removed file has an empty
    // time text, which finds nothing, just like the empty time passed above.
    EXPECT_EQ(cache.lookupMatch(tables, "Big Game.vpt"), nullptr);
}

TEST(Matches, RecordRefreshesTheSameMatchAndAppendsAnother) {
    // This directory does not exist, so no file is read; the test works in memory and does not
    // call write.
    TMatches cache("/nonexistent-program-dir/", Family::VisualPinball);
    cache.recordMatch("/t/", "a.vpt", "S", "T1", "V", "N");  // directory not entered: nothing
    EXPECT_TRUE(cache.directories().empty());
    cache.ensureDirectory("/t/");
    cache.recordMatch("/t/", "a.vpt", "S", "T1", "V", "N");
    // Only the time differs from the match before, so that match takes T2 and no second one
    // appears. With version V2 in the next call it is another match and goes to the end of the
    // directory's list.
    cache.recordMatch("/t/", "a.vpt", "S", "T2", "V", "N");   // refreshed
    cache.recordMatch("/t/", "a.vpt", "S", "T3", "V2", "N");  // another version: appended
    cache.recordMatch("/t/", "b.vpt", "S", "T4", "V", "N");
    EXPECT_EQ(describe(cache), "[/t/]{a.vpt|N|V|T2|S}{a.vpt|N|V2|T3|S}{b.vpt|N|V|T4|S}");
    EXPECT_EQ(cache.lookupMatch("/t/", "a.vpt", "T2")->version, "V");

    // Both matches of a.vpt have the search name S, and only the first goes. The others move up
    // one place, so b.vpt is now at index 1, and the lookups below show that the index followed.
    cache.removeMatch("/t/", "a.vpt", "S");  // the first of that file and search name
    EXPECT_EQ(describe(cache), "[/t/]{a.vpt|N|V2|T3|S}{b.vpt|N|V|T4|S}");
    EXPECT_EQ(cache.lookupMatch("/t/", "a.vpt", "T3")->version, "V2");
    EXPECT_EQ(cache.lookupMatch("/t/", "b.vpt", "T4")->name, "N");
    cache.removeMatch("/t/", "b.vpt", "other");  // none: nothing happens
    cache.removeMatch("/x/", "b.vpt", "S");
    EXPECT_EQ(cache.matchCount(), 2u);

    // Clearing drops the directories too, so matches could be recorded again only after another
    // ensureDirectory.
    cache.clearMatches();
    EXPECT_TRUE(cache.directories().empty());
    EXPECT_EQ(cache.lookupMatch("/t/", "a.vpt", "T3"), nullptr);
}

// A backslash separates the fields and a line feed ends a line, so a name with either would be
// read back as something else. Such directories and matches are turned away when they are entered,
// not when the file is written.
TEST(Matches, NamesTheFileCannotCarryAreNotRemembered) {
    TMatches cache("/nonexistent-program-dir/", Family::VisualPinball);
    cache.ensureDirectory("/t/");
    cache.ensureDirectory("/line\nbreak/");
    cache.recordMatch("/t/", "back\\slash.vpt", "S", "T", "", "back\\slash");
    cache.recordMatch("/t/", "new\nline.vpt", "S", "T", "", "new\nline");
    cache.recordMatch("/line\nbreak/", "a.vpt", "S", "T", "", "a");
    // Only "/t/" remains, without matches. The match in "/line\nbreak/" is lost along with its
    // directory.
    EXPECT_EQ(cache.content(), "302\r\n/t/\r\n\\\\\\\r\n");
}

TEST(Matches, DamagedFilesAreReadAsFarAsTheyGo) {
    struct Case {
        const char* what;
        std::string content;
        std::string expected;
    };
    // A match line counts only once something follows it: with "b.vpt\\B\\1\\T\\S" as the last
    // line, b.vpt is dropped though it is whole, while even a partial end line saves a.vpt before
    // it. A directory line at the end is kept. Missing fields read as empty, surplus ones do not
    // show, and the first line is not held to be "302". The junk case gives its length, 23,
    // because the text contains zero bytes that would otherwise end it early.
    const Case cases[] = {
        {"empty file", "", ""},
        {"only the version line", "302\r\n", ""},
        {"lone LF line ends", "302\n/t/\na.vpt\\A\\1\\T\\S\n\\\\\\\n", "[/t/]{a.vpt|A|1|T|S}"},
        {"directory without matches", "302\r\n/t/\r\n\\\\\\\r\n/u/\r\n\\\\\\\r\n", "[/t/][/u/]"},
        {"cut in the middle of a match line", "302\r\n/t/\r\na.vpt\\A\\1\\T\\S\r\nb.vpt\\B\\",
         "[/t/]{a.vpt|A|1|T|S}"},
        {"cut after a whole match line", "302\r\n/t/\r\na.vpt\\A\\1\\T\\S\r\nb.vpt\\B\\1\\T\\S\r\n",
         "[/t/]{a.vpt|A|1|T|S}"},
        {"cut in the end line", "302\r\n/t/\r\na.vpt\\A\\1\\T\\S\r\n\\\\", "[/t/]{a.vpt|A|1|T|S}"},
        {"cut after a directory line", "302\r\n/t/\r\na.vpt\\A\\1\\T\\S\r\n\\\\\\\r\n/u/\r\n",
         "[/t/]{a.vpt|A|1|T|S}[/u/]"},
        {"short lines", "302\r\n/t/\r\na.vpt\\A\r\nb.vpt\r\n\r\nc.vpt\\C\\1\\T\\S\\extra\\more\r\n\\\\\\\r\n",
         "[/t/]{a.vpt|A|||}{b.vpt||||}{||||}{c.vpt|C|1|T|S}"},
        {"CR without LF at the end", "302\r\n/t/\r\na.vpt\\A\\1\\T\\S\r\n\\\\\\\r", "[/t/]{a.vpt|A|1|T|S}"},
        {"binary junk", std::string("\x00\xff\x01\r\n/t/\r\n\xff\xfe\\x\0y\r\n\\\\\\\r\n", 23),
         std::string("[/t/]{\xff\xfe|x") + '\0' + "y|||}"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("Tablecrate.matches", c.content);
        TMatches cache(dir.path(), Family::VisualPinball);
        EXPECT_EQ(describe(cache), c.expected) << c.what;
        // What was read is written back whole: a damaged file is mended, never made worse.
        cache.write();
        // A second instance must read the same matches from the rewritten file as the first did
        // from the damaged one.
        TMatches again(dir.path(), Family::VisualPinball);
        EXPECT_EQ(describe(again), c.expected) << c.what;
    }
}

TEST(Matches, AFailedWriteIsThrownNamingTheFileAndNeverSaidByTheEnd) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    // While this scope lives, prompts go to the scripted ones, so a message box would be recorded
    // and found at the end of the test.
    PromptsScope scope(prompts);
    {
        // The directory is missing and is not created by write, so the write has to fail.
        TMatches cache(dir / "no-such-dir/", Family::FuturePinball);
        cache.ensureDirectory("/t/");
        try {
            cache.write();
            FAIL() << "no error";
        } catch (const FileError& failure) {
            // The message must name the file, since that is all the user can go by.
            EXPECT_NE(std::string(failure.what()).find("Tablecrate.FPmatches"), std::string::npos)
                << failure.what();
        }
        // Not tried again until something changes.
        EXPECT_FALSE(cache.hasUnwrittenChanges());
        cache.ensureDirectory("/u/");
        EXPECT_TRUE(cache.hasUnwrittenChanges());
    }
    // The end of an unwritten cache shows no error box.
    EXPECT_TRUE(prompts.messages().empty());
}

namespace {

// The chains of a directory as reindex() builds them from scratch.
std::string chainsOf(const CachedDirectory& directory) {
    std::string text;
    // Copied into a map sorted by name, so that the text depends on the chains alone and not on
    // the order in which byFile happens to hold them.
    for (const auto& [file, ends] : std::map<std::string, CachedDirectory::FileChain>(
             directory.byFile.begin(), directory.byFile.end())) {
        text += file + ":";
        for (std::size_t i = ends.first; i != CachedDirectory::npos; i = directory.nextSameFile[i]) {
            text += std::to_string(i) + ",";
            // The forward walk must finish at the stored last index, and each step forward must be
            // matched by the link back. An append or erase that mended only one direction shows up
            // here.
            if (directory.nextSameFile[i] == CachedDirectory::npos)
                EXPECT_EQ(i, ends.last) << file;
            else
                EXPECT_EQ(directory.previousSameFile[directory.nextSameFile[i]], i) << file;
        }
        text += ";";
    }
    return text;
}

}  // namespace

TEST(MatchIndex, RemovingAMatchKeepsTheIndexAsAFullRebuildMakesIt) {
    // A fixed seed gives the same sequence on each run, so a failing step can be reached again.
    std::mt19937 random(7);
    CachedDirectory directory;
    for (int step = 0; step < 2000; ++step) {
        // An empty directory always gets a match, which also keeps the modulo in the other branch
        // from dividing by zero. Otherwise about two steps in three append, so the directory grows
        // while matches are erased all through it.
        if (directory.matches.empty() || random() % 3) {
            // Only twelve names are in use, so chains get long and an erase hits their start,
            // middle and end.
            directory.append(CachedMatch{"f" + std::to_string(random() % 12), "t", "n", "", "s", false});
        } else {
            directory.erase(random() % directory.matches.size());
        }
        // Only the matches are copied; reindex builds the chains anew, independent of what append
        // and erase kept up.
        CachedDirectory rebuilt;
        rebuilt.matches = directory.matches;
        rebuilt.reindex();
        ASSERT_EQ(chainsOf(directory), chainsOf(rebuilt)) << "step " << step;
    }
}

// Asked in the order the matches were added, in a random order and after removals that
// shift the matches, the lookup that tries the next match first gives the first match of
// the file as the index does.
TEST(MatchIndex, LookupInTurnGivesTheFirstMatchOfTheFile) {
    std::mt19937 random(9);
    CachedDirectory directory;
    for (int step = 0; step < 600; ++step) {
        if (directory.matches.empty() || random() % 4) {
            // Names run from f0 to f39, while the random questions below go up to f44, so f40 to
            // f44 are asked for but never present.
            directory.append(CachedMatch{"f" + std::to_string(random() % 40), "t", "n", "", "s", false});
        } else {
            directory.erase(random() % directory.matches.size());
        }
        std::vector<std::string> asked;
        // Even steps ask in stored order, where trying the next match first should succeed often.
        // A name that occurs twice is asked twice, and the second time the answer must still be
        // its first match, not the one next in turn.
        if (step % 2 == 0) {
            for (const CachedMatch& match : directory.matches) asked.push_back(match.filename);
        } else {
            for (int i = 0; i < 30; ++i) asked.push_back("f" + std::to_string(random() % 45));
        }
        // The same directory lives through all steps, so whatever position the lookup in turn
        // keeps may be out of date after an erase and must not change the answer.
        for (const std::string& name : asked)
            ASSERT_EQ(directory.firstMatchInTurn(name), directory.firstMatch(name))
                << name << " step " << step;
    }
}

TEST(MatchCache, NothingToTakeOverIsASixthFieldThatFiveFieldReadersPassOver) {
    test::TempDir dir;
    std::string tables = dir / "tables/";
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        cache.ensureDirectory(tables);
        cache.recordMatch(tables, "a.vpt", "$0000000A", "2020-01-01 10:00:00", "", "a");
        cache.recordMatch(tables, "b.vpt", "$0000000B", "2020-01-01 10:00:00", "", "b");
        // The time has to equal that of the recorded match. The next call gives another one for
        // b.vpt, so that match stays unmarked.
        cache.markNothingToTakeOver(tables, "a.vpt", "2020-01-01 10:00:00");
        cache.markNothingToTakeOver(tables, "b.vpt", "2021-06-01 10:00:00");  // another date: not marked
        cache.write();
    }
    std::string content = dir.read("Tablecrate.matches");
    // The mark is a "-" after the search name. A match without it ends after five fields, exactly
    // as in a file without marks.
    EXPECT_EQ(content, "302\r\n" + tables + "\r\na.vpt\\a\\\\2020-01-01 10:00:00\\$0000000A\\-\r\n" +
                           "b.vpt\\b\\\\2020-01-01 10:00:00\\$0000000B\r\n\\\\\\\r\n");
    // Fields are counted from 1, so the fifth is the search name, and the mark after it does not
    // disturb it.
    EXPECT_EQ(getField("a.vpt\\a\\\\2020-01-01 10:00:00\\$0000000A\\-", 5, '\\'), "$0000000A");

    TMatches again(dir.path(), Family::VisualPinball);
    const CachedMatch* a = again.lookupMatch(tables, "a.vpt", "2020-01-01 10:00:00");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->nothingToTakeOver);
    EXPECT_EQ(a->searchname, "$0000000A");
    // Recorded again at the same date it keeps the mark; at a new date the file is read again.
    again.recordMatch(tables, "a.vpt", "$0000000A", "2020-01-01 10:00:00", "", "a");
    EXPECT_TRUE(again.lookupMatch(tables, "a.vpt", "2020-01-01 10:00:00")->nothingToTakeOver);
    again.recordMatch(tables, "a.vpt", "$0000000A", "2022-02-02 10:00:00", "", "a");
    // The mark belongs to the contents at one date. With a new time the match is refreshed and
    // loses it, so that the changed file is looked at again.
    EXPECT_FALSE(again.lookupMatch(tables, "a.vpt", "2022-02-02 10:00:00")->nothingToTakeOver);
}

TEST(MatchCache, APendingChecksumIsASeventhFieldThatEarlierReadersPassOver) {
    test::TempDir dir;
    std::string tables = dir / "tables/";
    const std::string when = "2020-01-01 10:00:00";
    {
        TMatches cache(dir.path(), Family::VisualPinball);
        cache.ensureDirectory(tables);
        // The last argument marks the checksum as still pending; left out, as for c.vpx below, the
        // match counts as complete.
        cache.recordMatch(tables, "a.vpx", "A (Bally 1990)", when, "1.0", "A", true);
        cache.recordMatch(tables, "b.vpx", "b", when, "", "b", true);
        cache.markNothingToTakeOver(tables, "b.vpx", when);
        cache.recordMatch(tables, "c.vpx", "$0000000C", when, "", "c");
        cache.write();
    }
    const std::string content = dir.read("Tablecrate.matches");
    // The "?" must stay in seventh place, so a match without the sixth mark gets an empty field
    // there: a.vpx ends in two backslashes and "?", b.vpx in "\\-\\?". With neither mark, c.vpx
    // ends after its search name.
    EXPECT_EQ(content, "302\r\n" + tables + "\r\na.vpx\\A\\1.0\\" + when + "\\A (Bally 1990)\\\\?\r\n" +
                           "b.vpx\\b\\\\" + when + "\\b\\-\\?\r\n" + "c.vpx\\c\\\\" + when +
                           "\\$0000000C\r\n\\\\\\\r\n");
    // A reader of five or six fields sees the same search name and mark as before.
    EXPECT_EQ(getField("a.vpx\\A\\1.0\\" + when + "\\A (Bally 1990)\\\\?", 5, '\\'), "A (Bally 1990)");
    EXPECT_EQ(getField("b.vpx\\b\\\\" + when + "\\b\\-\\?", 6, '\\'), "-");

    TMatches again(dir.path(), Family::VisualPinball);
    struct Case {
        const char* file;
        bool pending;
        bool nothingToTakeOver;
    } cases[] = {{"a.vpx", true, false}, {"b.vpx", true, true}, {"c.vpx", false, false}};
    for (const Case& c : cases) {
        // Both marks are read back independently of each other: b.vpx has the two together, a.vpx
        // only the pending one.
        const CachedMatch* match = again.lookupMatch(tables, c.file, when);
        ASSERT_NE(match, nullptr) << c.file;
        EXPECT_EQ(match->checksumPending, c.pending) << c.file;
        EXPECT_EQ(match->nothingToTakeOver, c.nothingToTakeOver) << c.file;
    }
    // The CRC computed: the file's matches become the one complete match.
    again.recordMatch(tables, "a.vpx", "Other", when, "", "Other");
    // The line before added a second match for a.vpx, which makes four in all. Both are replaced
    // by this one, whose pending mark is off, and so three remain.
    again.replaceMatches(tables, "a.vpx", "$0000000A", when, "2.0", "B");
    const CachedMatch* a = again.lookupMatch(tables, "a.vpx", when);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->searchname, "$0000000A");
    EXPECT_EQ(a->name, "B");
    EXPECT_FALSE(a->checksumPending);
    EXPECT_EQ(again.matchCount(), 3u);
    // Recording the same match without the mark completes it too.
    again.recordMatch(tables, "b.vpx", "b", when, "", "b");
    // File name, search name, version, name and time are all the same as in the stored match; only
    // the pending mark is missing, and that alone clears it.
    EXPECT_FALSE(again.lookupMatch(tables, "b.vpx", when)->checksumPending);
}
