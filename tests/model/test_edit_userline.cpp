// The edit dialog's model: fields filled from an entry, the user line built from the
// fields, the user file rewritten, and the save and delete of a found table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "editing/edit.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

namespace tc {
namespace {

using test::TempDir;

// fields is filled by position: name, version, authors, year, company, table type, screenshot,
// three flyers, rules. The key and the latest flag are not among them and go to buildUserLine on
// their own.
struct LineCase {
    const char* what;
    EditFields fields;
    std::string key;
    bool latest;
    std::string line;
};

// The line has ten parts joined by backslashes: name, version, key, authors, year, company, type,
// pictures, rules and y or n for latest. An empty version stays empty, while other empty parts
// become "?". Pictures share one part, joined by slashes with empty flyers left out, so "bg.jpg",
// "", "f2.jpg", "" gives "bg.jpg/f2.jpg". An empty screenshot before a flyer keeps its place as a
// leading slash. A backslash typed into a field becomes a slash, and CR and LF become one blank
// each, since either would break the line's layout.
TEST(EditUserLine, BuildsTheLineOfTheFields) {
    const std::vector<LineCase> cases = {
        {"every field",
         {"Big Game", "1.0", "Joe", "1980", "Bally", "Historic", "bg.jpg", "", "f2.jpg", "", ""},
         "$0A1B2C3D",
         true,
         "Big Game\\1.0\\$0A1B2C3D\\Joe\\1980\\Bally\\Historic\\bg.jpg/f2.jpg\\?\\y"},
        {"only the name",
         {"Solo", "", "", "", "", "", "", "", "", "", ""},
         "$00000001",
         false,
         "Solo\\\\$00000001\\?\\?\\?\\?\\?\\?\\n"},
        {"flyers without screenshot move up",
         {"A", "2", "B", "", "", "", "", "f1.jpg", "", "f3.jpg", "r.txt"},
         "$12345678",
         false,
         "A\\2\\$12345678\\B\\?\\?\\?\\/f1.jpg/f3.jpg\\r.txt\\n"},
        {"rules kept, company -",
         {"A", "", "", "", "-", "Original", "s.jpg", "", "", "", "ARules"},
         "$ABCDEF01",
         true,
         "A\\\\$ABCDEF01\\?\\?\\-\\Original\\s.jpg\\ARules\\y"},
        {"a separator typed into a field",
         {"AC\\DC", "1\r\n2", "X\\Y", "", "", "", "", "", "", "", ""},
         "$00000002",
         false,
         "AC/DC\\1  2\\$00000002\\X/Y\\?\\?\\?\\?\\?\\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(buildUserLine(c.fields, c.key, c.latest), c.line) << c.what;
    }
}

// Both markers, "?" and "-", turn into empty fields here, so the dialog shows blanks. pictures[0]
// is the screenshot and the next three are the flyers, each cleaned by the same rule.
TEST(EditUserLine, FieldsFromAFoundEntryDropMarkers) {
    TableRecord entry;
    entry.name = "Mars";
    entry.version = "?";
    entry.authors = "?";
    entry.year = "-";
    entry.company = "Williams";
    entry.tabletype = "-";
    entry.pictures = {"?", "f1.jpg", "-", ""};
    entry.rulesname = "?";
    EditFields fields = editFieldsFrom(entry);
    EXPECT_EQ(fields.name, "Mars");
    EXPECT_EQ(fields.version, "?");  // name and version are taken as they are
    EXPECT_EQ(fields.authors, "");
    EXPECT_EQ(fields.year, "");
    EXPECT_EQ(fields.company, "Williams");
    EXPECT_EQ(fields.tabletype, "");
    EXPECT_EQ(fields.screenshot, "");
    EXPECT_EQ(fields.flyer1, "f1.jpg");
    EXPECT_EQ(fields.flyer2, "");
    EXPECT_EQ(fields.rules, "");
}

// The rules differ from editFieldsFrom: the version is emptied even though the entry has "1.2",
// "?" is dropped from the authors, but "-" survives in the company. Pictures are not cleaned at
// all, so the "?" of the screenshot comes through.
TEST(EditUserLine, FieldsFromADatabaseEntryKeepNoneAndEmptyTheVersion) {
    TableRecord db;
    db.name = "Mars";
    db.version = "1.2";
    db.authors = "?";
    db.year = "1981";
    db.company = "-";
    db.tabletype = "Original";
    db.pictures = {"?", "f.jpg", "", ""};
    db.rulesname = "-";
    EditFields fields = editFieldsFromDatabase(db);
    EXPECT_EQ(fields.version, "");
    EXPECT_EQ(fields.authors, "");
    EXPECT_EQ(fields.company, "-");
    EXPECT_EQ(fields.screenshot, "?");  // pictures and rules as they are
    EXPECT_EQ(fields.rules, "-");
}

// A choice reads "name (type)". "MARS (original)" equals "Mars (Original)" but for case, so the
// list keeps only the spelling that came first. The lookup still returns the second node for "MARS
// (original)", not the first one that matches without regard to case.
TEST(EditUserLine, TableChoicesAreUniqueWithoutRegardToCase) {
    TableList db;
    // Only the first element names its type; the bare braces after it take std::pair from there.
    for (auto [name, type] : {std::pair{"Mars", "Original"}, {"MARS", "original"}, {"Mars", "Historic"}}) {
        auto* node = new TableNode;
        node->info.name = name;
        node->info.tabletype = type;
        db.pushBack(node);
    }
    EXPECT_EQ(tableChoices(db), (std::vector<std::string>{"Mars (Original)", "Mars (Historic)"}));
    const TableRecord* found = findTableChoice(db, "MARS (original)");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "MARS");
    EXPECT_EQ(findTableChoice(db, "Venus (Original)"), nullptr);
}

// Both ends count: 2024 - 1920 + 1 = 105 years. A year before 1920 leaves nothing to list. The
// sizes of the company and type lists are fixed numbers here, so adding a choice means changing
// them too.
TEST(EditUserLine, YearsRunFromThisYearDownTo1920) {
    std::vector<std::string> years = yearChoices(2024);
    ASSERT_EQ(years.size(), 105u);
    EXPECT_EQ(years.front(), "2024");
    EXPECT_EQ(years.back(), "1920");
    EXPECT_TRUE(yearChoices(1919).empty());
    EXPECT_EQ(companyChoices().size(), 28u);
    EXPECT_EQ(typeChoices().size(), 5u);
}

// nullptr and "" differ: the first means that the file does not exist, the second that it exists
// and is empty.
struct RewriteCase {
    const char* what;
    const char* before;  // nullptr: no file
    bool write;
    const char* after;  // nullptr: no file
};

// The key is the third part of a line. The first line with that key is replaced where it stands,
// further ones are dropped, and without a match the new line goes to the end. With write false the
// matching lines are only removed. In the append case "B\\Big\z" has "Big" as its key, so it stays
// and also gets the line end it lacked.
TEST(EditUserLine, WriteUserLineRewritesTheFile) {
    const std::string line = "New\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n";
    const std::vector<RewriteCase> cases = {
        {"created", nullptr, true, "New\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n\r\n"},
        {"nothing to delete", nullptr, false, nullptr},
        {"replaced in place", "A\\\\$00000001\\x\r\nOld\\\\$0000000A\\y\r\nB\\\\$00000002\\z\r\n", true,
         "A\\\\$00000001\\x\r\nNew\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n\r\nB\\\\$00000002\\z\r\n"},
        {"appended, LF lines become CR LF", "A\\\\$00000001\\x\nB\\\\Big\\z", true,
         "A\\\\$00000001\\x\r\nB\\\\Big\\z\r\nNew\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n\r\n"},
        {"deleted", "Old\\\\$0000000A\\y\r\nA\\\\$00000001\\x\r\n", false, "A\\\\$00000001\\x\r\n"},
        {"key compared exactly", "Old\\\\$0000000a\\y\r\n", false, "Old\\\\$0000000a\\y\r\n"},
        {"a repeated key stays once", "Old\\\\$0000000A\\y\r\nOld2\\\\$0000000A\\y\r\n", true,
         "New\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n\r\n"},
        {"empty file", "", true, "New\\1\\$0000000A\\?\\?\\?\\?\\?\\?\\n\r\n"},
    };
    for (const RewriteCase& c : cases) {
        // Each case runs once per family. The other family's file holds a line with the very same
        // key, so a rewrite that picked the wrong file would change it and fail the check below.
        for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
            TempDir dir;
            const char* mine = family == Family::FuturePinball ? kFpUserFile : kVpUserFile;
            const char* other = family == Family::FuturePinball ? kVpUserFile : kFpUserFile;
            dir.write(other, "Other\\\\$0000000A\\n\r\n");
            if (c.before) dir.write(mine, c.before);
            writeUserLine(dir.path(), "$0000000A", line, family, c.write);
            if (c.after) {
                EXPECT_EQ(dir.read(mine), c.after) << c.what;
            } else {
                // Deleting from a file that does not exist must not create an empty one.
                EXPECT_FALSE(fileExists(dir / mine)) << c.what;
            }
            EXPECT_EQ(dir.read(other), "Other\\\\$0000000A\\n\r\n") << c.what << ": the other family's file";
            // Neither a write nor a delete may leave a file with ".new" added to its name in the
            // folder.
            EXPECT_FALSE(fileExists(dir / (std::string(mine) + ".new"))) << c.what;
        }
    }
}

// The old text must survive a failed write, so the new text can't be written straight over it: a
// file cut to four bytes would fail the comparison. The limit sits in its own block and is gone
// before the file is read back.
TEST(EditUserLine, WriteUserLineFailureKeepsTheOldFile) {
    TempDir dir;
    dir.write(kVpUserFile, "Old\\\\$0000000A\\y\r\n");
    {
        // A write that stops after a few bytes, as on a full disk.
        test::FileSizeLimit full(4);
        EXPECT_THROW(
            writeUserLine(dir.path(), "$0000000A", "New\\\\$0000000A\\n", Family::VisualPinball, true),
            std::exception);
    }
    EXPECT_EQ(dir.read(kVpUserFile), "Old\\\\$0000000A\\y\r\n");
}

// The name is looked for anywhere in the file name without regard to case, so "biggame" finds both
// "BigGame.jpg" and "xBIGGAMEx.txt". The kind decides between several hits: the picture beats the
// rich text, and the text file written later beats both. The folder may be given with or without
// its closing slash.
TEST(EditUserLine, FindRulesFileTakesTextThenPicturesThenRichText) {
    TempDir dir;
    dir.write("rules/bigGame.rtf", "r");
    dir.write("rules/BigGame.jpg", "j");
    dir.write("rules/Other.txt", "t");
    TableRecord entry;
    entry.rulesname = "biggame";
    entry.rulesfile = "before";
    ASSERT_TRUE(findRulesFile(entry, dir / "rules"));
    EXPECT_EQ(entry.rulesfile, dir / "rules/BigGame.jpg");
    dir.write("rules/xBIGGAMEx.txt", "t");
    ASSERT_TRUE(findRulesFile(entry, dir / "rules/"));
    EXPECT_EQ(entry.rulesfile, dir / "rules/xBIGGAMEx.txt");

    // A failed search returns false and leaves rulesfile with its former value.
    entry.rulesname = "Missing";
    EXPECT_FALSE(findRulesFile(entry, dir / "rules/"));
    EXPECT_EQ(entry.rulesfile, dir / "rules/xBIGGAMEx.txt");
    // An empty text is part of every file name, so without a rule of its own it would match the
    // first file at hand.
    entry.rulesname = "";
    EXPECT_FALSE(findRulesFile(entry, dir / "rules/"));
}

// Records the types the save adds to the shown type list.
struct RecordedTypes : TypeListSink {
    // In the order of the calls, repeats included, so the size shows how often the save reported a
    // type.
    std::vector<std::string> added;
    void addTableType(const std::string& type) override { added.push_back(type); }
};

// Gives each test a program folder with one table file, the file's entry in the Visual Pinball
// list and a cached match for it. The entry and the match both start with the search name "Big
// Game", so a test can see which of them the save changes to the CRC.
class EditSave : public ::testing::Test {
protected:
    // The order counts: the program folder is set before the match caches are built from it, and
    // the table file is written before its CRC and its date are read.
    void SetUp() override {
        state.programDir = dir.path();
        state.typeLists = &types;
        tablePath = dir.write("Tables/Big Game V1.vpt", "not really a table, but a file with a CRC");
        crc = fileCrcText(tablePath);
        node = new TableNode;
        node->info.name = "Big Game";
        node->info.version = "V1";
        node->info.searchname = "Big Game";
        node->info.authors = node->info.year = node->info.company = node->info.tabletype = "?";
        node->info.filepath = tablePath;
        node->info.latest = 1;
        state.vpTables.pushBack(node);
        state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        state.vpMatches->ensureDirectory(dir / "Tables/");
        state.vpMatches->recordMatch(dir / "Tables/", "Big Game V1.vpt", "Big Game",
                                     fileDateTimeText(tablePath), "V1", "Big Game");
    }

    EditFields bigGame() const {
        // Filled by position like the cases above. The first and third flyers are empty on
        // purpose, and "BigGame" at the end is the rules name, not the table name.
        return {"Big Game", "1.0", "Joe", "1980", "Bally", "Historic", "bg.jpg", "", "f2.jpg", "", "BigGame"};
    }

    TempDir dir;
    AppState state;
    RecordedTypes types;
    std::string tablePath;
    std::string crc;
    // Points at the entry that SetUp put into state.vpTables, so what a save does to the list
    // shows up here.
    TableNode* node = nullptr;
};

TEST_F(EditSave, SavesUnderTheFileCrcAndUpdatesEntryAndCache) {
    dir.write("Rules/BigGame.txt", "rules");
    // The 1 is the latest flag and ends up as "y" in the user line; the next test passes 0 and
    // gets "n".
    EditState edit{node, 1, Family::VisualPinball};
    EXPECT_EQ(saveEditedEntry(state.collection, state.collectionSettings(), edit, bigGame()), crc);

    EXPECT_EQ(dir.read(kVpUserFile),
              "Big Game\\1.0\\" + crc + "\\Joe\\1980\\Bally\\Historic\\bg.jpg/f2.jpg\\BigGame\\y\r\n");
    EXPECT_FALSE(fileExists(dir / kFpUserFile));
    const TableRecord& e = node->info;
    EXPECT_EQ(e.name, "Big Game");
    EXPECT_EQ(e.version, "1.0");
    EXPECT_EQ(e.authors, "Joe");
    EXPECT_EQ(e.company, "Bally");
    EXPECT_EQ(e.tabletype, "Historic");
    EXPECT_EQ(e.searchname, "Big Game");  // the save keeps the search name
    EXPECT_EQ(e.pictures[0], "bg.jpg");
    // The entry keeps the empty first flyer in its place, while the line in the file closes the
    // gap to "bg.jpg/f2.jpg".
    EXPECT_EQ(e.pictures[1], "");
    EXPECT_EQ(e.pictures[2], "f2.jpg");
    EXPECT_EQ(e.rulesname, "BigGame");
    EXPECT_EQ(e.rulesfile, dir / "Rules/BigGame.txt");
    EXPECT_EQ(types.added, std::vector<std::string>{"Historic"});

    const CachedMatch* match = state.vpMatches->lookupMatch(dir / "Tables/", "Big Game V1.vpt");
    ASSERT_NE(match, nullptr);
    // The cached match now leads to the user line by its CRC, where SetUp had recorded "Big Game";
    // only the entry in memory keeps its search name.
    EXPECT_EQ(match->searchname, crc);
    EXPECT_EQ(match->version, "1.0");
    EXPECT_EQ(match->name, "Big Game");
}

// The second save must find the first one's line by the CRC and replace it. Its empty type becomes
// "?" in the line and in the entry but is not reported as a new type, so types.added still holds
// only "Historic".
TEST_F(EditSave, SavingTwiceKeepsOneLineAndAnEmptyTypeIsUnknown) {
    EditState edit{node, 0, Family::VisualPinball};
    saveEditedEntry(state.collection, state.collectionSettings(), edit, bigGame());
    node->info.searchname = crc;  // as the next pass finds it
    EditFields second = bigGame();
    second.tabletype.clear();
    second.rules.clear();
    saveEditedEntry(state.collection, state.collectionSettings(), edit, second);
    EXPECT_EQ(dir.read(kVpUserFile),
              "Big Game\\1.0\\" + crc + "\\Joe\\1980\\Bally\\?\\bg.jpg/f2.jpg\\?\\n\r\n");
    EXPECT_EQ(node->info.tabletype, "?");
    EXPECT_EQ(node->info.latest, 0);
    EXPECT_EQ(types.added.size(), 1u);
}

// The folder outranks the kind of file: the rich text beside the table wins over the text file in
// Rules, although text comes first within one folder.
TEST_F(EditSave, RulesFoundBesideTheTableFirst) {
    dir.write("Rules/BigGame.txt", "program's");
    dir.write("Tables/BigGame.rtf", "table's");
    saveEditedEntry(state.collection, state.collectionSettings(), EditState{node, 1, Family::VisualPinball},
                    bigGame());
    EXPECT_EQ(node->info.rulesfile, dir / "Tables/BigGame.rtf");
}

TEST_F(EditSave, TheUserLineBecomesAUserOnlyEntryAtTheNextLoad) {
    // The database holds only a line with another key, so the saved line has no counterpart there
    // and must come back marked as useronly.
    dir.write(kVpDatabaseFile, "Other\\1\\$99999999\\?\\?\\?\\?\\?\\?\\y\r\n");
    dir.write(kFpDatabaseFile, "");
    saveEditedEntry(state.collection, state.collectionSettings(), EditState{node, 1, Family::VisualPinball},
                    bigGame());
    // Without a sink, nothing that happens while the lists are freed and loaded can reach types.
    state.typeLists = nullptr;
    freeLists(state.collection, state.collectionSettings());
    loadDatabases(state.collection, state.collectionSettings());
    const TableRecord* saved = nullptr;
    for (const TableRecord& e : state.vpDatabase)
        if (e.searchname == crc) saved = &e;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->useronly, 1);
    EXPECT_EQ(saved->name, "Big Game");
}

// The key is the CRC of the table file, so without the file there is nothing to save under. The
// failure must come before the user file or the entry is touched: the version is still "V1", not
// "1.0".
TEST_F(EditSave, AMissingTableFileWritesNothing) {
    node->info.filepath = dir / "Tables/gone.vpt";
    EXPECT_THROW(saveEditedEntry(state.collection, state.collectionSettings(),
                                 EditState{node, 1, Family::VisualPinball}, bigGame()),
                 std::exception);
    EXPECT_FALSE(fileExists(dir / kVpUserFile));
    EXPECT_EQ(node->info.version, "V1");
}

// Both user files get a line with the same CRC, so only the family in the EditState can tell the
// delete which one to rewrite.
TEST_F(EditSave, DeleteOfAFuturePinballTableLeavesTheOtherFamilyAlone) {
    std::string fpPath = dir.write("Tables/Space.fpt", "future pinball bytes");
    std::string fpCrc = fileCrcText(fpPath);
    auto* fp = new TableNode;
    fp->info.name = "Space";
    fp->info.searchname = fpCrc;
    fp->info.filepath = fpPath;
    fp->info.family = Family::FuturePinball;
    state.fpTables.pushBack(fp);
    state.fpMatches->ensureDirectory(dir / "Tables/");
    state.fpMatches->recordMatch(dir / "Tables/", "Space.fpt", fpCrc, fileDateTimeText(fpPath), "", "Space");
    dir.write(kVpUserFile, "Space\\\\" + fpCrc + "\\?\\?\\?\\?\\?\\?\\n\r\n");
    dir.write(kFpUserFile,
              "Space\\\\" + fpCrc + "\\?\\?\\?\\?\\?\\?\\n\r\nKeep\\\\$00000001\\?\\?\\?\\?\\?\\?\\n\r\n");

    deleteUserEntry(state.collection, state.programDir, EditState{fp, 0, Family::FuturePinball});
    EXPECT_EQ(dir.read(kFpUserFile), "Keep\\\\$00000001\\?\\?\\?\\?\\?\\?\\n\r\n");
    EXPECT_EQ(dir.read(kVpUserFile), "Space\\\\" + fpCrc + "\\?\\?\\?\\?\\?\\?\\n\r\n");
    // The cache was written and read again without the match.
    EXPECT_EQ(state.fpMatches->lookupMatch(dir / "Tables/", "Space.fpt"), nullptr);
    std::string written = dir.read(TMatches::fileNameFor(Family::FuturePinball));
    // The folder stays in the cache file and only the table's match goes. A second TMatches, built
    // from the file alone, shows that the removal reached the disk and not just memory.
    EXPECT_NE(written.find("Tables/"), std::string::npos);
    EXPECT_EQ(written.find("Space.fpt"), std::string::npos);
    TMatches reread(state.programDir, Family::FuturePinball);
    EXPECT_EQ(reread.lookupMatch(dir / "Tables/", "Space.fpt"), nullptr);
}

// The caption takes the last part of the path, without the folder, and not the entry's name "Big
// Game".
TEST_F(EditSave, CaptionNamesTheTableFile) {
    EXPECT_EQ(editCaption(node->info), "Edit Table Information (Big Game V1.vpt)");
}

}  // namespace
}  // namespace tc
