// tablecrate-cli scan and crc on real files in temporary program directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/favourites.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "matching/matches.h"
#include "model/cli_in_process.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

using CliRun = test::CliRun;
using test::runCommand;

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A program directory with databases, a configuration and a table tree.
struct ProgramDir {
    test::TempDir dir;

    ProgramDir() {
        dir.write(
            "Tablecrate.dat",
            "Base "
            "Table\\16\\$383009BE\\Tester\\1999\\Maker\\Original\\base.jpg//fl2.jpg\\BaseRules\\y\\\\\r\n"
            "Big Game\\1.2\\Big Game\\Joe, "
            "Ann\\1980\\Bally\\Historic\\bg.jpg/f1.jpg/f2.jpg/f3.jpg\\-\\n\\\\\r\n"
            "Big\\1.0\\Big\\Joe\\1979\\Bally\\Historic\\?\\?\\n\\\\\r\n");
        dir.write("Tablecrate.FPdat", "Space\\2\\space\\Sam\\2005\\-\\Original\\sp.jpg\\?\\y\r\n");
        const fs::path real = fs::path(TABLECRATE_TESTDATA) / "real";
        fs::create_directories(dir / "tables/real");
        for (const auto& entry : fs::directory_iterator(real))
            fs::copy_file(entry.path(), dir / ("tables/real/" + entry.path().filename().string()));
        dir.write("tables/Big Game V1.2.vpt", "big game");
        dir.write("tables/fp/Space Cadet.fpt", "space");
        dir.write("tables/Mystery.vpt", "123456789");
        dir.write("Rules/BaseRules.txt", "rules");
        addFavourite(dir.path(), "Big Game", Family::VisualPinball);
        saveRating(dir.path(), "Space", "Original", 8, Family::FuturePinball);
        writeConfig("1", {dir / "tables/"});
    }

    void writeConfig(const std::string& id, const std::vector<std::string>& tableDirs) {
        AppState state;
        state.programDir = dir.path();
        state.configId = id;
        state.config.tableDirs = tableDirs;
        state.config.vpPath = "/opt/vp/vp.exe";
        state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
        state.fpDatFileSize = fileSizeOf(dir / "Tablecrate.FPdat");
        saveConfig(state);
    }

    std::string tables() const { return dir / "tables/"; }
};

}  // namespace

class CliScan : public ::testing::Test {};

TEST_F(CliScan, CrcPrintsTextAndNameAndReportsUnreadableFiles) {
    test::TempDir dir;
    const std::string check = dir.write("check.txt", "123456789");
    const std::string empty = dir.write("empty", "");
    const std::string real = std::string(TABLECRATE_TESTDATA) + "/real/vp9_res_table.vpt";
    CliRun ok = runCommand({"crc", check, empty, real});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "$CBF43926\t" + check + "\n$00000000\t" + empty + "\n$073255D6\t" + real + "\n");
    EXPECT_EQ(ok.err, "");

    CliRun bad = runCommand({"crc", dir / "missing", check});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "$CBF43926\t" + check + "\n");  // the others are still done
    EXPECT_NE(bad.err.find(dir / "missing"), std::string::npos) << bad.err;

    EXPECT_EQ(runCommand({"crc"}).status, 2);
}

TEST_F(CliScan, ScanPrintsEveryTableFoundAsTheProgramMatchesIt) {
    ProgramDir p;
    CliRun first = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::string t = p.tables();
    const std::string date = fileDateText(t + "Big Game V1.2.vpt");
    const std::vector<std::string> expected = {
        "VP\tname\tBig Game\t1.2\tBig Game\tJoe, "
        "Ann\t1980\tBally\tHistoric\tbg.jpg/f1.jpg/f2.jpg/f3.jpg\t-\t0\t" +
            t + "Big Game V1.2.vpt\t" + date + "\t\t1\t",
        "VP\tnew\tMystery\t\tMystery\t?\t?\t?\t?\t\t\t0\t" + t + "Mystery.vpt\t" + date + "\t\t0\t",
        "VP\tcrc\tBase "
        "Table\t16\t$383009BE\tTester\t1999\tMaker\tOriginal\tbase.jpg//fl2.jpg\tBaseRules\t1\t" +
            t + "real/vp8_basetable16.vpt\t" + fileDateText(t + "real/vp8_basetable16.vpt") + "\t" +
            p.dir.path() + "Rules/BaseRules.txt\t0\t",
        "VP\tnew\tvp9_res_table\t\tvp9_res_table\t?\t?\t?\t?\t\t\t0\t" + t + "real/vp9_res_table.vpt\t" +
            fileDateText(t + "real/vp9_res_table.vpt") + "\t\t0\t",
        // Its information holds only the authoring tool's placeholder texts: nothing taken over.
        "VP\tnew\tvpxjs_table-bumper\t\tvpxjs_table-bumper\t?\t?\t?\t?\t\t\t0\t" + t +
            "real/vpxjs_table-bumper.vpx\t" + fileDateText(t + "real/vpxjs_table-bumper.vpx") + "\t\t0\t",
        "FP\tname\tSpace\t2\tspace\tSam\t2005\t-\tOriginal\tsp.jpg\t?\t1\t" + t + "fp/Space Cadet.fpt\t" +
            fileDateText(t + "fp/Space Cadet.fpt") + "\t\t0\t8",
    };
    // The real ".vpx" tables are found too; the database does not know them, so their
    // own table information is taken over: name, version and author from the file.
    struct Taken {
        std::size_t row;
        const char* name;
        const char* version;
        const char* authors;
        const char* file;
    };
    const Taken taken[] = {{2, "Count Down", "1.0.0", "jpsalas", "real/jp_rubber_objects_3.2.vpx"},
                           {3, "Visual Pinball Demo Table", "1.3", "", "real/strippedTable.vpx"}};
    std::vector<std::string> rows = first.lines();
    ASSERT_EQ(rows.size(), expected.size() + 2) << first.out;
    for (const Taken& k : taken) {
        const std::vector<std::string> f = fieldsOf(rows[k.row]);
        ASSERT_EQ(f.size(), 17u) << rows[k.row];
        EXPECT_EQ(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" + f[5] + "|" + f[12],
                  std::string("VP|new|") + k.name + "|" + k.version + "|" + k.authors + "|" + t + k.file);
    }
    for (std::size_t i = std::size(taken); i-- > 0;)
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(taken[i].row));
    EXPECT_EQ(rows, expected);
    for (const std::string& line : first.lines()) EXPECT_EQ(fieldsOf(line).size(), 17u) << line;

    // The caches were written: the second scan reads no table file and answers the same.
    CliRun second = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines().size(), first.lines().size()) << second.out;
    std::vector<std::string> again = expected;
    again[0].replace(3, 4, "cache");
    again[2].replace(3, 3, "cache");
    // A bare entry comes from the cache too, but stays "new": nothing in the database.
    EXPECT_EQ(second.lines()[0], again[0]);
    EXPECT_EQ(second.lines()[4], again[2]);
    EXPECT_EQ(second.lines()[1], expected[1]);
    EXPECT_EQ(second.lines()[6], expected[4]);
    EXPECT_EQ(second.lines()[7], "FP\tcache" + expected[5].substr(7));
    // The taken-over tables are user entries now, known by their CRC and kept in the cache.
    for (const Taken& k : taken) {
        const std::vector<std::string> f = fieldsOf(second.lines()[k.row]);
        EXPECT_EQ(f[1] + "|" + f[2] + "|" + f[4].substr(0, 1), std::string("cache|") + k.name + "|$");
    }
    EXPECT_FALSE(fs::exists(p.dir / "Tablecrate.log"));
}

TEST_F(CliScan, AdministratorModeWritesTheLog) {
    ProgramDir p;
    CliRun result = runCommand({"--program-dir", p.dir.path(), "--admin", "scan"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string log = p.dir.read("Tablecrate.log");
    EXPECT_EQ(log.rfind("matching file: " + p.tables() + "Big Game V1.2.vpt\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("matching file: " + p.tables() + "fp/Space Cadet.fpt\r\n"), std::string::npos);
}

TEST_F(CliScan, OtherConfigurationAndMissingFiles) {
    ProgramDir p;
    p.writeConfig("2", {p.tables() + "fp/"});
    CliRun second = runCommand({"--program-dir", p.dir.path(), "--config", "2", "scan"});
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines().size(), 1u);
    EXPECT_EQ(second.lines()[0].substr(0, 14), "FP\tname\tSpace\t");

    CliRun missingConfig = runCommand({"--program-dir", p.dir.path(), "--config", "3", "scan"});
    EXPECT_EQ(missingConfig.status, 1);
    EXPECT_NE(missingConfig.err.find(p.dir / "Tablecrate3.ini"), std::string::npos) << missingConfig.err;
    EXPECT_EQ(missingConfig.out, "");

    // The number becomes part of a file name: nothing else is taken.
    CliRun sneaky = runCommand({"--program-dir", p.dir.path(), "--config", "../1", "scan"});
    EXPECT_EQ(sneaky.status, 2);

    // A missing database is an empty one: the Future Pinball table is then a bare entry.
    fs::remove(p.dir / "Tablecrate.FPdat");
    CliRun missingDatabase = runCommand({"--program-dir", p.dir.path(), "scan"});
    EXPECT_EQ(missingDatabase.status, 0) << missingDatabase.err;
    EXPECT_EQ(missingDatabase.err, "");  // the other database is there: a database is installed
    ASSERT_EQ(missingDatabase.lines().size(), 8u);
    EXPECT_EQ(missingDatabase.lines()[7].substr(0, 19), "FP\tnew\tSpace Cadet\t");
}

TEST_F(CliScan, WithoutADatabaseEveryTableIsListedByItsFileNameAndOneLineSaysSo) {
    // A fresh program directory: a configuration and tables, no database file at all.
    test::TempDir dir;
    dir.write("tables/Attack from Mars (Bally 1995).vpx", "mars");
    dir.write("tables/fp/Space Cadet.fpt", "space");
    AppState state;
    state.programDir = dir.path();
    state.config.tableDirs = {dir / "tables/"};
    state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
    state.fpDatFileSize = fileSizeOf(dir / "Tablecrate.FPdat");
    saveConfig(state);

    for (int run = 0; run < 2; ++run) {  // the second scan after the match caches were written
        CliRun scan = runCommand({"--program-dir", dir.path(), "scan"});
        EXPECT_EQ(scan.status, 0) << scan.err;
        std::vector<std::string> rows;
        for (const std::string& line : scan.lines()) {
            const std::vector<std::string> f = fieldsOf(line);
            ASSERT_EQ(f.size(), 17u) << line;
            rows.push_back(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[12]);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"VP|new|Attack from Mars (Bally 1995)|" +
                                                      dir / "tables/Attack from Mars (Bally 1995).vpx",
                                                  "FP|new|Space Cadet|" + dir / "tables/fp/Space Cadet.fpt"}))
            << run;
        // One line, which says how to get a database.
        EXPECT_EQ(std::count(scan.err.begin(), scan.err.end(), '\n'), 1) << scan.err;
        EXPECT_NE(scan.err.find("no table database is installed"), std::string::npos) << scan.err;
        EXPECT_NE(scan.err.find("update-vps"), std::string::npos) << scan.err;
        EXPECT_NE(scan.err.find("import-vps"), std::string::npos) << scan.err;
    }
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.dat"));  // nothing made up in its place

    // A database file that is there but cannot be read is still an error.
    fs::create_directory(dir / "Tablecrate.dat");
    CliRun unreadable = runCommand({"--program-dir", dir.path(), "scan"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.err.find(dir / "Tablecrate.dat"), std::string::npos) << unreadable.err;
}

TEST_F(CliScan, UnreadableTableFileIsReportedAfterTheRest) {
    ProgramDir p;
    fs::create_symlink("/proc/self/mem", p.tables() + "Broken.vpt");  // fails on read, even for root
    CliRun result = runCommand({"--program-dir", p.dir.path(), "scan"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lines().size(), 8u);  // every other table is there
    EXPECT_NE(result.err.find(p.tables() + "Broken.vpt"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(p.dir / "Tablecrate.matches"));  // the caches were still written
}

TEST_F(CliScan, ProgramDirectoryDefaultsToTheExecutablesDirectory) {
    ProgramDir p;
    CliRun result = runCommand({"scan"}, p.dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.lines().size(), 8u);
}

// Every kind of table file name of today's collections, each in its family, identified by
// CRC or by a search name, and answered by the match cache the second time.
TEST_F(CliScan, ScanFindsEveryTableFileExtensionInAnyCase) {
    test::TempDir dir;
    dir.write("Tablecrate.dat",
              "Check\\1.0\\$CBF43926\\A\\1990\\M\\Original\\?\\?\\y\r\n"
              "Big Game\\1.2\\big game\\A\\1980\\Bally\\Historic\\?\\?\\y\r\n"
              "Old Timer\\1\\old timer\\A\\1970\\Gottlieb\\Historic\\?\\?\\y\r\n");
    dir.write("Tablecrate.FPdat",
              "Rocket\\2\\rocket\\B\\2005\\-\\Original\\?\\?\\y\r\n"
              "Space\\1\\$1A2B3C4D\\B\\2006\\-\\Original\\?\\?\\y\r\n");
    dir.write("tables/crc.vpx", "123456789");
    dir.write("tables/BIG GAME (Bally 1980) 1.2.VPX", "big");
    dir.write("tables/Old Timer.vpt", "old");
    dir.write("tables/ROCKET.FPT", "rocket");
    dir.write("tables/sub/Unknown.fpt", "unknown");
    dir.write("tables/readme.txt", "not a table");
    dir.write("tables/backup.vpx.bak", "not a table");
    AppState state;
    state.programDir = dir.path();
    state.configId = "1";
    state.config.tableDirs = {dir / "tables/"};
    state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
    state.fpDatFileSize = fileSizeOf(dir / "Tablecrate.FPdat");
    saveConfig(state);

    auto summary = [](const CliRun& run) {
        std::vector<std::string> rows;
        for (const std::string& line : run.lines()) {
            const std::vector<std::string> f = fieldsOf(line);
            rows.push_back(f[0] + " " + f[1] + " " + f[2] + " " + fs::path(f[12]).filename().string());
        }
        return rows;
    };
    CliRun first = runCommand({"--program-dir", dir.path(), "scan"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(summary(first),
              (std::vector<std::string>{"VP name Big Game BIG GAME (Bally 1980) 1.2.VPX",
                                        "VP name Old Timer Old Timer.vpt", "VP crc Check crc.vpx",
                                        "FP name Rocket ROCKET.FPT", "FP new Unknown Unknown.fpt"}));
    CliRun second = runCommand({"--program-dir", dir.path(), "scan"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(summary(second),
              (std::vector<std::string>{"VP cache Big Game BIG GAME (Bally 1980) 1.2.VPX",
                                        "VP cache Old Timer Old Timer.vpt", "VP cache Check crc.vpx",
                                        "FP cache Rocket ROCKET.FPT", "FP new Unknown Unknown.fpt"}));
}

namespace {

// A field of the scan's output as the bytes it stands for.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        char next = field[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return text;
}

}  // namespace

TEST_F(CliScan, NamesWithTabsAndLineBreaksStayInTheirRow) {
    ProgramDir p;
    const std::vector<std::string> names = {
        "tab\there.vpt",
        "line\nbreak.vpt",
        "carriage\rreturn.vpt",
        "back\\slash.vpt",
        "cr\r\nlf.vpt",
        // a name made to look like a row of its own
        "x\nVP\tcrc\tForged\t1\t$00000000\tA\t1999\tB\tOriginal\t\t\t0\t/etc/passwd\t2000-01-01\t\t1\t10.vpt",
    };
    const std::size_t tables = runCommand({"--program-dir", p.dir.path(), "scan"}).lines().size();
    for (const std::string& name : names) p.dir.write("tables/odd/" + name, "odd " + name);
    CliRun result = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.lines().size(), tables + names.size()) << result.out;
    std::vector<std::string> paths;
    for (const std::string& line : result.lines()) {
        std::vector<std::string> fields = fieldsOf(line);
        ASSERT_EQ(fields.size(), 17u) << line;
        paths.push_back(unescaped(fields[12]));
    }
    for (const std::string& name : names) {
        const std::string path = p.tables() + "odd/" + name;
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
        EXPECT_TRUE(fs::exists(path));
    }
}

TEST_F(CliScan, AFifoInPlaceOfADataFileIsReportedNotWaitedFor) {
    struct Case {
        const char* file;
        int status;  // the databases and the configuration are needed; the others are left out
    };
    // An unreadable user database is left out; the tables whose information it held are
    // taken over again, and since the file cannot be read it is not rewritten either: that
    // failure is reported too (status 1) instead of replacing the user's lines.
    const Case cases[] = {
        {"Tablecrate.dat", 1},         {"Tablecrate.FPdat", 1},         {"Tablecrate1.ini", 1},
        {"Tablecrate.userdat", 1},     {"Tablecrate.FPuserdat", 0},     {"Tablecrate.matches", 0},
        {"Tablecrate.FPmatches", 0},   {"Tablecrate.favourites", 0},    {"Tablecrate.FPfavourites", 0},
        {"Tablecrate.userratings", 0}, {"Tablecrate.FPuserratings", 0},
    };
    // A scan that waits for good ends the test process after a minute instead of keeping
    // the suite waiting.
    struct Alarm {
        Alarm() { ::alarm(60); }
        ~Alarm() { ::alarm(0); }
    } alarm;
    for (const Case& c : cases) {
        ProgramDir p;
        saveRating(p.dir.path(), "Big Game", "Historic", 5, Family::VisualPinball);
        addFavourite(p.dir.path(), "Space", Family::FuturePinball);
        p.dir.write("Tablecrate.userdat", "");
        p.dir.write("Tablecrate.FPuserdat", "");
        CliRun sound = runCommand({"--program-dir", p.dir.path(), "scan"});  // both caches made
        ASSERT_EQ(sound.status, 0);
        const std::string path = p.dir / c.file;
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);  // no writer ever comes

        CliRun result = runCommand({"--program-dir", p.dir.path(), "scan"});
        EXPECT_EQ(result.status, c.status) << c.file << "\n" << result.err;
        EXPECT_NE(result.err.find(path), std::string::npos) << c.file << "\n" << result.err;
        EXPECT_NE(result.err.find("FIFO"), std::string::npos) << c.file << "\n" << result.err;
        if (c.status == 0) {
            EXPECT_EQ(result.lines().size(), sound.lines().size()) << c.file;
        }
    }
}

TEST_F(CliScan, UnreadableCacheFavouritesAndRatingsAreLeftOutWithOneLineEach) {
    ProgramDir p;
    CliRun sound = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(sound.status, 0);
    // files that fail on read, even for root
    for (const char* file : {"Tablecrate.matches", "Tablecrate.favourites", "Tablecrate.FPuserratings"}) {
        fs::remove(p.dir / file);
        fs::create_symlink("/proc/self/mem", p.dir / file);
    }
    CliRun result = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.lines().size(), sound.lines().size());
    EXPECT_EQ(fieldsOf(result.lines()[0])[1], "name");  // matched afresh, not from the dropped cache
    EXPECT_EQ(fieldsOf(result.lines().back())[1], "cache");
    for (const char* file : {"Tablecrate.matches", "Tablecrate.favourites", "Tablecrate.FPuserratings"}) {
        const std::string path = p.dir / file;
        std::size_t first = result.err.find(path);
        EXPECT_NE(first, std::string::npos) << file << "\n" << result.err;
        EXPECT_EQ(result.err.find(path, first + 1), std::string::npos) << file << "\n" << result.err;
    }
    EXPECT_EQ(fieldsOf(result.lines()[0])[15], "0");     // no favourites this time
    EXPECT_EQ(fieldsOf(result.lines().back())[16], "");  // nor ratings
    // the dropped cache was written afresh
    CliRun again = runCommand({"--program-dir", p.dir.path(), "scan"});
    EXPECT_EQ(fieldsOf(again.lines()[0])[1], "cache");
    EXPECT_EQ(again.err.find("Tablecrate.matches"), std::string::npos) << again.err;
}

TEST_F(CliScan, AnUnchangedConfigurationIsNotWrittenAgain) {
    ProgramDir p;
    struct stat before {};
    ASSERT_EQ(::stat((p.dir / "Tablecrate1.ini").c_str(), &before), 0);
    const std::string content = p.dir.read("Tablecrate1.ini");
    ASSERT_EQ(runCommand({"--program-dir", p.dir.path(), "scan"}).status, 0);
    struct stat after {};
    ASSERT_EQ(::stat((p.dir / "Tablecrate1.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(p.dir.read("Tablecrate1.ini"), content);
}

// The caches remember identifications against one database: when the database changed size
// since the configuration was written, the scan identifies every file afresh and keeps the
// new matches, the caches' files being read after the configuration.
TEST_F(CliScan, ADatabaseOfAnotherSizeDropsTheMatchCaches) {
    ProgramDir p;
    auto fromCache = [](const CliRun& run) {
        std::size_t count = 0;
        for (const std::string& line : run.lines()) count += fieldsOf(line)[1] == "cache";
        return count;
    };
    ASSERT_EQ(runCommand({"--program-dir", p.dir.path(), "scan"}).status, 0);
    CliRun cached = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_GE(fromCache(cached), 4u) << cached.out;

    for (const char* database : {"Tablecrate.dat", "Tablecrate.FPdat"})
        p.dir.write(database, p.dir.read(database) + "Later\\1\\later\\?\\?\\?\\?\\?\\?\\n\r\n");
    CliRun afresh = runCommand({"--program-dir", p.dir.path(), "scan"});
    ASSERT_EQ(afresh.status, 0) << afresh.err;
    EXPECT_EQ(afresh.lines().size(), cached.lines().size());
    EXPECT_EQ(fromCache(afresh), 0u) << afresh.out;
    CliRun again = runCommand({"--program-dir", p.dir.path(), "scan"});
    EXPECT_EQ(fromCache(again), fromCache(cached)) << again.out;
}
