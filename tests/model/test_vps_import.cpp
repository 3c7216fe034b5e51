// The import of the community's table database into the program's database files, from
// small JSON files written here: missing fields, wrong types, huge strings, repeated ids,
// non-ASCII names, damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "maintenance/dbcheck.h"
#include "matching/progress.h"
#include "matching/tableversions.h"
#include "support/tempdir.h"
#include "vpsdb/vpsimport.h"
#include "vpsdb/vpslinks.h"

using namespace tc;

namespace {

VpsImportCounts importText(const test::TempDir& dir, const std::string& json,
                           const ReplaceQuestion& mayReplace = {}) {
    std::string path = dir.write("vpsdb.json", json);
    NoProgress progress;
    return importVpsFile(path, dir.path(), progress, mayReplace);
}

// The file names of the directory, sorted.
std::vector<std::string> filesOf(const test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const test::TempDir& dir, const std::string& name) {
    std::vector<std::string> lines;
    readLines(dir / name, lines);
    return lines;
}

const char* kTwoGames = R"json([
 {"id":"afm","name":"Attack from Mars","manufacturer":"Bally","year":1995,"type":"SS","romFiles":[{"id":"r1"}],
  "ipdbUrl":"https://www.ipdb.org/machine.cgi?id=3781",
  "tableFiles":[
   {"id":"f1","tableFormat":"VPX","version":"1.1","authors":["Bigus"],"updatedAt":1000},
   {"id":"f2","tableFormat":"VPX","version":"2.0","authors":["VPW","Tom Tower"],"updatedAt":3000,
    "urls":[{"url":"https://example.org/afm-2.0"},{"url":"https://example.org/dead","broken":true},
            {"url":"javascript:alert(1)"}]},
   {"id":"f3","tableFormat":"VP9","version":"1.0","updatedAt":2000},
   {"id":"f4","tableFormat":"FX3","version":"1"},
   {"id":"f5","tableFormat":"FP","version":"0.9","authors":["Gimli"],"createdAt":5}]},
 {"id":"orig","name":"Pokémon Pinball","manufacturer":"Original","year":"2019","type":"SS","romFiles":[{"id":"r"}],
  "tableFiles":[{"id":"f6","tableFormat":"VPX"}]},
 {"id":"em","name":"Jungle","manufacturer":"Gottlieb","year":1972,"type":"EM",
  "tableFiles":[{"id":"f7","tableFormat":"VPX","version":"1.0"}]},
 {"id":"ss","name":"Sinbad","manufacturer":"Gottlieb","year":1978,"type":"SS",
  "tableFiles":[{"id":"f8","tableFormat":"VPX","version":"1.0"}]}
])json";

TEST(VpsImport, WritesOneLinePerTableFileInTheDatabaseLineFormats) {
    test::TempDir dir;
    VpsImportCounts counts = importText(dir, kTwoGames);
    EXPECT_EQ(counts.games, 4);
    EXPECT_EQ(counts.vpLines, 6);
    EXPECT_EQ(counts.fpLines, 1);
    EXPECT_EQ(counts.otherFormats, 1);

    // The newest file of each game and format is the latest; VPX files first, the newest
    // first; "?" for what is unknown; the Visual Pinball lines in the shape of 11 fields
    // and a closing separator. Each line has a search name of its own: the game's first
    // line the game's, the others followed by their version.
    EXPECT_EQ(
        dir.read("Tablecrate.dat"),
        "Attack from Mars\\2.0\\Attack from Mars (Bally 1995)\\VPW, Tom "
        "Tower\\1995\\Bally\\VPinMame\\?\\?\\y\\\\\r\n"
        "Attack from Mars\\1.1\\Attack from Mars (Bally 1995) "
        "1.1\\Bigus\\1995\\Bally\\VPinMame\\?\\?\\n\\\\\r\n"
        "Attack from Mars\\1.0\\Attack from Mars (Bally 1995) 1.0\\?\\1995\\Bally\\VPinMame\\?\\?\\y\\\\\r\n"
        "Pokémon Pinball\\?\\Pokémon Pinball (Original 2019)\\?\\2019\\Original\\Original\\?\\?\\y\\\\\r\n"
        "Jungle\\1.0\\Jungle (Gottlieb 1972)\\?\\1972\\Gottlieb\\Historic\\?\\?\\y\\\\\r\n"
        "Sinbad\\1.0\\Sinbad (Gottlieb 1978)\\?\\1978\\Gottlieb\\Historic\\?\\?\\y\\\\\r\n");
    EXPECT_EQ(
        dir.read("Tablecrate.FPdat"),
        "Attack from Mars\\0.9\\Attack from Mars (Bally 1995)\\Gimli\\1995\\Bally\\VPinMame\\?\\?\\y\r\n");
}

TEST(VpsImport, TheProgramLoadsWhatWasWritten) {
    test::TempDir dir;
    importText(dir, kTwoGames);
    AppState state;
    state.programDir = dir.path();
    loadDatabases(state.collection, state.collectionSettings());
    ASSERT_EQ(state.vpDatabase.size(), 6u);
    const TableRecord& first = state.vpDatabase.first()->info;
    EXPECT_EQ(first.name, "Attack from Mars");
    EXPECT_EQ(first.version, "2.0");
    EXPECT_EQ(first.searchname, "Attack from Mars (Bally 1995)");
    EXPECT_EQ(first.authors, "VPW, Tom Tower");
    EXPECT_EQ(first.year, "1995");
    EXPECT_EQ(first.company, "Bally");
    EXPECT_EQ(first.tabletype, "VPinMame");
    EXPECT_EQ(first.pictures[0], "?");
    EXPECT_EQ(first.rulesname, "?");
    EXPECT_EQ(first.latest, 1);
    ASSERT_EQ(state.fpDatabase.size(), 1u);
    EXPECT_EQ(state.fpDatabase.first()->info.isFuturePinball(), 1);
}

TEST(VpsImport, KeepsThePreviousFilesAsBackupsAndNeverTouchesTheUserFiles) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "Old\\1\\Old\\a\\1990\\B\\Historic\\?\\?\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "OldFP\\1\\OldFP\\a\\1990\\B\\Historic\\?\\?\\y\r\n");
    const std::string userLine =
        "Attack from Mars\\9\\Attack from Mars (Bally 1995)\\Me\\1995\\Bally\\Mine\\?\\?\\y\r\n";
    dir.write("Tablecrate.userdat", userLine);
    dir.write("Tablecrate.FPuserdat", "x\r\n");
    dir.write("Tablecrate.fav", "fav\r\n");
    std::vector<std::string> asked;
    importText(dir, kTwoGames, [&](const std::vector<std::string>& names) {
        asked = names;
        return true;
    });

    // The databases no import wrote were asked about before they were replaced.
    EXPECT_EQ(asked, (std::vector<std::string>{"Tablecrate.dat", "Tablecrate.FPdat"}));
    const std::vector<std::string> vpBackups = datedBackups(dir / "Tablecrate.dat");
    const std::vector<std::string> fpBackups = datedBackups(dir / "Tablecrate.FPdat");
    ASSERT_EQ(vpBackups.size(), 1u);
    ASSERT_EQ(fpBackups.size(), 1u);
    EXPECT_EQ(test::TempDir::readFile(vpBackups[0]), "Old\\1\\Old\\a\\1990\\B\\Historic\\?\\?\\y\\\\\r\n");
    EXPECT_EQ(test::TempDir::readFile(fpBackups[0]), "OldFP\\1\\OldFP\\a\\1990\\B\\Historic\\?\\?\\y\r\n");
    EXPECT_EQ(dir.read("Tablecrate.userdat"), userLine);
    EXPECT_EQ(dir.read("Tablecrate.FPuserdat"), "x\r\n");
    EXPECT_EQ(dir.read("Tablecrate.fav"), "fav\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.dat.new"));

    // The user's correction stays on top of the imported entry.
    AppState state;
    state.programDir = dir.path();
    loadDatabases(state.collection, state.collectionSettings());
    EXPECT_EQ(state.vpDatabase.first()->info.tabletype, "Mine");
    EXPECT_EQ(state.vpDatabase.first()->info.version, "9");
}

struct DamagedFile {
    const char* what;
    const char* json;
    const char* place;  // the start of the error text
};

class VpsImportDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(VpsImportDamaged, NamesThePlaceAndWritesNothing) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "kept\r\n");
    try {
        importText(dir, GetParam().json);
        FAIL() << "no error";
    } catch (const VpsFormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().place, 0), 0u) << error.what();
    }
    EXPECT_EQ(dir.read("Tablecrate.dat"), "kept\r\n");
    EXPECT_EQ(filesOf(dir), (std::vector<std::string>{"Tablecrate.dat", "vpsdb.json"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, VpsImportDamaged,
    ::testing::Values(
        DamagedFile{"cut_off", "[\n {\"id\":\"a\",\n  \"name\":\"Cut", "vpsdb.json, line 3, column "},
        DamagedFile{"missing_comma", "[{\"id\":\"a\"}\n{\"id\":\"b\"}]", "vpsdb.json, line 2, column "},
        DamagedFile{"not_a_list", "{\"games\":[]}",
                    "vpsdb.json, line 1, column 1: the file holds no list of games"},
        DamagedFile{"empty", "", "vpsdb.json, line 1, column 1"},
        DamagedFile{"binary", "\x89PNG\r\n\x1a\n", "vpsdb.json, line 1, column 1"},
        // Valid files that yield no table would empty the databases.
        DamagedFile{"no_game", "[]", "vpsdb.json holds no game: nothing was imported"},
        DamagedFile{"no_named_game", "[{\"x\":1}]", "vpsdb.json holds no game: nothing was imported"},
        DamagedFile{"no_table_of_ours", R"([{"id":"g","name":"Game","tableFiles":[{"tableFormat":"FX3"}]}])",
                    "vpsdb.json holds no Visual Pinball or Future Pinball table: nothing was imported"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(VpsImport, WrongTypesCountAsMissingAndDamagedItemsAreLeftOut) {
    test::TempDir dir;
    const std::string hugeVersion(100000, 'x');
    VpsImportCounts counts = importText(dir, std::string(R"([
      5, "text", null, [],
      {"id":"n1"},
      {"id":"n2","name":{"en":"Object"}},
      {"id":"a","name":"  Big \\Game\t ","manufacturer":["Bally"],"year":"nineteen","type":7,"romFiles":"none",
       "tableFiles":[{"id":"t1","tableFormat":"VPX","version":1.5,"authors":"Solo","updatedAt":"12"},
                     {"id":"t1","tableFormat":"VPX","version":"again"},
                     "bad", {"id":"t2","tableFormat":["VPX"]},
                     {"id":"t3","tableFormat":"vpx","version":")") +
                                                 hugeVersion + R"(","authors":[1,"A\r\nB",null],"urls":"x"}]},
      {"id":"a","name":"Repeated id"},
      {"id":"b","name":"Spaß","year":-3,"tableFiles":{"id":"notalist"}}
    ])");
    // four list items that are no games, two games without a name, the repeated game id,
    // the repeated file id and the file that is no object
    EXPECT_EQ(counts.skippedItems, 9);
    EXPECT_EQ(counts.games, 2);
    EXPECT_EQ(counts.otherFormats, 1);  // a format that is no text
    std::vector<std::string> lines = linesOf(dir, "Tablecrate.dat");
    ASSERT_EQ(lines.size(), 2u);
    // The backslash of the name cannot stand in a line; control characters become blanks.
    EXPECT_EQ(lines[0], "Big /Game\\1.5\\Big /Game\\Solo\\?\\?\\Historic\\?\\?\\y\\\\");
    // A huge text is cut, and makes no part of the line's own search name.
    EXPECT_EQ(lines[1],
              "Big /Game\\" + std::string(1000, 'x') + "\\Big /Game VPX\\A  B\\?\\?\\Historic\\?\\?\\n\\\\");
}

TEST(VpsImport, NonAsciiTextsAreCutAtCharacterBoundaries) {
    test::TempDir dir;
    std::string name;
    for (int i = 0; i < 600; ++i) name += "é";  // two bytes each
    importText(dir, R"([{"id":"a","name":")" + name + R"(","tableFiles":[{"tableFormat":"VPX"}]}])");
    std::vector<std::string> lines = linesOf(dir, "Tablecrate.dat");
    ASSERT_EQ(lines.size(), 1u);
    std::string written = lines[0].substr(0, lines[0].find('\\'));
    EXPECT_EQ(written.size(), 1000u);
    EXPECT_TRUE(isValidUtf8(written));
}

TEST(VpsImport, TableTypes) {
    struct Case {
        const char* manufacturer;
        const char* type;
        bool roms;
        const char* expected;
    } cases[] = {
        {"Original", "SS", true, "Original"},  {"original", "EM", false, "Original"},
        {"Bally", "SS", true, "VPinMame"},     {"Bally", "ss", true, "VPinMame"},
        {"Bally", "SS", false, "Historic"},    {"Gottlieb", "EM", false, "Historic"},
        {"Gottlieb", "PM", false, "Historic"}, {"", "", false, "Historic"},
    };
    for (const Case& c : cases) {
        VpsGame game;
        game.manufacturer = c.manufacturer;
        game.type = c.type;
        game.hasRomFiles = c.roms;
        EXPECT_EQ(vpsTableType(game), c.expected) << c.manufacturer << " " << c.type << " " << c.roms;
    }
}

TEST(VpsImport, LinksOfTheEntrysTableFile) {
    test::TempDir dir;
    importText(dir, kTwoGames);
    TableRecord entry;
    entry.searchname = "Attack from Mars (Bally 1995)";
    entry.version = "2.0";
    entry.authors = "VPW, Tom Tower";
    std::vector<VpsLink> links = vpsLinksFor(dir.path(), entry);
    // the broken address and the one that is no web address are left out
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].kind, VpsLink::Download);
    EXPECT_EQ(links[0].url, "https://example.org/afm-2.0");
    EXPECT_EQ(links[1].kind, VpsLink::Ipdb);
    EXPECT_EQ(links[1].url, "https://www.ipdb.org/machine.cgi?id=3781");

    // Another version: the file's own line, which has no download address.
    entry.searchname = "Attack from Mars (Bally 1995) 1.1";
    entry.version = "1.1";
    entry.authors = "Bigus";
    links = vpsLinksFor(dir.path(), entry);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].kind, VpsLink::Ipdb);

    // A version the user changed: the line's file all the same.
    entry.version = "2.1 fixed";
    links = vpsLinksFor(dir.path(), entry);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].kind, VpsLink::Ipdb);
    entry.searchname = "Attack from Mars (Bally 1995)";
    links = vpsLinksFor(dir.path(), entry);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].url, "https://example.org/afm-2.0");

    entry.searchname = "Unknown";
    EXPECT_TRUE(vpsLinksFor(dir.path(), entry).empty());
}

TEST(VpsImport, WebAddresses) {
    EXPECT_TRUE(isWebAddress("https://www.ipdb.org/machine.cgi?id=1"));
    EXPECT_TRUE(isWebAddress("HTTP://example.org"));
    EXPECT_FALSE(isWebAddress("https://"));
    EXPECT_FALSE(isWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(isWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(isWebAddress("https://example.org/a b"));
    EXPECT_FALSE(isWebAddress("www.example.org"));
}

// A community database of one game with the given version: each import of another version
// gives other databases.
std::string oneGame(const std::string& version) {
    return R"([{"id":"g","name":"Jungle","manufacturer":"Gottlieb","year":1972,"tableFiles":[)"
           R"({"id":"f","tableFormat":"VPX","version":")" +
           version + R"("}]}])";
}

TEST(VpsImport, ThreeImportsKeepThreeDatedBackupsAndAnUnchangedDatabaseNone) {
    test::TempDir dir;
    std::vector<std::string> written;
    for (const char* version : {"1", "2", "3", "4"}) {
        importText(dir, oneGame(version));
        written.push_back(dir.read("Tablecrate.dat"));
    }
    // The databases of the first three imports, oldest first; the fourth is the database.
    std::vector<std::string> backups;
    for (const std::string& path : datedBackups(dir / "Tablecrate.dat"))
        backups.push_back(test::TempDir::readFile(path));
    EXPECT_EQ(backups, (std::vector<std::string>{written[0], written[1], written[2]}));
    // The Future Pinball database stayed empty: nothing to keep.
    EXPECT_TRUE(datedBackups(dir / "Tablecrate.FPdat").empty());

    // The same import again changes nothing and keeps no copy of what is there.
    importText(dir, oneGame("4"));
    backups.clear();
    for (const std::string& path : datedBackups(dir / "Tablecrate.dat"))
        backups.push_back(test::TempDir::readFile(path));
    EXPECT_EQ(backups, (std::vector<std::string>{written[0], written[1], written[2]}));
    EXPECT_EQ(dir.read("Tablecrate.dat"), written[3]);
}

TEST(VpsImport, DatedBackupsAreNamedByTheirTimeAndNeverRepeatTheNewest) {
    test::TempDir dir;
    const std::string path = dir / "Tablecrate.dat";
    const std::time_t noon = 1714564800;  // a moment; the name holds it in local time
    keepDatedBackup(path, "first", noon);
    keepDatedBackup(path, "first", noon + 60);  // what the newest copy holds
    keepDatedBackup(path, "", noon + 120);      // nothing to keep
    keepDatedBackup(path, "second", noon);      // the same second: numbered
    keepDatedBackup(path, "third", noon + 180);
    keepDatedBackup(path, "fourth", noon + 240);
    std::vector<std::string> contents;
    std::vector<std::string> names;
    for (const std::string& backup : datedBackups(path)) {
        contents.push_back(test::TempDir::readFile(backup));
        names.push_back(backup.substr(dir.path().size()));
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"second", "third", "fourth"}));
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        EXPECT_TRUE(name.starts_with("Tablecrate.dat.2024-05-0")) << name;
        EXPECT_TRUE(name.ends_with(".bak")) << name;
    }
    EXPECT_TRUE(names[0].ends_with("_2.bak")) << names[0];
    // Other files beside them are no copies.
    dir.write("Tablecrate.dat.bak", "old single copy");
    dir.write("Tablecrate.dat.2024-05-01_12-00-00.bak.new", "x");
    EXPECT_EQ(datedBackups(path).size(), 3u);
}

TEST(VpsImport, ADatabaseNoImportWroteIsReplacedOnlyWhenTheAnswerIsYes) {
    test::TempDir dir;
    const std::string own = "Mine\\1\\Mine\\Me\\1990\\B\\Original\\?\\?\\y\\\\\r\n";
    dir.write("Tablecrate.dat", own);
    dir.write("Tablecrate.FPdat", "");

    // Without a question, and answered no: nothing changes.
    try {
        importText(dir, kTwoGames);
        FAIL() << "replaced without asking";
    } catch (const VpsImportDeclined& declined) {
        EXPECT_NE(std::string(declined.what()).find("\"Tablecrate.dat\""), std::string::npos)
            << declined.what();
    }
    std::vector<std::vector<std::string>> asked;
    auto answer = [&](bool yes) {
        return [&asked, yes](const std::vector<std::string>& names) {
            asked.push_back(names);
            return yes;
        };
    };
    EXPECT_THROW(importText(dir, kTwoGames, answer(false)), VpsImportDeclined);
    EXPECT_EQ(asked,
              (std::vector<std::vector<std::string>>{{"Tablecrate.dat"}}));  // the empty one loses nothing
    EXPECT_EQ(filesOf(dir), (std::vector<std::string>{"Tablecrate.FPdat", "Tablecrate.dat", "vpsdb.json"}));
    EXPECT_EQ(dir.read("Tablecrate.dat"), own);

    importText(dir, kTwoGames, answer(true));
    ASSERT_EQ(datedBackups(dir / "Tablecrate.dat").size(), 1u);
    EXPECT_EQ(test::TempDir::readFile(datedBackups(dir / "Tablecrate.dat")[0]), own);

    // What an import wrote is replaced without a question, until someone changes it.
    asked.clear();
    importText(dir, oneGame("2"), answer(false));
    EXPECT_TRUE(asked.empty());
    dir.write("Tablecrate.dat", dir.read("Tablecrate.dat") + own);
    EXPECT_THROW(importText(dir, oneGame("3"), answer(false)), VpsImportDeclined);
    EXPECT_EQ(asked.size(), 1u);
}

// The real snapshot imported: the program's own check of a database finds nothing wrong
// (one search name per line, none hiding another), and each line's release is kept.
TEST(VpsImport, TheProgramsCheckAcceptsTheImportOfTheSnapshot) {
    test::TempDir dir;
    NoProgress progress;
    VpsImportCounts counts =
        importVpsFile(std::string(TABLECRATE_TESTDATA) + "/vps/games.json", dir.path(), progress);
    ASSERT_GT(counts.vpLines, counts.games);  // games with several releases
    AppState state;
    state.programDir = dir.path();
    loadDatabases(state.collection, state.collectionSettings());
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        CheckResult result = checkDatabaseFile(state.collection, state.programDir, family, progress);
        EXPECT_FALSE(result.problems) << result.text.substr(0, 2000);
    }
    TableReleases releases;
    releases.read(dir.path());
    std::size_t known = 0;
    for (const TableRecord& entry : state.vpDatabase)
        if (const TableRelease* release = releases.find(Family::VisualPinball, entry.searchname);
            release && release->day > 0 && (release->format == "VPX" || release->format == "VP9"))
            ++known;
    EXPECT_EQ(known, state.vpDatabase.size());
}

}  // namespace
