// tablecrate-cli's reports and database tools on real files in temporary program
// directories.
#include <gtest/gtest.h>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "model/cli_in_process.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Runs the report and database commands against a program directory built afresh for each test,
// and compares what they print and write. A test writes its database rows first, then table files
// and pictures, and then the configuration where the command has to find tables on disk. Tables
// are tied to rows by checksum, by making a file's content fit the row, or by file name. Exit
// status 1 stands for problems found or failed work, 2 for a wrong command line.
struct CliMaintenance : ::testing::Test {
    test::TempDir dir;

    test::CliRun run(std::vector<std::string> arguments) {
        // The option goes in front of the command name. The list is taken by value, so the
        // insertion does not touch the caller's copy.
        arguments.insert(arguments.begin(), {"--program-dir", dir.path()});
        return test::runCommand(arguments);
    }

    // Call this after both databases are written, because it records their present sizes. A
    // database whose size differs from the recorded one makes a scan drop its match caches.
    void writeConfig() {
        AppState state;
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "tables/"};
        state.config.vpPath = "/opt/vp/vp.exe";
        state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
        state.fpDatFileSize = fileSizeOf(dir / "Tablecrate.FPdat");
        saveConfig(state);
    }
};

}  // namespace

TEST_F(CliMaintenance, CheckDbReportsProblemsWithExitStatusOne) {
    // The picture name "shot" has no suffix, which is the one fault in this row. The Future
    // Pinball row below has "f.jpg" in that place and must pass.
    dir.write("Tablecrate.dat", "A\\1\\$00000001\\au\\1990\\Co\\Original\\shot\\r\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "F\\1\\$00000002\\au\\1990\\Co\\Original\\f.jpg\\r\\y\r\n");
    // Without a family the check takes the Visual Pinball database; the other one has to be named.
    test::CliRun vp = run({"check-db"});
    EXPECT_EQ(vp.status, 1);
    EXPECT_EQ(vp.out,
              "Error: File name of screenshot or flyer(s) of Table \"A\", version 1 contains no suffix!\n");
    test::CliRun fp = run({"check-db", "fp"});
    EXPECT_EQ(fp.status, 0);
    EXPECT_EQ(fp.out, "No problems found.\n");
    std::remove((dir / "Tablecrate.FPdat").c_str());
    test::CliRun missing = run({"check-db", "fp"});
    EXPECT_EQ(missing.status, 1);
    // A missing database is reported on standard output like any other finding. The directory path
    // already ends in a slash, so the name follows it directly.
    EXPECT_EQ(missing.out, "Error: File " + dir.path() + "Tablecrate.FPdat not found!\n");
    EXPECT_EQ(run({"check-db", "xp"}).status, 2);
}

TEST_F(CliMaintenance, CrcListWritesTableFilesOnlyAndLeavesOutKnownChecksums) {
    // The second row holds the checksum of an empty file, so that the --missing runs below can
    // leave out the empty A.FPT as well.
    dir.write("Tablecrate.dat",
              "Known\\1\\$CBF43926\\au\\1990\\Co\\Original\\k.jpg\\r\\y\\\\\r\n"
              "User\\1\\$00000000\\au\\1990\\Co\\Original\\k.jpg\\r\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "");
    dir.write("t/b.vpx", "123456789");  // $CBF43926
    dir.write("t/A.FPT", "");           // $00000000
    dir.write("t/c.VpT", "a");          // $E8B7BE43
    dir.write("t/readme.txt", "123456789");
    // The list is written into the directory it describes. The earlier one must be replaced, and
    // neither it nor readme.txt may show up as a table.
    dir.write("t/CRC32s.txt", "old");

    test::CliRun all = run({"crc-list", dir / "t"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(test::TempDir::readFile(dir / "t/CRC32s.txt"),
              "$00000000 A.FPT\r\n$CBF43926 b.vpx\r\n$E8B7BE43 c.VpT\r\n");

    test::CliRun missing = run({"crc-list", dir / "t", "--missing", "vp"});
    EXPECT_EQ(missing.status, 0) << missing.err;
    // The Visual Pinball database knows $CBF43926 and $00000000, which leaves one file. A.FPT is
    // dropped too although it is a Future Pinball file: only the checksum is compared, not the
    // family.
    EXPECT_EQ(test::TempDir::readFile(dir / "t/CRC32s.txt"), "$E8B7BE43 c.VpT\r\n");

    test::CliRun missingFp = run({"crc-list", dir / "t", "--missing", "fp"});
    // The Future Pinball database is empty, so it knows no checksum and the list is complete
    // again.
    EXPECT_EQ(test::TempDir::readFile(dir / "t/CRC32s.txt"),
              "$00000000 A.FPT\r\n$CBF43926 b.vpx\r\n$E8B7BE43 c.VpT\r\n");
    EXPECT_EQ(run({"crc-list", dir / "nothing"}).status, 1);
}

TEST_F(CliMaintenance, StatsCountsUniqueTablesWithoutRegardToCaseAndChecksumEntries) {
    // Tables are counted by name and type together, without regard to case: the first two rows are
    // one table, the Historic row is a second one. Versions count only rows with a checksum in the
    // third field, so "alpha" is left out and 2 of the 3 rows remain.
    dir.write("Tablecrate.dat",
              "Alpha\\1\\$00000001\\au\\1990\\Co\\Original\\a.jpg\\r\\y\\\\\r\n"
              "ALPHA\\2\\alpha\\au\\1990\\Co\\original\\a.jpg\\r\\y\\\\\r\n"
              "Alpha\\3\\$00000003\\au\\1990\\Co\\Historic\\a.jpg\\r\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "F\\1\\$00000002\\au\\1990\\Co\\Original\\f.jpg\\r\\y\r\n");
    test::CliRun stats = run({"stats"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out,
              "Tablecrate.dat contains information about 2 unique tables and 2 versions.\n"
              "Tablecrate.FPdat contains information about 1 unique tables and 1 versions.\n");
}

TEST_F(CliMaintenance, ReportsOfTheFoundTables) {
    dir.write("Tablecrate.dat",
              "Alpha\\1.0\\$CBF43926\\au\\1990\\Co\\Original\\a.jpg/f.jpg\\r\\n\\\\\r\n"
              "Alpha\\2.0\\$00000002\\au\\1990\\Co\\Original\\a.jpg\\r\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "");
    // This content has the checksum $CBF43926, so the file is identified as version 1.0. Version
    // 2.0 is then known only to the database.
    dir.write("tables/alpha.vpx", "123456789");
    // The picture field of version 1.0 names the screenshot a.jpg and, after the slash, the flyer
    // f.jpg. Only the first is put on disk, so only the flyer may be reported.
    dir.write("Screenshots/a.jpg", "x");
    writeConfig();

    test::CliRun missing = run({"missing-files"});
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.out.find("\n\nFlyer  f.jpg  not found for table  Alpha!\n"), std::string::npos)
        << missing.out;
    // The blank after the word matters: it fits an entry for a missing screenshot but not the word
    // "Screenshots" in a heading.
    EXPECT_EQ(missing.out.find("Screenshot "), std::string::npos) << missing.out;

    test::CliRun newer = run({"newer-versions"});
    EXPECT_EQ(newer.status, 0) << newer.err;
    EXPECT_NE(newer.out.find("For your table Alpha 1.0 of type Original\nthere exists the following newest "
                             "version(s):\nAlpha 2.0\n"),
              std::string::npos)
        << newer.out;

    // This report goes through the rows of the database and not the tables found. Both rows name
    // a.jpg, which exists, so the list is empty.
    test::CliRun screenshots = run({"missing-screenshots", "vp"});
    EXPECT_EQ(screenshots.out,
              "The following list shows screenshots missing in Tablecrate Screenshots directory\n"
              "for all tables in the data base:\n\nNo missing files found.\n");
}

TEST_F(CliMaintenance, ExportWritesTheChosenFieldsOfTheScope) {
    dir.write("Tablecrate.dat",
              "Alpha\\1.0\\$CBF43926\\Ann; Bob\\1990\\Co\\Original\\a.jpg/f.jpg\\r\\n\\\\\r\n"
              "Beta\\2.0\\$00000002\\au\\1991\\Co\\Original\\b.jpg\\r\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "Fp\\1\\$00000003\\au\\1990\\Co\\Original\\f.jpg\\r\\y\r\n");
    dir.write("tables/alpha.vpx", "123456789");
    writeConfig();

    test::CliRun shown =
        run({"export", "--fields", "Table Name,Author,Flyer File Name(s)", "--output", dir / "shown.csv"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // Without --scope only tables found on disk are exported, so Beta is missing. The author text
    // contains the separator ";" and must be quoted, or it would fall into two columns.
    EXPECT_EQ(dir.read("shown.csv"), "Table Name;Author;Flyer File Name(s)\r\nAlpha;\"Ann; Bob\";f.jpg\r\n");

    test::CliRun fp =
        run({"export", "--fields", "Year,Table Name", "--scope", "fp", "--output", dir / "fp.csv"});
    EXPECT_EQ(fp.status, 0) << fp.err;
    // The columns follow the order asked for, not that of the database. The row is exported
    // although no Future Pinball file exists on disk.
    EXPECT_EQ(dir.read("fp.csv"), "Year;Table Name\r\n1990;Fp\r\n");
    // Blanks around the names, as a user types a list.
    test::CliRun spaced =
        run({"export", "--fields", " Table Name , Year", "--scope", "fp", "--output", dir / "spaced.csv"});
    EXPECT_EQ(spaced.status, 0) << spaced.err;
    EXPECT_EQ(dir.read("spaced.csv"), "Table Name;Year\r\nFp;1990\r\n");

    // An unknown field name and an unknown scope are both refused as wrong command lines.
    EXPECT_EQ(run({"export", "--fields", "Name", "--output", dir / "x.csv"}).status, 2);
    EXPECT_EQ(run({"export", "--fields", "Year", "--scope", "all", "--output", dir / "x.csv"}).status, 2);
}

TEST_F(CliMaintenance, ReplaceUnneededFillsTheDatabaseFromTheFoundTables) {
    // Kept in a constant because the backup is later compared with it byte for byte. The row has
    // the right checksum but "?" for version, author, year and maker, which is what the user's
    // line can fill.
    const std::string original = "Alpha\\?\\$CBF43926\\?\\?\\?\\Historic\\?\\?\\y\\\\\r\n";
    dir.write("Tablecrate.dat", original);
    dir.write("Tablecrate.FPdat", "");
    // The user's own line for the same file knows more than the database line.
    dir.write("Tablecrate.userdat", "Alpha\\2.0\\$CBF43926\\Ann\\1990\\Co\\Historic\\a.jpg\\r\\y\r\n");
    dir.write("tables/alpha.vpx", "123456789");
    writeConfig();

    test::CliRun replaced = run({"replace-unneeded", "vp"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("has been replaced by"), std::string::npos) << replaced.out;
    // The backup must hold the database as it was before the replacement, not the new content.
    EXPECT_EQ(dir.read("Tablecrate.dat.bak"), original);
    EXPECT_NE(dir.read("Tablecrate.dat").find("\\Ann\\1990\\Co\\"), std::string::npos)
        << dir.read("Tablecrate.dat");

    // Unlike check-db, this command changes a database, and it demands that the family be named.
    EXPECT_EQ(run({"replace-unneeded"}).status, 2);
    EXPECT_EQ(run({"replace-unneeded", "xp"}).status, 2);
}

// The reports on a database the import made from the community's database (the real
// snapshot): the database check accepts it, the missing files say nothing of pictures never
// known unless asked, and the newer versions reach files identified by their names.
TEST_F(CliMaintenance, ReportsOnAnImportedDatabase) {
    test::CliRun import =
        run({"import-vps", std::string(TABLECRATE_TESTDATA) + "/vps/games.json", "--output-dir", dir.path()});
    // Everything below reads the imported databases, so a failed import ends the test here.
    ASSERT_EQ(import.status, 0) << import.err;
    for (const char* family : {"vp", "fp"}) {
        test::CliRun check = run({"check-db", family});
        EXPECT_EQ(check.status, 0) << family;
        EXPECT_EQ(check.out, "No problems found.\n") << family;
    }
    // Monster Bash has the releases 1.4 (latest) and 2.4; the user has 2.4 and 1.4 of Revenge
    // from Mars, whose latest is 1.1, and one of Medieval Madness, which has one release.
    dir.write("tables/Monster Bash (Williams 1998) v2.4.vpx", "a");
    // The contents are single letters that fit no checksum, so identification rests on the names.
    // Underscores count as blanks here: the report below calls this table "Revenge from Mars 2.1".
    dir.write("tables/Revenge_from_Mars_2.1.vpx", "b");
    dir.write("tables/Medieval Madness (Williams 1997).vpx", "c");
    // Written only now, so that the recorded sizes are those of the imported databases.
    writeConfig();

    test::CliRun missing = run({"missing-files"});
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.out.find("No missing files found."), std::string::npos) << missing.out;
    // The option adds pictures whose name in the database is just "?". The plain run above passes
    // over them and finds nothing missing.
    test::CliRun neverKnown = run({"missing-files", "--never-known"});
    EXPECT_NE(neverKnown.out.find("Screenshot  ?  not found for table  Medieval Madness!\n"),
              std::string::npos)
        << neverKnown.out;

    test::CliRun newer = run({"newer-versions"});
    EXPECT_EQ(newer.status, 0) << newer.err;
    // The newest version need not have the highest number: for 2.4 the report offers 1.4, the
    // release the database holds to be the latest.
    EXPECT_NE(newer.out.find("For your table Monster Bash 2.4 of type VPinMame\nthere exists the following "
                             "newest version(s):\nMonster Bash 1.4\n"),
              std::string::npos)
        << newer.out;
    EXPECT_NE(
        newer.out.find("For your table Revenge from Mars 2.1 of type VPinMame\nthere exists the following "
                       "newest version(s):\nRevenge from Mars 1.1\n"),
        std::string::npos)
        << newer.out;
    // A table with a single release has nothing newer to offer and must not be mentioned at all.
    EXPECT_EQ(newer.out.find("Medieval Madness"), std::string::npos) << newer.out;
}
