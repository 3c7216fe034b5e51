/*
 * Runs the matching pass against real files in a temporary directory and checks which database
 * entry, code and side effects come out for them. A test puts table files and database lines into
 * a PassCollection, and match() then writes the databases, loads them and runs matchTables. The
 * codes in the result tell how a file was answered: 0 by the cache, 1 by CRC, 2 by search name, 3
 * by a bare entry made from the file name. The caches stay in the state from one match() to the
 * next. restart() has to come between two passes when a test wants them to go through their files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/favourites.h"
#include "core/tabledb.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "support/matchcacheend.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// One fixed default time for the files, so that rewriting a file with table() leaves its time as
// it was. The cache tests need this to change content without the change showing in the time.
constexpr std::time_t kTime = 1600000000;

// Counts the progress calls of a pass. A total of -1 means startProgress was not reached, which a
// total of 0 files could not tell apart.
struct RecordingProgress : ProgressSink {
    int total = -1;
    int steps = 0;
    int starts = 0;
    int closes = 0;
    // Runs inside startProgress, when the files are counted but not yet handled. Tests use it to
    // change the directory at exactly that moment.
    std::function<void()> onStart;
    void startProgress(int t, const std::string&) override {
        total = t;
        ++starts;
        if (onStart) onStart();
    }
    void stepProgress() override { ++steps; }
    void closeProgress() override { ++closes; }
};

// Stands in for the extraction and notes what the pass asks for. Returning true tells the pass
// that the database has changed; without an action the answer is false and nothing changes.
struct RecordingExtractor : TableInfoExtractor {
    std::vector<std::string> calls;  // file name + ":" + code
    std::function<bool(TableNode*, int)> action;
    bool extract(MatchCaches&, const MatchSettings&, TableNode* entry, int code) override {
        // Noted before the action runs, so a call whose action throws is still in the list.
        calls.push_back(fs::path(entry->info.filepath).filename().string() + ":" + std::to_string(code));
        return action ? action(entry, code) : false;
    }
};

// A program directory with its database files and a table directory "tables/".
struct PassCollection {
    // Declared before the state, so it is destroyed after it: the directory is still there while
    // the state and its caches go away.
    test::TempDir dir;
    AppState state;
    // Lines of the two databases without line ends. match() writes both files anew from them, so a
    // line added between two passes counts from the next pass on.
    std::vector<std::string> vpLines;
    std::vector<std::string> fpLines;

    PassCollection() {
        state.programDir = dir.path();
        state.config.tableDirs = {tables()};
    }

    // Ends in a slash. found() cuts exactly this many characters from a path, so what remains
    // starts without one.
    std::string tables() const { return dir / "tables/"; }

    // name\version\searchname\authors\year\company\type\pictures\rulesname\latest
    static std::string line(const std::string& name, const std::string& version,
                            const std::string& searchname, const std::string& pictures = "?",
                            const std::string& rules = "?") {
        // The fields not given as parameters are fixed. The type is always "Original", which a
        // saved rating must name as well to reach the table.
        return name + "\\" + version + "\\" + searchname + "\\Author\\1990\\Maker\\Original\\" + pictures +
               "\\" + rules + "\\y";
    }

    // The time is set after writing, because writing would leave the current time on the file.
    // Calling it again for the same name replaces the content and puts the time back to the given
    // one.
    std::string table(const std::string& relative, const std::string& content, std::time_t when = kTime) {
        std::string path = dir.write("tables/" + relative, content);
        setTime(path, when);
        return path;
    }

    static void setTime(const std::string& path, std::time_t when) {
        // Access and modification time alike, with no fraction of a second.
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    // One whole pass as the program would run it. The order matters: the database files must be on
    // disk before loadDatabases reads them, and the caches must exist before matchTables asks
    // them.
    MatchResult match(ProgressSink* progress = nullptr, TableInfoExtractor* extractor = nullptr) {
        std::string vp, fp;
        for (const auto& l : vpLines) vp += l + "\r\n";
        for (const auto& l : fpLines) fp += l + "\r\n";
        dir.write("Tablecrate.dat", vp);
        dir.write("Tablecrate.FPdat", fp);
        // Created only when absent, so a second match() without restart() goes on with the caches
        // in memory. After restart() new ones are built from the files.
        if (!state.vpMatches)
            state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        if (!state.fpMatches)
            state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        loadDatabases(state.collection, state.collectionSettings());
        NoProgress none;
        // Takes the place of a missing extractor and answers false, so the pass finds an extractor
        // in either case.
        RecordingExtractor quiet;
        return matchTables(state.collection, state.collection, state.matchSettings(),
                           progress ? *progress : none, extractor ? extractor : &quiet);
    }

    // Program end and start: the caches written and read again.
    void restart() { test::writeAndCloseMatchCaches(state.collection); }

    // "name|version|searchname|path below tables/" per found table.
    std::vector<std::string> found(const TableList& list) const {
        // Expects all paths to lie below tables/, since the same length is cut from each of them.
        std::vector<std::string> rows;
        for (const TableRecord& t : list)
            rows.push_back(t.name + "|" + t.version + "|" + t.searchname + "|" +
                           t.filepath.substr(tables().size()));
        return rows;
    }
};

// Keeps the order of the result, in which both families are mixed as the walk met them.
// Directories are dropped, so equally named files in two directories give equal rows.
std::vector<std::string> codes(const MatchResult& result) {
    std::vector<std::string> rows;
    for (const auto& [entry, code] : result.identified)
        rows.push_back(fs::path(entry->info.filepath).filename().string() + ":" + std::to_string(code));
    return rows;
}

using Rows = std::vector<std::string>;

}  // namespace

// Covers the three ways to an entry in one pass. "Big Game V1.2.vpt" holds both "Big" (3 letters)
// and "big game" (8), and the longer one wins. "crc.vpx" contains "123456789", whose CRC-32 is
// CBF43926. "Unknown Thing.VPX" fits nothing and gets a bare entry.
TEST(MatchPass, IdentifiesByCrcThenLongestSearchNameElseBareEntry) {
    PassCollection c;
    c.table("Big Game V1.2.vpt", "big game bytes");
    c.table("crc.vpx", "123456789");
    c.table("Unknown Thing.VPX", "nothing known");
    c.table("space.fpt", "fp bytes");
    c.table("TABLE.FPT", "upper-case extension");  // Future Pinball in any letter case
    c.table("notes.xpt", "no table file");
    c.vpLines = {PassCollection::line("Big", "1", "Big"), PassCollection::line("Big Game", "1.2", "big game"),
                 PassCollection::line("Check", "2.0", "$CBF43926"),
                 PassCollection::line("Table", "9", "table")};
    // "TABLE.FPT" would also fit the search name "table" of the Visual Pinball database, which is
    // longer than "TAB". It must get "TAB", since a file is looked up in the database of its own
    // family.
    c.fpLines = {PassCollection::line("Space", "1", "spa"), PassCollection::line("Table", "1", "TAB")};
    MatchResult result = c.match();

    EXPECT_EQ(c.found(c.state.vpTables),
              (Rows{"Big Game|1.2|big game|Big Game V1.2.vpt",
                    "Unknown Thing||Unknown Thing|Unknown Thing.VPX", "Check|2.0|$CBF43926|crc.vpx"}));
    // found lists are in the walk's byte order: "B" < "T" < "U" < "c"
    EXPECT_EQ(codes(result), (Rows{"Big Game V1.2.vpt:2", "TABLE.FPT:2", "Unknown Thing.VPX:3", "crc.vpx:1",
                                   "space.fpt:2"}));
    EXPECT_EQ(c.found(c.state.fpTables), (Rows{"Table|1|TAB|TABLE.FPT", "Space|1|spa|space.fpt"}));
    EXPECT_TRUE(result.unreadableFiles.empty());

    // The second record is the bare one. Its name and search name are the file name without the
    // extension, and its letter case is kept.
    const TableRecord& bare = c.state.vpTables.first()->next->info;
    EXPECT_EQ(bare.name, "Unknown Thing");
    EXPECT_EQ(bare.searchname, "Unknown Thing");
    EXPECT_EQ(bare.version, "");
    // The four fields hold "?" each, joined so that one comparison checks them all.
    EXPECT_EQ(bare.authors + bare.year + bare.company + bare.tabletype, "????");
    EXPECT_EQ(bare.rulesname + bare.rulesfile + bare.pictures[0], "");
    EXPECT_EQ(bare.rating, 255);
    EXPECT_EQ(bare.isFuturePinball(), 0);
    EXPECT_EQ(bare.filepath, c.tables() + "Unknown Thing.VPX");
    EXPECT_EQ(bare.filedate, fileDateText(bare.filepath));
    // A record found in the database keeps the fields of its entry, but takes path and date from
    // the file. The date text has 10 characters, so it carries no time of day.
    const TableRecord& copy = c.state.vpTables.first()->info;
    EXPECT_EQ(copy.authors, "Author");
    EXPECT_EQ(copy.filedate, fileDateText(copy.filepath));
    EXPECT_EQ(copy.filedate.size(), 10u);
}

// Runs each case in a collection of its own with a single file, so the winner can depend on
// nothing but the search names and their order in the database.
TEST(MatchPass, SearchNameRules) {
    struct Case {
        const char* what;
        std::vector<std::string> searchnames;  // database order
        const char* file;
        const char* expected;  // the winning search name, "" for none
    };
    // With equal length the database order decides: "Game" and "Bigg" both have 4 letters and both
    // occur in "Bigg Game.vpt", so the two orders give different winners. In "xabcdefx.vpt" the
    // names "abcd" and "bcdef" overlap, and the one with 5 letters wins although it starts later.
    // Letter case is ignored for a to z alone, so the byte C4 does not fit E4.
    const Case cases[] = {
        {"longest wins", {"Big", "Big Game"}, "Big Game V1.2.vpt", "Big Game"},
        {"a to z ignore case", {"big game"}, "BIG GAME.vpt", "big game"},
        {"equally long: first in list", {"Game", "Bigg"}, "Bigg Game.vpt", "Game"},
        {"equally long: first in list, other order", {"Bigg", "Game"}, "Bigg Game.vpt", "Bigg"},
        {"other letters keep their case", {"\xc4rger"}, "\xe4rger.vpt", ""},
        {"other letters equal", {"\xc4rger"}, "x\xc4rger.vpt", "\xc4rger"},
        {"the extension is part of the name", {".VPT"}, "abc.vpt", ".VPT"},
        {"overlapping names", {"abcd", "bcdef"}, "xabcdefx.vpt", "bcdef"},
        {"no name fits", {"zzz"}, "abc.vpt", ""},
        {"names beginning with $ are CRCs", {"$Dollar"}, "$Dollar.vpt", ""},
    };
    for (const Case& k : cases) {
        PassCollection c;
        c.table(k.file, "content");
        for (std::size_t i = 0; i < k.searchnames.size(); ++i)
            c.vpLines.push_back(PassCollection::line("T" + std::to_string(i), "1", k.searchnames[i]));
        c.vpLines.push_back(PassCollection::line("Empty", "1", ""));  // an empty search name fits nothing
        c.match();
        ASSERT_EQ(c.state.vpTables.size(), 1u) << k.what;
        const TableRecord& t = c.state.vpTables.first()->info;
        // A bare entry has the file name without extension as its search name, so "no winner" is
        // checked by that text rather than by an empty one.
        if (*k.expected)
            EXPECT_EQ(t.searchname, k.expected) << k.what;
        else
            EXPECT_EQ(t.searchname, fs::path(k.file).stem().string()) << k.what;  // bare entry
    }
}

// Three lines claim one CRC: two in the main database and one from the user. The correction
// replaces "First" where it stands, ahead of "Second", and so the file gets "Mine".
TEST(MatchPass, SameCrcTwiceTakesTheFirstEntry) {
    PassCollection c;
    c.table("t.vpt", "123456789");
    c.vpLines = {PassCollection::line("First", "1", "$CBF43926"),
                 PassCollection::line("Second", "1", "$CBF43926")};
    // match() does not write the user file, so it is put down here once before the pass loads the
    // databases.
    c.dir.write("Tablecrate.userdat", PassCollection::line("Mine", "9", "$CBF43926") + "\r\n" +
                                          PassCollection::line("UserOnly", "1", "$00000001") + "\r\n");
    c.match();
    // The user line corrects "First" in place (same search name); nothing else changes.
    EXPECT_EQ(c.found(c.state.vpTables), (Rows{"Mine|9|$CBF43926|t.vpt"}));
}

// Four passes over the same files. They show when the cached answer is used (same time), when the
// file is read again (other time), and what the cache holds afterwards.
TEST(MatchPass, UnchangedFilesAreAnsweredByTheCacheWithoutReadingThem) {
    PassCollection c;
    std::string crcFile = c.table("crc.vpt", "123456789");
    std::string named = c.table("Big Game.vpt", "whatever");
    std::string unknown = c.table("zz.vpt", "unknown bytes");
    c.vpLines = {PassCollection::line("Check", "2.0", "$CBF43926"),
                 PassCollection::line("Big Game", "1", "Big Game")};
    c.match();
    c.restart();

    // New content under the old time: a cache answer proves the file was not read.
    c.table("crc.vpt", "different content");
    c.table("zz.vpt", "other unknown bytes");
    MatchResult second = c.match();
    // "zz.vpt" is remembered too, but as unknown, so it keeps code 3 and does not turn into 0.
    EXPECT_EQ(codes(second), (Rows{"Big Game.vpt:0", "crc.vpt:0", "zz.vpt:3"}));
    EXPECT_EQ(c.found(c.state.vpTables),
              (Rows{"Big Game|1|Big Game|Big Game.vpt", "Check|2.0|$CBF43926|crc.vpt", "zz||zz|zz.vpt"}));
    EXPECT_EQ(c.state.vpTables.last()->info.searchname, "zz");

    // Touched: read again; the match's time is refreshed, no second line.
    PassCollection::setTime(crcFile, kTime + 60);
    // The CRC is taken from the file as it is now, with its second content, so this new entry is
    // the one that fits when the file is read again.
    c.vpLines.push_back(PassCollection::line("Changed", "3", fileCrcText(crcFile)));
    c.restart();
    MatchResult third = c.match();
    EXPECT_EQ(codes(third), (Rows{"Big Game.vpt:0", "crc.vpt:1", "zz.vpt:3"}));
    c.restart();
    // The cache now has two lines for "crc.vpt": the old "Check" line with the old time, and the
    // "Changed" line with the time 60 seconds later. A new identity gets a line of its own, and
    // the old line stays unaltered.
    std::string cache = c.dir.read("Tablecrate.matches");
    EXPECT_NE(cache.find("crc.vpt\\Changed\\3\\" + dateTimeText(kTime + 60) + "\\" + fileCrcText(crcFile)),
              std::string::npos)
        << cache;
    EXPECT_NE(cache.find("crc.vpt\\Check\\2.0\\" + dateTimeText(kTime) + "\\$CBF43926"), std::string::npos);
    // The first match of the file name is the old one: the file is read on every pass now.
    MatchResult fourth = c.match();
    // Index 1 is "crc.vpt", since "Big Game.vpt" sorts before it.
    EXPECT_EQ(codes(fourth)[1], "crc.vpt:1");
    (void)named;
    (void)unknown;
}

// Pins the cache format to the byte. After the first line, a directory takes one line, then one
// line per file, then a closing line of three backslashes. A file line is file name, name,
// version, time and search name; an unknown file has an empty version, hence the two backslashes
// in a row.
TEST(MatchPass, CacheFilesHoldEveryDirectoryPerFamily) {
    // With CRC entries in the databases an unknown file is remembered with its CRC; without
    // any, its CRC identifies nothing and is not computed: the file is remembered by name.
    for (bool crcEntries : {true, false}) {
        PassCollection c;
        c.table("a/one.vpt", "1");
        c.table("b/two.fpt", "2");
        if (crcEntries) {
            // The CRC fits neither file. Its mere presence makes the pass compute CRCs, which is
            // all this case needs.
            c.vpLines = {PassCollection::line("Other", "1", "$00000001")};
            c.fpLines = {PassCollection::line("Other", "1", "$00000001")};
        }
        c.state.config.tableDirs = {c.tables() + "a/", c.tables() + "b/"};
        c.match();
        c.restart();
        const std::string a = c.tables() + "a/", b = c.tables() + "b/";
        const std::string t = dateTimeText(kTime);
        // The Visual Pinball cache lists b/ as well, although it holds no table of that family:
        // the directory line is followed at once by its closing line. The other cache shows the
        // same for a/.
        EXPECT_EQ(c.dir.read("Tablecrate.matches"), "302\r\n" + a + "\r\none.vpt\\one\\\\" + t + "\\" +
                                                        (crcEntries ? crcText(0x83DCEFB7) : "one") +
                                                        "\r\n\\\\\\\r\n" + b + "\r\n\\\\\\\r\n");
        EXPECT_EQ(c.dir.read("Tablecrate.FPmatches"),
                  "302\r\n" + a + "\r\n\\\\\\\r\n" + b + "\r\ntwo.fpt\\two\\\\" + t + "\\" +
                      (crcEntries ? crcText(0x1AD5BE0D) : "two") + "\r\n\\\\\\\r\n");
    }
}

// The cache names the same directory twice. The line in the first block ends after the time, and
// the second block breaks off in the middle of a name without a closing line.
TEST(MatchPass, DamagedCacheDoesNotStopThePass) {
    PassCollection c;
    c.table("a.vpt", "123456789");
    c.vpLines = {PassCollection::line("Check", "1", "$CBF43926")};
    c.dir.write("Tablecrate.matches", "302\r\n" + c.tables() + "\r\na.vpt\\Check\\1\\" + dateTimeText(kTime) +
                                          "\r\n\\\\\\\r\n" + c.tables() + "\r\na.vpt\\Ch");
    MatchResult result = c.match();
    // The short line (no search name) is no answer: the file is identified by its CRC.
    EXPECT_EQ(codes(result), (Rows{"a.vpt:1"}));
    c.restart();
    TMatches again(c.dir.path(), Family::VisualPinball);
    // Both blocks survive reading and writing. The first one holds 2 matches: the short line that
    // was there and the one this pass added.
    EXPECT_EQ(again.directories().size(), 2u);
    EXPECT_EQ(again.directories()[0]->matches.size(), 2u);
}

// Earlier versions took "TABLE.FPT" for a Visual Pinball table and cached it so; the file
// is now a Future Pinball table, looked up afresh in its own family and cached there.
TEST(MatchPass, CacheOfAnEarlierFamilyIsNoAnswer) {
    PassCollection c;
    c.table("TABLE.FPT", "upper-case extension");
    c.vpLines = {PassCollection::line("Table", "9", "table")};
    c.fpLines = {PassCollection::line("Table", "1", "TAB")};
    // The stored line has the right time and an entry that exists in the Visual Pinball database.
    // It would be a valid answer if the family did not count.
    c.dir.write("Tablecrate.matches", "302\r\n" + c.tables() + "\r\nTABLE.FPT\\Table\\9\\" +
                                          dateTimeText(kTime) + "\\table\r\n\\\\\\\r\n");
    MatchResult first = c.match();
    EXPECT_EQ(codes(first), (Rows{"TABLE.FPT:2"}));
    EXPECT_EQ(c.found(c.state.fpTables), (Rows{"Table|1|TAB|TABLE.FPT"}));
    EXPECT_TRUE(c.state.vpTables.empty());
    c.restart();
    MatchResult second = c.match();
    // Code 0 now comes from the Future Pinball cache, where the first pass stored its result.
    EXPECT_EQ(codes(second), (Rows{"TABLE.FPT:0"}));
    EXPECT_EQ(c.found(c.state.fpTables), (Rows{"Table|1|TAB|TABLE.FPT"}));
}

// Works on the path texts alone; the directories need not exist. With recursion a directory below
// another selected one is dropped, because the walk reaches it anyway and its tables would be
// found twice. Without recursion nothing reaches it, so it stays.
TEST(MatchPass, DirectorySelection) {
    struct Case {
        const char* what;
        std::vector<std::string> configured;
        bool noRecursion;
        std::vector<std::string> taken;
    };
    // Paths are compared in a cleaned form but returned as typed: "/u/../t//" counts as the parent
    // of "/t/old/" and comes back unchanged. "/t" is no parent of "/tables/", since whole path
    // parts must agree. Of equal directories the first stays, whatever the spelling, and the
    // configured order is kept.
    const Case cases[] = {
        {"nested, recursive", {"/t/", "/t/old/"}, false, {"/t/"}},
        {"nested, recursive, other order", {"/t/old/", "/t/"}, false, {"/t/"}},
        {"nested, not recursive", {"/t/", "/t/old/"}, true, {"/t/", "/t/old/"}},
        {"identical twice", {"/t/", "/u/", "/t/"}, false, {"/t/", "/u/"}},
        {"identical, not recursive", {"/t/", "/t/"}, true, {"/t/", "/t/"}},
        {"letter case differs", {"/T/", "/t/"}, false, {"/T/", "/t/"}},
        {"text inside, not a parent", {"/a/b/", "/x/a/b/c/"}, false, {"/a/b/", "/x/a/b/c/"}},
        {"another tree with the same tail",
         {"/data/tables/", "/mnt/x/data/tables/"},
         false,
         {"/data/tables/", "/mnt/x/data/tables/"}},
        {"a name that begins like another", {"/t/", "/tables/", "/t/old/"}, false, {"/t/", "/tables/"}},
        {"parent typed without the closing slash", {"/t", "/t/old/", "/tables/"}, false, {"/t", "/tables/"}},
        {"the same directory written twice", {"/t/", "/u/", "/t"}, false, {"/t/", "/u/"}},
        {"dots and doubled slashes", {"/u/../t//", "/t/old/"}, false, {"/u/../t//"}},
        {"empty entries are no directories", {"", "/t/"}, false, {"/t/"}},
    };
    for (const Case& k : cases) EXPECT_EQ(selectDirectories(k.configured, k.noRecursion), k.taken) << k.what;
}

// Old/ is configured in its own right and also lies below tables/. With recursion it must not be
// walked twice; without recursion it is walked only because it is configured.
TEST(MatchPass, RecursionSwitchAndNestedConfiguredDirectories) {
    PassCollection c;
    c.table("top.vpt", "1");
    c.table("Old/old.vpt", "2");
    c.table("Old/deeper/deep.vpt", "3");
    c.table("sub.vpt/inside.vpt", "4");  // a directory named like a table file
    c.state.config.tableDirs = {c.tables(), c.tables() + "Old/"};

    RecordingProgress progress;
    c.match(&progress);
    // The files of a directory come before those of its subdirectories, so "top.vpt" stands ahead
    // of "Old/old.vpt" although "O" sorts before "t". The directory "sub.vpt" is entered and not
    // taken for a table, so the total is 4.
    EXPECT_EQ(c.found(c.state.vpTables),
              (Rows{"top||top|top.vpt", "old||old|Old/old.vpt", "deep||deep|Old/deeper/deep.vpt",
                    "inside||inside|sub.vpt/inside.vpt"}));
    EXPECT_EQ(progress.total, 4);
    EXPECT_EQ(progress.steps, 4);

    // "deep.vpt" and "inside.vpt" now lie one level too deep, which leaves one file from each of
    // the two configured directories.
    c.state.config.noRecursion = true;
    RecordingProgress flat;
    c.match(&flat);
    EXPECT_EQ(c.found(c.state.vpTables), (Rows{"top||top|top.vpt", "old||old|Old/old.vpt"}));
    EXPECT_EQ(flat.total, 2);
    EXPECT_EQ(flat.steps, 2);
    EXPECT_EQ(flat.closes, 1);
}

// A directory that is not there is no error: it is not reported among the unreadable files, and
// the next one is walked as usual.
TEST(MatchPass, MissingConfiguredDirectoryContributesNothing) {
    PassCollection c;
    c.table("a.vpt", "1");
    c.state.config.tableDirs = {c.dir / "gone/", c.tables()};
    MatchResult result = c.match();
    EXPECT_EQ(c.found(c.state.vpTables), (Rows{"a||a|a.vpt"}));
    EXPECT_TRUE(result.unreadableFiles.empty());
}

TEST(MatchPass, ConfiguredDirectoryWithoutClosingSlash) {
    PassCollection c;
    c.table("a.vpt", "1");
    std::string typed = c.tables();
    typed.pop_back();
    c.state.config.tableDirs = {typed};
    c.match();
    ASSERT_EQ(c.state.vpTables.size(), 1u);
    // The slash is supplied between directory and file name, so the path is the same as with the
    // closing slash typed.
    EXPECT_EQ(c.state.vpTables.first()->info.filepath, c.tables() + "a.vpt");
}

// A rules file goes to tables already found when it is met, and a later one replaces an earlier
// one. The order is: table directories as walked, then Rules/ or FPRules/, then the configured
// rules directory. For "One" that gives OneRules.txt, then OneRules.jpg, then b/onerules-b.rtf,
// which stays because no later directory has a fitting file.
TEST(MatchPass, RulesFilesLaterAssignmentsWin) {
    PassCollection c;
    c.table("a/Game One.vpt", "1");
    c.table("b/Game Two.vpt", "2");
    c.table("f/Game Three.fpt", "3");
    c.table("a/Game Four.vpt", "4");
    c.vpLines = {PassCollection::line("One", "1", "Game One", "?", "OneRules"),
                 PassCollection::line("Two", "1", "Game Two", "?", "tworules"),
                 PassCollection::line("Marker", "1", "Game Four", "?", "?")};
    c.fpLines = {PassCollection::line("Three", "1", "Game Three", "?", "three")};
    c.dir.write("tables/a/OneRules.txt", "");
    c.dir.write("tables/a/OneRules.jpg", "");    // within a directory .jpg beats .txt
    c.dir.write("tables/a/TwoRules.txt", "");    // Two is found later: not reached
    c.dir.write("tables/b/onerules-b.rtf", "");  // reaches One, found before
    c.dir.write("Rules/TwoRules.TXT", "");
    c.dir.write("Rules/three.txt", "");  // the Visual Pinball rules only reach VP tables
    c.dir.write("FPRules/three.rtf", "");
    c.dir.write("Rules/x?x.txt", "");  // "?" is no rules search name
    c.dir.write("extra/tworules.jpg", "");
    c.state.config.rulesDir = c.dir / "extra";
    c.match();

    std::map<std::string, std::string> rules;
    auto relative = [&](const std::string& path) {
        // The empty path of a table without rules file is passed on as it is: substr with a start
        // beyond the end throws.
        return path.empty() ? path : path.substr(c.dir.path().size());
    };
    for (const TableRecord& t : c.state.vpTables) rules[t.name] = relative(t.rulesfile);
    for (const TableRecord& t : c.state.fpTables) rules[t.name] = relative(t.rulesfile);
    EXPECT_EQ(rules["One"], "tables/b/onerules-b.rtf");
    EXPECT_EQ(rules["Two"], "extra/tworules.jpg");
    EXPECT_EQ(rules["Three"], "FPRules/three.rtf");
    EXPECT_EQ(rules["Marker"], "");
    EXPECT_EQ(rules.size(), 4u);
}

// The log is compared with what the extractor sees while a file is being handled, which shows when
// the lines reach the disk.
TEST(MatchPass, AdministratorLogNamesEveryFileBeforeItIsHandled) {
    PassCollection c;
    c.table("a.vpt", "1");
    c.table("sub/b.fpt", "2");
    c.vpLines = {PassCollection::line("A", "1", "a")};
    c.state.adminMode = true;
    RecordingExtractor extractor;
    std::string logSeen;
    extractor.action = [&](TableNode*, int) {
        // Overwritten at each call, so the text of the last call remains. It already names
        // "sub/b.fpt", the very file being handled then.
        logSeen = c.dir.read("Tablecrate.log");  // written through before the file is handled
        return false;
    };
    c.match(nullptr, &extractor);
    const std::string expected =
        "matching file: " + c.tables() + "a.vpt\r\nmatching file: " + c.tables() + "sub/b.fpt\r\n";
    EXPECT_EQ(c.dir.read("Tablecrate.log"), expected);
    EXPECT_EQ(logSeen, expected);

    c.restart();
    c.match();  // every pass rewrites it; cache answers are logged too
    // Equal to the text of one pass, so the second pass has replaced the log and not appended to
    // it.
    EXPECT_EQ(c.dir.read("Tablecrate.log"), expected);

    // Removed first, so that its absence after the next pass shows that none was written with
    // administrator mode off.
    fs::remove(c.dir / "Tablecrate.log");
    c.state.adminMode = false;
    c.match();
    EXPECT_FALSE(fs::exists(c.dir / "Tablecrate.log"));
}

// Both are stored under the table name and not under the file, so versions 1 and 2 of "Big Game"
// get them alike. The rating also names the type "Original", as the database lines do.
TEST(MatchPass, FavouritesAndRatingsAppliedAtTheEnd) {
    PassCollection c;
    c.table("v1.vpt", "1");
    c.table("v2.vpt", "2");
    c.vpLines = {PassCollection::line("Big Game", "1", "v1"), PassCollection::line("Big Game", "2", "v2")};
    addFavourite(c.dir.path(), "Big Game", Family::VisualPinball);
    saveRating(c.dir.path(), "Big Game", "Original", 7, Family::VisualPinball);
    c.match();
    for (const TableRecord& t : c.state.vpTables) {
        EXPECT_EQ(t.favourite, 1);
        EXPECT_EQ(t.rating, 7);
    }
}

// Three of five files fail in different ways: one is gone, one has become a directory, and one
// opens but cannot be read. The favourite is set on "d", the last file, to show that the work
// after the matching is still done.
TEST(MatchPass, UnreadableFilesAreSkippedAndTheRestIsFound) {
    PassCollection c;
    c.table("a.vpt", "1");
    c.table("b.vpt", "2");
    c.table("c.vpt", "3");
    c.table("d.vpt", "4");
    fs::create_symlink("/proc/self/mem", c.tables() + "broken.vpt");  // fails on read, even for root
    addFavourite(c.dir.path(), "d", Family::VisualPinball);
    // A CRC entry: every file is read for its CRC.
    c.vpLines = {PassCollection::line("Other", "1", "$00000001")};

    RecordingProgress progress;
    // Between the walk and the CRC: one file goes away, another becomes a directory.
    progress.onStart = [&] {
        fs::remove(c.tables() + "b.vpt");
        fs::remove(c.tables() + "c.vpt");
        fs::create_directory(c.tables() + "c.vpt");
    };
    MatchResult result = c.match(&progress);
    EXPECT_EQ(result.unreadableFiles,
              (Rows{c.tables() + "b.vpt", c.tables() + "broken.vpt", c.tables() + "c.vpt"}));
    EXPECT_EQ(c.found(c.state.vpTables), (Rows{"a||a|a.vpt", "d||d|d.vpt"}));
    EXPECT_EQ(c.state.vpTables.last()->info.favourite, 1);  // the pass went to its end
    EXPECT_EQ(progress.closes, 1);
    // Files that fail count as a step too; otherwise the progress would end at 2 of 5.
    EXPECT_EQ(progress.steps, 5);

    // Unreadable files are not remembered: the next pass tries them again.
    c.restart();
    EXPECT_EQ(c.dir.read("Tablecrate.matches").find("broken"), std::string::npos);

    ScriptedPrompts prompts;
    // The prompts are in place while this scope lives, so the report reaches the recorder and
    // waits for nobody.
    PromptsScope scope(prompts);
    reportUnreadableFiles({});
    EXPECT_TRUE(prompts.shown.empty());
    reportUnreadableFiles(result.unreadableFiles);
    ASSERT_EQ(prompts.shown.size(), 1u);  // one message for all of them
    EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
    // The message comes first, then one path per line, with no line end after the last.
    EXPECT_EQ(prompts.shown[0].text, std::string(msg::RSunreadableTables.english) + "\r\n" + c.tables() +
                                         "b.vpt\r\n" + c.tables() + "broken.vpt\r\n" + c.tables() + "c.vpt");
}

// Whatever was started must be closed again. This is checked once for a pass that overcomes an
// error and once for a pass that throws.
TEST(MatchPass, ProgressIsClosedWhenThePassFails) {
    PassCollection c;
    c.table("a.vpt", "1");
    // The favourites file exists but cannot be read: the pass goes on without it.
    fs::create_symlink("/proc/self/mem", c.dir / "Tablecrate.favourites");
    RecordingProgress progress;
    EXPECT_NO_THROW(c.match(&progress));
    EXPECT_EQ(progress.starts, 1);
    EXPECT_EQ(progress.closes, 1);

    // The log is written in administrator mode alone, so the directory in its place does harm only
    // with this switched on.
    c.state.adminMode = true;
    fs::remove(c.dir / "Tablecrate.favourites");
    fs::create_directory(c.dir / "Tablecrate.log");  // the log cannot be created
    EXPECT_THROW(c.match(&progress), FileError);
    // The counters run on from the first pass. Comparing them with each other holds whether the
    // pass failed before or after it started the progress.
    EXPECT_EQ(progress.closes, progress.starts);
}

// A table found by CRC with picture and rules is left alone, as "complete.vpt" shows. "noshot.vpt"
// has no picture, "named.vpt" lacks both, and the new ones have no entry. "fp.fpt" is asked for
// although its entry names picture and rules.
TEST(MatchPass, AutomaticExtractionIsAskedForNewAndIncompleteTables) {
    PassCollection c;
    c.table("complete.vpt", "123456789");
    c.table("noshot.vpt", "abc");
    c.table("named.vpt", "x");
    c.table("new.vpt", "y");
    c.table("fp.fpt", "z");
    c.table("throws.vpt", "t");
    c.vpLines = {PassCollection::line("Complete", "1", "$CBF43926", "shot.jpg", "rules"),
                 PassCollection::line("NoShot", "1", crcText(0x352441C2), "?", "rules"),
                 PassCollection::line("Named", "1", "named")};
    c.fpLines = {PassCollection::line("FP", "1", crcText(0x62D277AF), "shot.jpg", "rules")};
    RecordingExtractor extractor;
    extractor.action = [](TableNode* entry, int) -> bool {
        if (entry->info.filepath.find("throws") != std::string::npos)
            throw FileError("cannot read it");  // ignored: the pass goes on
        return false;
    };
    c.match(nullptr, &extractor);
    EXPECT_EQ(extractor.calls,
              (Rows{"fp.fpt:1", "named.vpt:2", "new.vpt:3", "noshot.vpt:1", "throws.vpt:3"}));
    // "throws.vpt" is among the 5, so a failed extraction does not cost the table its place in the
    // list.
    EXPECT_EQ(c.state.vpTables.size(), 5u);

    c.restart();
    extractor.calls.clear();
    c.match(nullptr, &extractor);
    // Cache answers are never extracted again; bare entries are, every pass.
    EXPECT_EQ(extractor.calls, (Rows{"new.vpt:3", "throws.vpt:3"}));
}

// The pass must look up later files in the database as it stands after an extraction. An index
// built once at the start would miss the new entry and leave "b second.vpt" bare.
TEST(MatchPass, DatabaseChangedByExtractionIsUsedForTheNextFiles) {
    PassCollection c;
    c.table("a first.vpt", "1");
    c.table("b second.vpt", "2");
    RecordingExtractor extractor;
    extractor.action = [&c](TableNode* entry, int) -> bool {
        // Only the first file adds an entry. For the others nothing changes, and false says so.
        if (entry->info.filepath.find("first") == std::string::npos) return false;
        auto* added = new TableNode;  // as the take-over stores a user entry
        added->info.name = "Learned";
        added->info.searchname = "second";
        c.state.vpDatabase.pushFront(added);
        return true;
    };
    c.match(nullptr, &extractor);
    // "a first.vpt" stays bare: the changed database is used from the next file on.
    EXPECT_EQ(c.found(c.state.vpTables),
              (Rows{"a first||a first|a first.vpt", "Learned||second|b second.vpt"}));
}

// Uses table files from the test data, each copied to two places, so that the same content must
// give the same answer in both directories.
TEST(MatchPass, RealTableFilesInATree) {
    PassCollection c;
    const fs::path real = fs::path(TABLECRATE_TESTDATA) / "real";
    for (const auto& entry : fs::directory_iterator(real)) {
        fs::create_directories(c.tables() + "real/copies");
        fs::copy_file(entry.path(), c.tables() + "real/" + entry.path().filename().string());
        fs::copy_file(entry.path(), c.tables() + "real/copies/" + entry.path().filename().string());
    }
    // "basetable" also occurs in "vp8_basetable16.vpt", yet that file is expected to become "Base
    // Table". The CRC goes before the search name.
    c.vpLines = {PassCollection::line("Base Table", "16", "$383009BE", "base.jpg", "base"),
                 PassCollection::line("Res Table", "9", "$073255D6", "?", "?"),
                 PassCollection::line("Basetable", "x", "basetable"),
                 PassCollection::line("Rubber", "3.2", "rubber")};
    MatchResult first = c.match();
    // ".vpt" and ".vpx" files are Visual Pinball tables alike.
    const Rows found = {"Rubber|3.2|rubber|real/jp_rubber_objects_3.2.vpx",
                        "strippedTable||strippedTable|real/strippedTable.vpx",
                        "Base Table|16|$383009BE|real/vp8_basetable16.vpt",
                        "Res Table|9|$073255D6|real/vp9_res_table.vpt",
                        "vpxjs_table-bumper||vpxjs_table-bumper|real/vpxjs_table-bumper.vpx"};
    Rows both = found;
    // The rows of the copies differ in the path alone. The 5 is the length of "real/", so
    // "real/strippedTable.vpx" becomes "real/copies/strippedTable.vpx".
    for (const std::string& row : found)
        both.push_back(std::string(row).insert(row.rfind("real/") + 5, "copies/"));
    EXPECT_EQ(c.found(c.state.vpTables), both);
    const Rows firstCodes = {"jp_rubber_objects_3.2.vpx:2", "strippedTable.vpx:3", "vp8_basetable16.vpt:1",
                             "vp9_res_table.vpt:1", "vpxjs_table-bumper.vpx:3"};
    // codes() leaves out the directories, so the copies repeat the same five rows in the same
    // order.
    Rows twice = firstCodes;
    twice.insert(twice.end(), firstCodes.begin(), firstCodes.end());
    EXPECT_EQ(codes(first), twice);
    c.restart();
    MatchResult second = c.match();
    // Known tables come from the cache; unknown ones too, but stay unknown (code 3).
    const Rows secondCodes = {"jp_rubber_objects_3.2.vpx:0", "strippedTable.vpx:3", "vp8_basetable16.vpt:0",
                              "vp9_res_table.vpt:0", "vpxjs_table-bumper.vpx:3"};
    twice = secondCodes;
    twice.insert(twice.end(), secondCodes.begin(), secondCodes.end());
    EXPECT_EQ(codes(second), twice);
    EXPECT_EQ(c.found(c.state.vpTables), both);
}
