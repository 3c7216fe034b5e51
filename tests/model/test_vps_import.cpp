// The import of the community's table database into the program's database files, from
// small JSON files written here: missing fields, wrong types, huge strings, repeated ids,
// non-ASCII names, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/progress.h"
#include "support/tempdir.h"
#include "vpsdb/vpsimport.h"
#include "vpsdb/vpslinks.h"

using namespace tc;

namespace {

VpsImportCounts importText(const test::TempDir& dir, const std::string& json) {
    std::string path = dir.write("vpsdb.json", json);
    NoProgress progress;
    return importVpsFile(path, dir.path(), progress);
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
    // and a closing separator.
    EXPECT_EQ(
        dir.read("Tablecrate.dat"),
        "Attack from Mars\\2.0\\Attack from Mars (Bally 1995)\\VPW, Tom "
        "Tower\\1995\\Bally\\VPinMame\\?\\?\\y\\\\\r\n"
        "Attack from Mars\\1.1\\Attack from Mars (Bally 1995)\\Bigus\\1995\\Bally\\VPinMame\\?\\?\\n\\\\\r\n"
        "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\VPinMame\\?\\?\\y\\\\\r\n"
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
    importText(dir, kTwoGames);

    EXPECT_EQ(dir.read("Tablecrate.dat.bak"), "Old\\1\\Old\\a\\1990\\B\\Historic\\?\\?\\y\\\\\r\n");
    EXPECT_EQ(dir.read("Tablecrate.FPdat.bak"), "OldFP\\1\\OldFP\\a\\1990\\B\\Historic\\?\\?\\y\r\n");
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
    for (const char* name :
         {"Tablecrate.FPdat", "Tablecrate.dat.bak", "Tablecrate.vpslinks", "Tablecrate.dat.new"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VpsImportDamaged,
    ::testing::Values(
        DamagedFile{"cut_off", "[\n {\"id\":\"a\",\n  \"name\":\"Cut", "vpsdb.json, line 3, column "},
        DamagedFile{"missing_comma", "[{\"id\":\"a\"}\n{\"id\":\"b\"}]", "vpsdb.json, line 2, column "},
        DamagedFile{"not_a_list", "{\"games\":[]}",
                    "vpsdb.json, line 1, column 1: the file holds no list of games"},
        DamagedFile{"empty", "", "vpsdb.json, line 1, column 1"},
        DamagedFile{"binary", "\x89PNG\r\n\x1a\n", "vpsdb.json, line 1, column 1"}),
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
    // A huge text is cut.
    EXPECT_EQ(lines[1],
              "Big /Game\\" + std::string(1000, 'x') + "\\Big /Game\\A  B\\?\\?\\Historic\\?\\?\\n\\\\");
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
    entry.version = "1.1";
    entry.authors = "Bigus";
    links = vpsLinksFor(dir.path(), entry);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].kind, VpsLink::Ipdb);

    // A version the user changed: the game's newest file.
    entry.version = "2.1 fixed";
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

}  // namespace
