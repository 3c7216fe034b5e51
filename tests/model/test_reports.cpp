/*
 * Checks three text reports made from the table lists: files missing for the user's tables, newer
 * versions of those tables, and screenshots missing for database entries. The tests fill the lists
 * of an AppState by hand, create the files that should be found in temporary directories, and
 * compare the title and text a report returns. vpTables and fpTables hold what the user has,
 * vpDatabase and fpDatabase the entries known to the data base. The list a record is added to and
 * the fields left empty in it decide whether it is reported.
 */
#include <gtest/gtest.h>

#include "application/appstate.h"
#include "core/messages.h"
#include "maintenance/reports.h"
#include "support/tablelists.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Returns the record inside the list, not the argument, so a caller can go on changing the listed
// one.
TableRecord& add(TableList& list, TableRecord table) {
    return test::appendTable(list, std::move(table))->info;
}

// dir is put in front of the name unchanged, so it must end with a slash. pictures[0] is the
// screenshot and the other three are flyers. fp switches file extension and family together.
TableRecord found(const std::string& dir, const std::string& name, std::array<std::string, 4> pictures,
                  const std::string& rulesfile = "", bool fp = false) {
    TableRecord t;
    t.name = name;
    t.filepath = dir + name + (fp ? ".fpt" : ".vpx");
    t.pictures = std::move(pictures);
    t.rulesfile = rulesfile;
    t.family = fp ? Family::FuturePinball : Family::VisualPinball;
    return t;
}

// Taken from the message table, so a new wording there needs no change in these tests.
const std::string kMissingHeader =
    std::string(msg::RSmissingP1.english) + msg::RSmissingP2.english + "\r\n\r\n";

}  // namespace

TEST(MissingFilesReport, EveryPlaceIsSearchedAndEachMissingItemIsOneLine) {
    test::TempDir dir;
    test::TempDir extraFlyers;
    AppState state;
    state.programDir = dir.path();
    const std::string tables = dir / "tables/";
    dir.write("Screenshots/a.jpg", "x");     // program screenshot
    dir.write("tables/b.jpg", "x");          // screenshot beside the table
    dir.write("tables/f1.jpg", "x");         // flyer beside the table
    dir.write("Flyers/f2.jpg", "x");         // program flyer
    dir.write("FPScreenshots/fp.jpg", "x");  // Future Pinball screenshot
    extraFlyers.write("f3.jpg", "x");        // additional flyers directory
    dir.write("tables/A.txt", "rules");
    // The temporary path ends with a slash and the setting is given without it, so f3.jpg is found
    // only if the report puts the separator in itself.
    state.config.flyersDir = extraFlyers.path().substr(0, extraFlyers.path().size() - 1);
    // Each picture of A lies in a different place: a.jpg in Screenshots, f1.jpg beside the table,
    // f2.jpg in Flyers and f3.jpg in the additional directory. Its rules file exists too, so A
    // adds no line.
    add(state.vpTables, found(tables, "A", {"a.jpg", "f1.jpg", "f2.jpg", "f3.jpg"}, tables + "A.txt"));
    add(state.vpTables, found(tables, "B", {"b.jpg", "", "gone.jpg", ""}, tables + "B.txt"));
    // "?" and "-" are reported like names of missing files, whereas the empty strings are skipped.
    add(state.vpTables, found(tables, "Q", {"?", "-", "", ""}));
    TableRecord notFound = found(tables, "NoFile", {"none.jpg", "", "", ""});
    // A record without a file path is passed over, so none.jpg is not reported although it exists
    // nowhere.
    notFound.filepath.clear();
    add(state.vpTables, notFound);
    add(state.fpTables, found(tables, "F", {"fp.jpg", "", "", ""}, "", true));
    add(state.fpTables, found(tables, "G", {"a.jpg", "", "", ""}, "", true));  // only in the VP directory

    ReportText report = missingFilesReport(state.collection, state.programDir, state.config);
    EXPECT_EQ(report.title, "Missing Files");
    // Visual Pinball tables come before Future Pinball ones, and within a table the pictures
    // before the rules file. Pictures are named as stored, the rules file with its full path.
    EXPECT_EQ(report.text, kMissingHeader +
                               "Flyer  gone.jpg  not found for table  B!\r\n"
                               "Rules file  " +
                               tables +
                               "B.txt  not found for table  B!\r\n"
                               "Screenshot  ?  not found for table  Q!\r\n"
                               "Flyer  -  not found for table  Q!\r\n"
                               "Screenshot  a.jpg  not found for table  G!\r\n");
}

TEST(MissingFilesReport, WithoutAdditionalFlyersDirectoryAFlyerElsewhereIsMissing) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    add(state.vpTables, found(dir / "t/", "A", {"", "f.jpg", "", ""}));
    EXPECT_EQ(missingFilesReport(state.collection, state.programDir, state.config).text,
              kMissingHeader + "Flyer  f.jpg  not found for table  A!\r\n");
}

TEST(MissingFilesReport, NothingMissing) {
    AppState state;
    state.programDir = "/nonexistent/";
    EXPECT_EQ(missingFilesReport(state.collection, state.programDir, state.config).text,
              kMissingHeader + "No missing files found.");
}

namespace {

// latest marks the versions the report may offer as newest; several entries of one name can carry
// it.
TableRecord entry(const std::string& name, const std::string& version, const std::string& search,
                  const std::string& type = "Original", bool latest = false) {
    TableRecord t;
    t.name = name;
    t.version = version;
    t.searchname = search;
    t.tabletype = type;
    t.latest = latest;
    return t;
}

// The file path turns the entry into a table the user has. It leaves the version out, so both Beta
// tables get /t/Beta.vpx.
TableRecord owned(TableRecord t) {
    t.filepath = "/t/" + t.name + ".vpx";
    return t;
}

}  // namespace

TEST(NewerVersionsReport, OnlyChecksumTablesWithoutTheLatestVersionAreListed) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    // Alpha: the user owns 1.0; 2.0 and 2.1 (another type name-alike is ignored) are latest.
    add(state.vpDatabase, entry("Alpha", "1.0", "$00000001"));
    add(state.vpDatabase, entry("Alpha", "2.0", "$00000002", "Original", true));
    // Marked latest but Historic, while the user's Alpha is Original. Name and type must both
    // match, so 3.0 is not offered.
    add(state.vpDatabase, entry("Alpha", "3.0", "$00000003", "Historic", true));
    add(state.vpDatabase, entry("Alpha", "2.1", "$00000004", "Original", true));
    // Beta: the user owns 1.0 and the latest 2.0: nothing.
    add(state.vpDatabase, entry("Beta", "1.0", "$00000011"));
    add(state.vpDatabase, entry("Beta", "2.0", "$00000012", "Original", true));
    // Gamma: identified by name only: never listed.
    add(state.vpDatabase, entry("Gamma", "1.0", "gamma"));
    // Gamma 2.0 is latest and not owned, so only the missing "$" in the search name of the user's
    // Gamma keeps it out of the report.
    add(state.vpDatabase, entry("Gamma", "2.0", "$00000022", "Original", true));
    add(state.vpTables, owned(entry("Alpha", "1.0", "$00000001")));
    add(state.vpTables, owned(entry("Beta", "1.0", "$00000011")));
    // Owning the latest version silences the older Beta 1.0 as well.
    add(state.vpTables, owned(entry("Beta", "2.0", "$00000012", "Original", true)));
    add(state.vpTables, owned(entry("Gamma", "1.0", "gamma")));

    ReportText report = newerVersionsReport(state.collection, state.programDir);
    EXPECT_EQ(report.title, "Newer Versions");
    // No database file was written to this directory, and both dates read "-".
    EXPECT_EQ(report.text,
              "Date of VP data base: -\r\nDate of FP data base: -\r\n"
              "Versions newer than these dates are not considered. The following text should give "
              "you an idea, for which of your tables are newer versions available.\r\n\r\n"
              "For your table Alpha 1.0 of type Original\r\n"
              "there exists the following newest version(s):\r\n"
              "Alpha 2.0\r\nAlpha 2.1\r\n\r\n\r\n");
}

// A version that is not known ("?") or none ("-") is not printed: "Twilight Zone", not
// "Twilight Zone ?".
TEST(NewerVersionsReport, UnknownVersionsAreLeftOut) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    add(state.vpDatabase, entry("Twilight Zone", "?", "$00000001"));
    add(state.vpDatabase, entry("Twilight Zone", "-", "$00000002", "Original", true));
    add(state.vpDatabase, entry("Twilight Zone", "1.2", "$00000003", "Original", true));
    add(state.vpTables, owned(entry("Twilight Zone", "?", "$00000001")));
    const std::string text = newerVersionsReport(state.collection, state.programDir).text;
    EXPECT_NE(text.find("For your table Twilight Zone of type Original\r\n"
                        "there exists the following newest version(s):\r\n"
                        "Twilight Zone\r\nTwilight Zone 1.2\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(" ?"), std::string::npos) << text;
    // The name is part of the pattern because " -" alone also occurs in the heading, in "Date of
    // VP data base: -".
    EXPECT_EQ(text.find("Twilight Zone -"), std::string::npos) << text;
}

TEST(NewerVersionsReport, EmptyListsFindNothing) {
    AppState state;
    state.programDir = "/nonexistent/";
    // With empty lists the message stands alone, without the lines for the dates.
    EXPECT_EQ(newerVersionsReport(state.collection, state.programDir).text, "No newer versions found.");
}

TEST(MissingScreenshotsReport, ProgramCollectionOnlyAndEntriesWithoutScreenshot) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    dir.write("FPScreenshots/have.jpg", "x");
    dir.write("Screenshots/vp.jpg", "x");  // the VP directory does not count for FP entries
    auto fp = [](TableRecord t, const std::string& shot) {
        t.pictures[0] = shot;
        t.family = Family::FuturePinball;
        return t;
    };
    add(state.fpDatabase, fp(entry("Have", "1", "$1"), "have.jpg"));
    add(state.fpDatabase, fp(entry("Vp", "1", "$2"), "vp.jpg"));
    // Here "?" counts as no entry, just like the empty string of the next record, whereas
    // missingFilesReport treats "?" as the name of a missing file.
    add(state.fpDatabase, fp(entry("Question", "2", "$3"), "?"));
    add(state.fpDatabase, fp(entry("Empty", "3", "$4"), ""));
    add(state.fpDatabase, fp(entry("Unknown", "?", "$6"), ""));
    TableRecord user = fp(entry("User", "1", "$5"), "none.jpg");
    // none.jpg exists nowhere, so its absence from the text shows that user-only entries are left
    // out.
    user.useronly = 1;
    add(state.fpDatabase, user);

    ReportText report = missingScreenshotsReport(state.collection, state.programDir, Family::FuturePinball);
    EXPECT_EQ(report.title, "Missing Screenshots");
    EXPECT_EQ(report.text,
              "The following list shows screenshots missing in Tablecrate Screenshots directory\r\n"
              "for all tables in the data base:\r\n\r\n"
              "Screenshot vp.jpg not found for table Vp!\r\n"
              "No screenshot entry in data base for table Question, version 2!\r\n"
              "No screenshot entry in data base for table Empty, version 3!\r\n"
              "No screenshot entry in data base for table Unknown, version unknown!\r\n");
    // The Visual Pinball database is empty, so none of the Future Pinball gaps may show up; the
    // heading is printed all the same.
    EXPECT_EQ(missingScreenshotsReport(state.collection, state.programDir, Family::VisualPinball).text,
              "The following list shows screenshots missing in Tablecrate Screenshots directory\r\n"
              "for all tables in the data base:\r\n\r\nNo missing files found.");
}
