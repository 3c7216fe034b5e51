/*
 * Checks how replaceUnneededQuestionMarks fills the open fields of database lines from tables
 * found on disk. The tests write Tablecrate.dat and Tablecrate.FPdat to a temporary directory,
 * point state.programDir there and put found tables straight into state.vpTables, so no directory
 * has to be scanned. A found table is joined to its line by search name. The results are the
 * rewritten file, its backup and the returned report, and they are compared byte for byte.
 */
#include <gtest/gtest.h>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "maintenance/tools.h"
#include "matching/progress.h"
#include "support/tablelists.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

void addFound(TableList& list, TableRecord table) { test::appendTable(list, std::move(table)); }

// Year "?" and company "" are values the found file cannot supply, and they lead to "-" in a
// line's open year and company. Version 3.0 and type Original let a test see that known values
// stay: line B keeps version 1 and line A keeps Historic.
TableRecord foundTable(const std::string& search, std::array<std::string, 4> pictures,
                       const std::string& rules) {
    TableRecord t;
    t.name = "Found";
    t.version = "3.0";
    t.searchname = search;
    t.authors = "Ann";
    t.year = "?";
    t.company = "";
    t.tabletype = "Original";
    t.pictures = std::move(pictures);
    t.rulesname = rules;
    t.filepath = "/t/found.vpx";
    return t;
}

}  // namespace

TEST(ReplaceTool, FillsUnknownFieldsFromTheFoundTableAndKeepsABackup) {
    test::TempDir dir;
    const std::string original =
        "A\\?\\$00000001\\?\\\\?\\Historic\\?\\?\\y\\\\\r\n"       // filled from a real screenshot
        "B\\1\\$00000002\\?\\1990\\Co\\Original\\?\\?\\n\\\\\r\n"  // found table without screenshot
        "C\\?\\$00000003\\?\\?\\?\\?\\?\\?\\n\\\\\r\n";            // no found table: untouched
    dir.write("Tablecrate.dat", original);
    dir.write("Tablecrate.FPdat", "");
    AppState state;
    state.programDir = dir.path();
    addFound(state.vpTables, foundTable("$00000001", {"shot.jpg", "f1.jpg", "", "f3.jpg"}, "rules.txt"));
    addFound(state.vpTables, foundTable("$00000002", {"?", "f1.jpg", "", ""}, "?"));
    NoProgress progress;

    std::string report = replaceUnneededQuestionMarks(state.collection, state.collectionSettings(),
                                                      Family::VisualPinball, progress);

    // The fields run name, version, search name, authors, year, company, type, pictures, rules. A
    // takes version 3.0 and author Ann; the found shot.jpg and rules.txt leave "?" in place, while
    // the flyers f1.jpg and f3.jpg are added and the empty slot between them is skipped. For B the
    // found table has neither screenshot nor rules, so both fields become "-" and its flyer f1.jpg
    // is not taken over.
    const std::string lineA = "A\\3.0\\$00000001\\Ann\\-\\-\\Historic\\?/f1.jpg/f3.jpg\\?\\y\\\\";
    const std::string lineB = "B\\1\\$00000002\\Ann\\1990\\Co\\Original\\-\\-\\n\\\\";
    EXPECT_EQ(dir.read("Tablecrate.dat"),
              lineA + "\r\n" + lineB + "\r\n" + "C\\?\\$00000003\\?\\?\\?\\?\\?\\?\\n\\\\\r\n");
    EXPECT_EQ(dir.read("Tablecrate.dat.bak"), original);
    // Each changed line is shown old, then new, with a blank line after it; the unchanged line C
    // does not appear.
    EXPECT_EQ(report,
              "A\\?\\$00000001\\?\\\\?\\Historic\\?\\?\\y\\\\\r\nhas been replaced by\r\n" + lineA +
                  "\r\n\r\nB\\1\\$00000002\\?\\1990\\Co\\Original\\?\\?\\n\\\\\r\nhas been replaced by\r\n" +
                  lineB + "\r\n\r\n\r\n\r\nNOW RESTART TABLECRATE WITHOUT CHANGING THE DAT!");
    ASSERT_EQ(state.vpDatabase.size(), 3u);  // reloaded
    EXPECT_EQ(state.vpDatabase.first()->info.version, "3.0");
}

TEST(ReplaceTool, NothingToReplaceAndMissingFile) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    NoProgress progress;
    EXPECT_EQ(replaceUnneededQuestionMarks(state.collection, state.collectionSettings(),
                                           Family::FuturePinball, progress),
              "Error: File " + dir.path() + "Tablecrate.FPdat not found!");
    dir.write("Tablecrate.dat", "");
    // This line has no "?" and no tables were found, so there is nothing to fill.
    dir.write("Tablecrate.FPdat", "F\\1\\$00000001\\au\\1990\\Co\\Original\\f.jpg\\r\\y\r\n");
    EXPECT_EQ(replaceUnneededQuestionMarks(state.collection, state.collectionSettings(),
                                           Family::FuturePinball, progress),
              "Nothing found.");
}

// An imported database has a line per released file, each with a search name of its own: a
// found table fills its own line only, and a file of a version the database lacks (its
// game's line's search name with its own version) fills none.
TEST(ReplaceTool, OnImportedLinesOnlyTheLineOfTheFileChanges) {
    test::TempDir dir;
    const std::string line20 =
        "Jungle\\2.0\\Jungle (Gottlieb 1972)\\Ann\\1972\\Gottlieb\\Historic\\?\\?\\y\\\\";
    const std::string line13 =
        "Jungle\\1.3\\Jungle (Gottlieb 1972) 1.3\\Bob\\1972\\Gottlieb\\Historic\\?\\?\\n\\\\";
    const std::string line10 =
        "Jungle\\1.0\\Jungle (Gottlieb 1972) 1.0\\Cid\\1972\\Gottlieb\\Historic\\?\\?\\n\\\\";
    dir.write("Tablecrate.dat", line20 + "\r\n" + line13 + "\r\n" + line10 + "\r\n");
    dir.write("Tablecrate.FPdat", "");
    AppState state;
    state.programDir = dir.path();
    loadDatabases(state.collection, state.collectionSettings());
    auto file = [](const std::string& search, const std::string& version, const std::string& authors) {
        // Only the rules field can show here that a line was filled: with a real shot.jpg the
        // pictures field keeps its "?", while the missing rules turn "?" into "-".
        TableRecord t = foundTable(search, {"shot.jpg", "", "", ""}, "?");
        t.name = "Jungle";
        t.version = version;
        t.authors = authors;
        return t;
    };
    addFound(state.vpTables, file("Jungle (Gottlieb 1972)", "2.5", "?"));  // a version the database lacks
    addFound(state.vpTables, file("Jungle (Gottlieb 1972) 1.3", "1.3", "Bob"));
    NoProgress progress;
    replaceUnneededQuestionMarks(state.collection, state.collectionSettings(), Family::VisualPinball,
                                 progress);
    EXPECT_EQ(dir.read("Tablecrate.dat"),
              line20 + "\r\n" +
                  "Jungle\\1.3\\Jungle (Gottlieb 1972) 1.3\\Bob\\1972\\Gottlieb\\Historic\\?\\-\\n\\\\\r\n" +
                  line10 + "\r\n");
}
