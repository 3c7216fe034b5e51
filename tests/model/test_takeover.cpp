// The take-over of a table file's information into its entry, the files it writes, and
// the automatic extraction of the matching pass built on it. Table files are compound
// files written with libgsf.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "editing/edit.h"
#include "editing/extraction_impl.h"
#include "editing/takeover.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "model/compound_writer.h"
#include "support/matchcacheend.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"
#include "tablefiles/tableinfo.h"

namespace tc {
namespace {

using test::TempDir;

// Each character a file name cannot hold becomes one blank, and blanks are not merged: in "A/B:
// C?" with "2" the colon and the space after it stay two blanks, giving "A B  C 2".
TEST(TakeOver, BaseNameBlanksCharactersFileNamesCannotHold) {
    EXPECT_EQ(takeOverBaseName("Mars", "1.2"), "Mars1.2");
    EXPECT_EQ(takeOverBaseName("A/B: C?", "2"), "A B  C 2");
    // Six forbidden characters give six blanks, so the base name keeps its length and is not
    // treated as empty.
    EXPECT_EQ(takeOverBaseName("\"*<>|\\", ""), "      ");
    // Dots are left as they are, even when the name is nothing but dots.
    EXPECT_EQ(takeOverBaseName("..", ""), "..");
}

// An empty result means that no year was found. The year has to stand as four digits of its own:
// "200512" is too long a run, and "12. 2005" fails because of the two separators in a row, while
// "12.3.05 2005" has single ones throughout and gives 2005.
TEST(TakeOver, YearFromTheReleaseDate) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.03.2005", "2005"},
        {"2005-03-12", "2005"},
        {"March 12, 2005", ""},
        {"", ""},
        {"05/03/12", ""},
        {"1999", "1999"},
        {"12. 2005", ""},
        {"12.3.05 2005", "2005"},
        {"12\xC3\xA9"
         "2005",
         "2005"},  // one character of two UTF-8 bytes is one blank
        {"12\xE9"
         "2005",
         "2005"},  // the same in Windows-1252
        {"200512", ""},
    };
    for (const auto& [date, year] : cases) EXPECT_EQ(yearFromReleaseDate(date), year) << date;
}

// CR LF, a lone LF and a lone CR each count as one line end, so "a\r\nb" does not gain an empty
// line. The last line gets its CR LF if it lacks one, "one\r\n" is not given a second, and the
// empty line in "x\n\ny" is kept.
TEST(TakeOver, RulesLinesEndInCrLf) {
    EXPECT_EQ(rulesFileContent("a\r\nb\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(rulesFileContent("one\r\n"), "one\r\n");
    EXPECT_EQ(rulesFileContent("x\n\ny"), "x\r\n\r\ny\r\n");
}

// Calls the take-over directly, without a matching pass. Googletest builds a new fixture for every
// test, so each has its own directory, old entry and file information and may change them freely.
class TakeOverFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots"})
            std::filesystem::create_directory(dir / sub);
        // These values all differ from what the information below would give, so a test can tell a
        // field that was replaced from one that was left alone.
        entry.name = "old name";
        entry.version = "old";
        entry.authors = "old authors";
        entry.year = "1970";
        entry.company = "old company";
        entry.tabletype = "Original";
        // The first picture is the one the screenshot fills, and "?" marks it as unknown. The
        // second has a name so that a test can see the take-over leave it in place.
        entry.pictures = {"?", "f1.jpg", "", ""};
        entry.rulesname = "?";

        info.tableName = "Mars";
        info.tableVersion = "1.2";
        info.authorName = "Jo";
        info.releaseDate = "12.03.2005";
        info.tableRules = "Shoot the ramps.\nThen the spinner.";
        info.screenshotRead = true;
        info.screenshot = tctest::tinyJpeg();
        info.screenshotFormat = ImageFormat::Jpeg;
    }

    TempDir dir;
    TableRecord entry;
    TableInformation info;
};

TEST_F(TakeOverFiles, EverythingWritesRulesScreenshotAndFields) {
    // The list alternates names and values. Names match in any case, unknown ones such as OTHER
    // are passed over, and of the two company names the earlier wins, so "Bally" is ignored.
    info.customFields = {"CompanyName", "Williams", "OTHER", "x", "tabletype", "", "COMPANYNAME", "Bally"};
    ASSERT_EQ(takeOverInformation(dir.path(), info, takeOverEverything, entry), TakeOverStatus::Done);
    EXPECT_EQ(entry.name, "Mars");
    EXPECT_EQ(entry.version, "1.2");
    EXPECT_EQ(entry.authors, "Jo");
    EXPECT_EQ(entry.year, "2005");
    EXPECT_EQ(entry.company, "Williams");  // the first name that fits
    EXPECT_EQ(entry.tabletype, "");        // an empty text is taken too
    // The entry keeps the rules as a bare base name and, apart from it, as a full path; the
    // picture is kept as a file name with its extension but no directory.
    EXPECT_EQ(entry.rulesname, "Mars1.2");
    EXPECT_EQ(entry.rulesfile, dir / "Rules/Mars1.2.txt");
    EXPECT_EQ(entry.pictures[0], "Mars1.2.jpg");
    EXPECT_EQ(entry.pictures[1], "f1.jpg");
    EXPECT_EQ(dir.read("Rules/Mars1.2.txt"), "Shoot the ramps.\r\nThen the spinner.\r\n");
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());
}

// The release date from the fixture alone would give 2005. The custom year wins over it, and as no
// custom company name is given the old company stays.
TEST_F(TakeOverFiles, CompanyYearOverridesTheReleaseDate) {
    info.customFields = {"COMPANYYEAR", "1981"};
    takeOverInformation(dir.path(), info, takeOverEverything, entry);
    EXPECT_EQ(entry.year, "1981");
    EXPECT_EQ(entry.company, "old company");
}

// An empty version, author or unreadable date does not erase what the entry knows, unlike an empty
// custom field, which is taken. The base name is built from the file's information, not from the
// entry: the entry still says "old", yet the rules go to Mars.txt.
TEST_F(TakeOverFiles, EmptyTextsLeaveTheEntry) {
    info.tableVersion.clear();
    info.authorName.clear();
    info.releaseDate = "March 12, 2005";
    takeOverInformation(dir.path(), info, takeOverEverything, entry);
    EXPECT_EQ(entry.name, "Mars");
    EXPECT_EQ(entry.version, "old");
    EXPECT_EQ(entry.authors, "old authors");
    EXPECT_EQ(entry.year, "1970");
    EXPECT_TRUE(fileExists(dir / "Rules/Mars.txt"));
}

// In this mode the custom fields are left out as well as the plain texts. The files are still
// named after the table file's own name and version, so an entry called "old name" ends up
// pointing to Mars1.2.
TEST_F(TakeOverFiles, RulesAndScreenshotOnlyKeepTheTexts) {
    info.customFields = {"COMPANYNAME", "Williams", "TABLETYPE", "Historic"};
    ASSERT_EQ(takeOverInformation(dir.path(), info, takeOverRulesAndScreenshot, entry), TakeOverStatus::Done);
    EXPECT_EQ(entry.name, "old name");
    EXPECT_EQ(entry.version, "old");
    EXPECT_EQ(entry.authors, "old authors");
    EXPECT_EQ(entry.year, "1970");
    EXPECT_EQ(entry.company, "old company");
    EXPECT_EQ(entry.tabletype, "Original");
    EXPECT_EQ(entry.rulesname, "Mars1.2");
    EXPECT_EQ(entry.pictures[0], "Mars1.2.jpg");
    EXPECT_TRUE(fileExists(dir / "Rules/Mars1.2.txt"));
    EXPECT_TRUE(fileExists(dir / "Screenshots/Mars1.2.jpg"));
}

// The version alone is not enough to name the files. The check comes before anything is copied or
// written, so the entry and both directories stay as they were.
TEST_F(TakeOverFiles, NoTableNameChangesNothing) {
    info.tableName.clear();
    TableRecord before = entry;
    EXPECT_EQ(takeOverInformation(dir.path(), info, takeOverEverything, entry), TakeOverStatus::NoTableName);
    EXPECT_EQ(entry.name, before.name);
    EXPECT_EQ(entry.pictures, before.pictures);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Rules"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Screenshots"));
}

TEST_F(TakeOverFiles, FuturePinballGoesToItsOwnDirectories) {
    info.family = Family::FuturePinball;
    // Without a screenshot that was read, the picture field keeps its "?" even though the
    // information still holds picture bytes.
    info.screenshotRead = false;
    takeOverInformation(dir.path(), info, takeOverEverything, entry);
    EXPECT_EQ(entry.rulesfile, dir / "FPRules/Mars1.2.txt");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Rules"));
    EXPECT_EQ(entry.pictures[0], "?");
}

// With an unknown format the entry gets the picture's name all the same, so a named picture does
// not imply that the file exists. A PNG that cannot be converted is handled differently: the entry
// is not changed either.
TEST_F(TakeOverFiles, AScreenshotThatIsNoPictureIsNamedButNotWritten) {
    info.screenshot = "these bytes are no picture";
    info.screenshotFormat = ImageFormat::Unknown;
    takeOverInformation(dir.path(), info, takeOverEverything, entry);
    EXPECT_EQ(entry.pictures[0], "Mars1.2.jpg");
    EXPECT_FALSE(fileExists(dir / "Screenshots/Mars1.2.jpg"));
}

TEST_F(TakeOverFiles, WithoutAConverterAPngScreenshotIsLeftAlone) {
    // The plain converter of the command line passes JPEG data only.
    info.screenshot = tctest::tinyPng();
    info.screenshotFormat = ImageFormat::Png;
    takeOverInformation(dir.path(), info, takeOverEverything, entry, ImageConverter());
    EXPECT_EQ(entry.pictures[0], "?");
    EXPECT_FALSE(fileExists(dir / "Screenshots/Mars1.2.jpg"));
}

TEST_F(TakeOverFiles, TheConverterDecidesWhatIsWritten) {
    // The fixed answer differs from the picture passed in, so the file's content shows which of
    // the two was written. The format is still Jpeg from the fixture, which means that data marked
    // as JPEG goes through the converter too.
    struct Recoding : ImageConverter {
        JpegResult toJpeg(std::string_view) const override { return {JpegResult::Ok, "converted"}; }
    } recoding;
    info.screenshot = tctest::tinyPng();
    takeOverInformation(dir.path(), info, takeOverEverything, entry, recoding);
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), "converted");
}

// Both directories are empty here, which is what lets remove() delete them.
TEST_F(TakeOverFiles, MissingMediaDirectoriesAreCreated) {
    std::filesystem::remove(dir / "Rules");
    std::filesystem::remove(dir / "Screenshots");
    takeOverInformation(dir.path(), info, takeOverEverything, entry);
    EXPECT_TRUE(fileExists(dir / "Rules/Mars1.2.txt"));
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());
    EXPECT_EQ(entry.rulesfile, dir / "Rules/Mars1.2.txt");
}

// This fixes the order of the steps: texts, then rules, then screenshot. The exception comes at
// the rules, so the caller is left with an entry whose texts are new while its picture is still
// "?" and no screenshot was written.
TEST_F(TakeOverFiles, ARulesDirectoryThatCannotBeMadeEndsTheTakeOver) {
    std::filesystem::remove(dir / "Rules");
    // A plain file of that name keeps the directory from being created, whatever rights the test
    // runs with.
    dir.write("Rules", "a file where the directory belongs");
    EXPECT_THROW(takeOverInformation(dir.path(), info, takeOverEverything, entry), FileError);
    EXPECT_EQ(entry.name, "Mars");  // copied before the failure
    EXPECT_EQ(entry.pictures[0], "?");
    EXPECT_FALSE(fileExists(dir / "Screenshots/Mars1.2.jpg"));
}

// A program directory with media directories, an empty database and one table directory.
class Extraction : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots"})
            std::filesystem::create_directory(dir / sub);
        // With empty databases every table counts as unknown until a test writes a line of its
        // own, which it has to do before pass() loads them.
        dir.write(kVpDatabaseFile, "");
        dir.write(kFpDatabaseFile, "");
        // The program directory has to be set first, as both match caches are built from it.
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "Tables/"};
        state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
    }

    // Writes a table with every field the take-over uses and returns its path, from which tests
    // compute the CRC. "Mars" and "1.2" give the base name Mars1.2 that the expected files carry.
    // The Tables directory is made here, not in SetUp, so tests that write other files first
    // create it themselves.
    std::string writeVpTable(const std::string& name) {
        std::string path = dir / ("Tables/" + name);
        std::filesystem::create_directories(dir / "Tables");
        tctest::CompoundFile file = tctest::vpTable({{"TableName", "Mars"},
                                                     {"TableVersion", "1.2"},
                                                     {"AuthorName", "Jo"},
                                                     {"ReleaseDate", "2005-03-12"},
                                                     {"TableRules", "Ramps."},
                                                     {"TABLETYPE", "Historic"},
                                                     {"CompanyName", "Williams"}});
        file.stream("TableInfo/Screenshot", tctest::tinyJpeg());
        file.write(path);
        return path;
    }

    // Runs one pass over freshly loaded lists. Entries from an earlier pass are dropped, and the
    // user lines it wrote are read back, while the match caches in the state live on. Tests
    // therefore look up their records again after a second call.
    void pass() {
        freeLists(state.collection, state.collectionSettings());
        loadDatabases(state.collection, state.collectionSettings());
        NoProgress progress;
        matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    }

    TempDir dir;
    AppState state;
    TableFileExtractor extractor;
};

TEST_F(Extraction, AnUnknownTableTakesOverEverythingAsAUserEntry) {
    std::string path = writeVpTable("mars.vpt");
    // The CRC is the third field of the line expected in the user file, which is how a table
    // without a database entry is recognised later.
    std::string crc = fileCrcText(path);
    pass();
    ASSERT_EQ(state.vpTables.size(), 1u);
    const TableRecord& e = state.vpTables.first()->info;
    EXPECT_EQ(e.name, "Mars");
    EXPECT_EQ(e.version, "1.2");
    EXPECT_EQ(e.year, "2005");
    EXPECT_EQ(e.company, "Williams");
    EXPECT_EQ(e.tabletype, "Historic");
    EXPECT_EQ(e.pictures[0], "Mars1.2.jpg");
    EXPECT_EQ(dir.read(kVpUserFile),
              "Mars\\1.2\\" + crc + "\\Jo\\2005\\Williams\\Historic\\Mars1.2.jpg\\Mars1.2\\n\r\n");
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());
    EXPECT_EQ(dir.read("Rules/Mars1.2.txt"), "Ramps.\r\n");

    // The next pass finds it in the cache and as the user's own entry, reading nothing.
    std::filesystem::remove(dir / "Rules/Mars1.2.txt");
    pass();
    ASSERT_EQ(state.vpTables.size(), 1u);
    EXPECT_EQ(state.vpTables.first()->info.name, "Mars");
    // The file was deleted before the second pass, so a repeated take-over would show by writing
    // it again.
    EXPECT_FALSE(fileExists(dir / "Rules/Mars1.2.txt"));
}

TEST_F(Extraction, ATableKnownByCrcTakesOverRulesAndScreenshotOnly) {
    std::string path = writeVpTable("mars.vpt");
    std::string crc = fileCrcText(path);
    // The two "?" are the screenshot and the rules. They are what makes the pass look into a file
    // whose CRC is already known.
    dir.write(kVpDatabaseFile, "Red Planet\\2\\" + crc + "\\Ann\\1990\\Gottlieb\\Original\\?\\?\\y\r\n");
    pass();
    ASSERT_EQ(state.vpTables.size(), 1u);
    const TableRecord& e = state.vpTables.first()->info;
    EXPECT_EQ(e.name, "Red Planet");
    EXPECT_EQ(e.company, "Gottlieb");
    EXPECT_EQ(e.pictures[0], "Mars1.2.jpg");  // the base name comes from the file's information
    EXPECT_EQ(e.rulesname, "Mars1.2");
    // The user line repeats the whole database line with the two gaps filled, including its
    // closing "y"; a table unknown to the database gets "n" there.
    EXPECT_EQ(dir.read(kVpUserFile),
              "Red Planet\\2\\" + crc + "\\Ann\\1990\\Gottlieb\\Original\\Mars1.2.jpg\\Mars1.2\\y\r\n");
}

TEST_F(Extraction, ACrcEntryWithScreenshotAndRulesIsNotOpened) {
    std::string path = writeVpTable("mars.vpt");
    std::string crc = fileCrcText(path);
    // Neither rp.jpg nor a rules file for RP exists on disk. The names in the line are enough to
    // count as known, so there is nothing to take over and no user line to write.
    dir.write(kVpDatabaseFile,
              "Red Planet\\2\\" + crc + "\\Ann\\1990\\Gottlieb\\Original\\rp.jpg\\RP\\y\r\n");
    pass();
    EXPECT_FALSE(fileExists(dir / kVpUserFile));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Screenshots"));
}

// Suppression applies to the files, not to the texts: name and author still come from the table
// file. The picture stays empty rather than "?", because this entry is new and nothing ever filled
// the field.
TEST_F(Extraction, SuppressionKeepsRulesAndScreenshotOut) {
    state.config.suppressExtraction = true;
    writeVpTable("mars.vpt");
    pass();
    const TableRecord& e = state.vpTables.first()->info;
    EXPECT_EQ(e.name, "Mars");
    EXPECT_EQ(e.authors, "Jo");
    EXPECT_EQ(e.pictures[0], "");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Screenshots"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Rules"));
}

// Three files meet three outcomes: one that is no compound file, one without a table name, and one
// whose rules cannot be written. A direct take-over throws in the last case; the pass carries on
// and collects the path in its result.
TEST_F(Extraction, FilesWithoutInformationAreSkippedAndAFailedWriteIsReportedOnce) {
    std::filesystem::create_directories(dir / "Tables");
    dir.write("Tables/plain.vpt", "no compound file");
    tctest::vpTable({{"AuthorName", "nameless"}}).write(dir / "Tables/nameless.vpt");
    std::string crc = fileCrcText(writeVpTable("mars.vpt"));
    std::filesystem::remove(dir / "Rules");
    dir.write("Rules", "a file where the directory belongs");  // the rules file cannot be written
    // These are the steps of pass(), repeated here because the test needs the result that pass()
    // discards.
    freeLists(state.collection, state.collectionSettings());
    loadDatabases(state.collection, state.collectionSettings());
    NoProgress progress;
    MatchResult result =
        matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    EXPECT_EQ(result.unwrittenFiles, std::vector<std::string>{dir / "Rules/Mars1.2.txt"});
    EXPECT_EQ(state.vpTables.size(), 3u);
    for (const TableRecord& e : state.vpTables) {
        if (fileNameOf(e.filepath) == "mars.vpt")
            EXPECT_EQ(e.name, "Mars");
        else
            EXPECT_EQ(e.authors, "?") << e.name;  // bare entries, nothing taken over
    }
    // What could be written is kept: the user line and the screenshot.
    EXPECT_EQ(dir.read(kVpUserFile),
              "Mars\\1.2\\" + crc + "\\Jo\\2005\\Williams\\Historic\\Mars1.2.jpg\\Mars1.2\\n\r\n");
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());

    ScriptedPrompts prompts;
    // The scope has to be in place before the report, so that its message reaches the scripted
    // prompts.
    PromptsScope scope(prompts);
    reportPassFailures(result);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.shown[0].text,
              std::string(msg::RSunwrittenFiles.english) + "\r\n" + (dir / "Rules/Mars1.2.txt"));
}

TEST_F(Extraction, ANewInstallationGetsItsMediaDirectories) {
    for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots"})
        std::filesystem::remove(dir / sub);
    writeVpTable("mars.vpt");
    // As above, the pass is spelled out to get at its result; an empty list of unwritten files
    // shows that the missing directories were made and not reported.
    freeLists(state.collection, state.collectionSettings());
    loadDatabases(state.collection, state.collectionSettings());
    NoProgress progress;
    MatchResult result =
        matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    EXPECT_TRUE(result.unwrittenFiles.empty());
    EXPECT_EQ(dir.read("Rules/Mars1.2.txt"), "Ramps.\r\n");
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());
    EXPECT_TRUE(fileExists(dir / kVpUserFile));
    // The rules file written in the pass is found by the pass.
    EXPECT_EQ(state.vpTables.first()->info.rulesfile, dir / "Rules/Mars1.2.txt");
}

// The names of the files of a directory that anything opened while it watched.
class OpenedFiles {
public:
    // Watching starts here, so files have to be written and their CRCs computed before the object
    // is made, or those accesses would be counted too.
    explicit OpenedFiles(const std::string& directory) {
        // Non-blocking, so that names() ends once no events are left instead of waiting for the
        // next.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // If the descriptor could not be had, adding the watch to -1 fails as well, so this one
        // check covers both calls.
        EXPECT_GE(::inotify_add_watch(fd_, directory.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenedFiles() { ::close(fd_); }
    // Takes the waiting events out of the queue, so a second call would report just what happened
    // since the first. The set folds the several events of one file into one name.
    std::set<std::string> names() {
        std::set<std::string> opened;
        // The bytes are read in place as inotify_event records, which need that type's alignment.
        alignas(inotify_event) char buffer[8192];
        ssize_t size;
        while ((size = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + size;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                // Events of the watched directory itself carry no name, and those of
                // subdirectories are marked as such. Both are left out, so listing the directory
                // does not count as opening a file.
                if (event->len > 0 && !(event->mask & IN_ISDIR)) opened.insert(event->name);
                // Records vary in size: the length covers the name with its padding. A 16-byte
                // header with a length of 16 puts the next record 32 bytes on.
                at += sizeof(inotify_event) + event->len;
            }
        return opened;
    }

private:
    int fd_ = -1;
};

// The four files stand for four outcomes the cache must remember: no compound file, no table name,
// an unknown table taken over, and a table known by its CRC.
TEST_F(Extraction, ASecondStartOpensNoTableFile) {
    std::filesystem::create_directories(dir / "Tables");
    dir.write("Tables/plain.vpt", "no compound file");
    tctest::vpTable({{"AuthorName", "nameless"}}).write(dir / "Tables/nameless.vpt");
    writeVpTable("mars.vpt");
    std::string known = dir / "Tables/known.vpt";
    tctest::vpTable({{"TableName", "Known"}, {"TableRules", "Spin."}}).write(known);
    dir.write(kVpDatabaseFile,
              "Red Planet\\2\\" + fileCrcText(known) + "\\Ann\\1990\\G\\Original\\?\\?\\y\r\n");
    // Writing the caches comes first: the new objects can then know only what was stored on disk.
    // The lists are reloaded by pass() as well, so nothing found earlier survives in memory.
    auto restart = [&] {
        test::writeAndCloseMatchCaches(state.collection);  // as at the program's end
        state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        pass();
    };
    // Rows follow the order of the list, so comparing them checks the order of the tables too.
    auto found = [&] {
        std::vector<std::string> rows;
        for (const TableRecord& e : state.vpTables)
            rows.push_back(fileNameOf(e.filepath) + ":" + e.name + ":" + e.authors);
        return rows;
    };
    {
        // The inner block ends the watch before the next one starts, which keeps the passes apart.
        OpenedFiles opened(dir / "Tables");
        pass();
        EXPECT_EQ(opened.names(),
                  (std::set<std::string>{"known.vpt", "mars.vpt", "nameless.vpt", "plain.vpt"}));
    }
    std::vector<std::string> first = found();
    EXPECT_EQ(first, (std::vector<std::string>{"known.vpt:Red Planet:Ann", "mars.vpt:Mars:Jo",
                                               "nameless.vpt:nameless:?", "plain.vpt:plain:?"}));
    {
        OpenedFiles opened(dir / "Tables");
        restart();
        // This includes the two files that gave no information: that result is remembered too, and
        // they are not tried again.
        EXPECT_EQ(opened.names(), std::set<std::string>{});
        EXPECT_EQ(found(), first);
    }
    // A file with a new date is read again.
    struct timespec later[2] = {{1600000000, 0}, {1600000000, 0}};
    ::utimensat(AT_FDCWD, (dir / "Tables/nameless.vpt").c_str(), later, 0);
    {
        // The content is unchanged, so the date alone makes the file count as new. Its three
        // neighbours keep their dates and stay closed.
        OpenedFiles opened(dir / "Tables");
        restart();
        EXPECT_EQ(opened.names(), std::set<std::string>{"nameless.vpt"});
    }
    {
        // The restart first writes what the previous pass learned, the new date among it, so the
        // file is read once for its change and not at every start.
        OpenedFiles opened(dir / "Tables");
        restart();
        EXPECT_EQ(opened.names(), std::set<std::string>{});
    }
}

TEST_F(Extraction, AFuturePinballTableByNameFillsWhatTheDatabaseLeavesUnknown) {
    std::filesystem::create_directories(dir / "Tables");
    std::string data = tctest::fpChunk(kFpTagName, tctest::fpString("Space")) +
                       tctest::fpChunk(kFpTagVersion, tctest::fpString("3")) +
                       tctest::fpChunk(kFpTagRules, tctest::le32(0) + tctest::fpString("Hit it.")) +
                       tctest::le32(0);
    tctest::fpTable(data).write(dir / "Tables/Space Cadet.fpt");
    // The third field holds a search name here instead of a CRC, and it is matched against the
    // file name.
    dir.write(kFpDatabaseFile, "Space Cadet\\1\\Space Cadet\\?\\?\\?\\Original\\?\\?\\n\r\n");
    pass();
    ASSERT_EQ(state.fpTables.size(), 1u);
    const TableRecord& e = state.fpTables.first()->info;
    EXPECT_EQ(e.name, "Space Cadet");  // the database's name and version stay
    EXPECT_EQ(e.version, "1");
    // The file calls itself "Space", version "3", and that names the rules file, although the
    // entry keeps the database's name and version.
    EXPECT_EQ(e.rulesfile, dir / "FPRules/Space3.txt");
    EXPECT_EQ(dir.read("FPRules/Space3.txt"), std::string(kFpRulesNote) + "Hit it.\r\n");
    // The line completes the database's line: its search name, "?" where nothing was filled.
    EXPECT_EQ(dir.read(kFpUserFile), "Space Cadet\\?\\Space Cadet\\?\\?\\?\\?\\?/?/?/?\\Space3\\n\r\n");
    // A pass that changes entries of one family does not create the other family's user file.
    EXPECT_FALSE(fileExists(dir / kVpUserFile));

    // Loaded again, the database line has its rules and keeps everything it knew.
    pass();
    const TableRecord& again = state.fpTables.first()->info;
    EXPECT_EQ(again.name + "|" + again.version + "|" + again.tabletype + "|" + again.rulesname + "|" +
                  again.pictures[0],
              "Space Cadet|1|Original|Space3|?");
}

// A file whose name begins with another game's title is not that game: what is taken over
// from it is its own information alone. A file the database knows keeps the database's
// name, year, maker and type, and fills only what the database leaves unknown.
TEST_F(Extraction, AMisleadingNameNeverMixesOneGameWithAnother) {
    // The search name is longer than the title. "Jungle Drums" begins with "Jungle" but does not
    // contain "Jungle (Gottlieb 1972)", so it must not get this entry.
    dir.write(kVpDatabaseFile, "Jungle\\1.0\\Jungle (Gottlieb 1972)\\?\\1972\\Gottlieb\\EM\\?\\?\\y\r\n");
    std::filesystem::create_directories(dir / "Tables");
    const std::string drums = dir / "Tables/Jungle Drums.vpx";
    tctest::vpTable({{"TableName", "Jungle Drums"},
                     {"TableVersion", "1.2"},
                     {"AuthorName", "Jo"},
                     {"ReleaseDate", "2020-01-01"}})
        .write(drums);
    // This file does contain the search name, yet its own year, maker, type and version all
    // contradict the database. Author and rules are unknown there, and just these two are taken
    // from it.
    tctest::vpTable({{"TableName", "Jungle JP"},
                     {"TableVersion", "2.0"},
                     {"AuthorName", "JP"},
                     {"ReleaseDate", "17.05.2018"},
                     {"TableRules", "Swing."},
                     {"CompanyName", "Zaccaria"},
                     {"TABLETYPE", "SS"}})
        .write(dir / "Tables/Jungle (Gottlieb 1972) JP 1.0.vpx");
    pass();
    // Puts the fields that must not be mixed into one row per file, so that the same expectation
    // serves before and after reloading.
    auto rows = [&] {
        // (a field the take-over left unknown is empty in the pass, "?" when read back)
        auto unknown = [](const std::string& field) { return field.empty() ? std::string("?") : field; };
        std::vector<std::string> found;
        for (const TableRecord& e : state.vpTables)
            found.push_back(fileNameOf(e.filepath) + ":" + e.name + "|" + e.version + "|" + e.authors + "|" +
                            e.year + "|" + unknown(e.company) + "|" + unknown(e.tabletype));
        return found;
    };
    const std::vector<std::string> expected = {
        "Jungle (Gottlieb 1972) JP 1.0.vpx:Jungle|1.0|JP|1972|Gottlieb|EM",
        "Jungle Drums.vpx:Jungle Drums|1.2|Jo|2020|?|?"};
    EXPECT_EQ(rows(), expected);
    // The first line is tied to the database by search name and holds just the author and the
    // rules it adds, the latter under the file's own "Jungle JP2.0". The second stands for itself,
    // under its CRC.
    EXPECT_EQ(dir.read(kVpUserFile),
              "Jungle\\?\\Jungle (Gottlieb 1972)\\JP\\?\\?\\?\\?/?/?/?\\Jungle JP2.0\\y\r\n"
              "Jungle Drums\\1.2\\" +
                  fileCrcText(drums) + "\\Jo\\2020\\?\\?\\?\\?\\n\r\n");
    // The next start, from the match cache and the user's lines, shows the same.
    pass();
    EXPECT_EQ(rows(), expected);
}

TEST_F(Extraction, PlaceholderTextsAreNeverTakenOver) {
    std::filesystem::create_directories(dir / "Tables");
    // As the authoring tool leaves a new table's information.
    tctest::vpTable({{"TableName", "Table Name"},
                     {"AuthorName", "Table Author"},
                     {"TableVersion", "Version"},
                     {"ReleaseDate", "Release Date"},
                     {"TableRules", "Rules"}})
        .write(dir / "Tables/Mystery.vpx");
    // A real name with placeholders beside it.
    tctest::vpTable({{"TableName", "Mars"}, {"AuthorName", " table author "}, {"TableVersion", "VERSION"}})
        .write(dir / "Tables/mars.vpx");
    pass();
    std::vector<std::string> found;
    for (const TableRecord& e : state.vpTables)
        found.push_back(fileNameOf(e.filepath) + ":" + e.name + "|" + e.version + "|" + e.rulesname);
    // A placeholder name counts as no name, so Mystery keeps the name of its file. In mars.vpx the
    // real name is taken and the placeholder version beside it is dropped, leaving the field
    // empty.
    EXPECT_EQ(found, (std::vector<std::string>{"Mystery.vpx:Mystery||", "mars.vpx:Mars||"}));
    EXPECT_EQ(state.vpTables.first()->info.authors, "?");
    EXPECT_NE(state.vpTables.last()->info.authors, " table author ");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Rules"));

    // Case and surrounding blanks do not matter, but the whole text has to match: "Table Name 2"
    // and "Versions" are real texts, and an empty one is no placeholder either.
    for (const char* text :
         {"Table Name", "table name", " Version ", "Table Author", "Short Blurb", "E-Mail"})
        EXPECT_TRUE(isPlaceholderText(text)) << text;
    for (const char* text : {"Mars", "Table Name 2", "1.0", "", "Versions"})
        EXPECT_FALSE(isPlaceholderText(text)) << text;
}

}  // namespace
}  // namespace tc
