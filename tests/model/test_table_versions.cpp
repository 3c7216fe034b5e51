// The versions of a game told apart: the version a file name or a version field gives, and
// the matching pass on a database imported from the community's table database, where a
// game has a line per released file: each file shows its own version and authors, a version
// the database lacks shows the file's own, without the authors of another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "editing/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/tableversions.h"
#include "model/compound_writer.h"
#include "support/matchcacheend.h"
#include "support/tempdir.h"
#include "vpsdb/vpsdatabase.h"
#include "vpsdb/vpsimport.h"

using namespace tc;

namespace {

struct MentionCase {
    const char* text;
    bool versionField;
    std::vector<std::string> versions;  // "v" in front: marked
};

TEST(TableVersions, VersionsWrittenInNamesAndFields) {
    const MentionCase cases[] = {
        {"Monster_Bash_(Williams_1998)_v1.3", false, {"v1.3"}},
        {"Monster Bash (Williams 1998) V 2.3 MOD", false, {"v2.3"}},
        {"Attack From Mars 2.0.2", false, {"2.0.2"}},
        {"JP's Millionaire 1.0d-beta", false, {"1.0d"}},
        {"Count-Down (Gottlieb 1979) JP 1.0.0", false, {"1.0.0"}},
        {"Terminator 2 (Williams 1991) 1.2", false, {"1.2"}},
        {"Star Trek 25th Anniversary", false, {}},
        {"Addams Family (Bally 1992) VPX 10.7 ver. 2", false, {"v2"}},
        {"Twilight Zone VP9 1.1 VPX10.8", false, {"1.1"}},
        {"Pinball 2000.1", false, {}},
        {"Revenge version_3.1b", false, {"v3.1b"}},
        {"VPX", false, {}},
        {"2", true, {"2"}},
        {"2 Final", true, {"2"}},
        {"Version 1.3", true, {"v1.3"}},
        {"Version", true, {}},
        {"2", false, {}},
    };
    for (const MentionCase& c : cases) {
        std::vector<std::string> found;
        for (const VersionMention& m : versionMentions(c.text, c.versionField))
            found.push_back((m.marked ? "v" : "") + m.text);
        EXPECT_EQ(found, c.versions) << c.text;
    }
}

TEST(TableVersions, SpellingsOfOneVersionCompareEqual) {
    EXPECT_EQ(comparableVersion("V2.0"), "2");
    EXPECT_EQ(comparableVersion("2.0.0"), "2");
    EXPECT_EQ(comparableVersion("2"), "2");
    EXPECT_EQ(comparableVersion("1.0D"), "1d");
    EXPECT_EQ(comparableVersion("VPW 1.03"), "1.3");
    EXPECT_EQ(comparableVersion("?"), "");
    struct Order {
        const char* a;
        const char* b;
        int expected;
    } orders[] = {{"1.10", "1.9", 1}, {"1.1", "1", 1},  {"1.0", "1", 0},     {"1.0d", "1.0", 1},
                  {"2.3", "2.4", -1}, {"v3", "2.9", 1}, {"1.2a", "1.2b", -1}};
    for (const Order& o : orders) EXPECT_EQ(compareVersions(o.a, o.b), o.expected) << o.a << " " << o.b;
    EXPECT_EQ(compareVersions("?", "1.0"), std::nullopt);
}

long long msOfDay(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    return static_cast<long long>(timegm(&date)) * 1000;
}

std::time_t secondsOfDay(int year, int month, int day) {
    return static_cast<std::time_t>(msOfDay(year, month, day) / 1000);
}

// One game with three VPX releases and a VP9 one, and a game beside it.
std::string threeVersions() {
    auto file = [](const char* id, const char* format, const char* version, const char* authors,
                   long long ms) {
        return std::string(R"({"id":")") + id + R"(","tableFormat":")" + format + R"(","version":")" +
               version + R"(","authors":[)" + authors + R"(],"updatedAt":)" + std::to_string(ms) + "}";
    };
    return R"([{"id":"mb","name":"Monster Bash","manufacturer":"Williams","year":1998,"type":"SS",)"
           R"("romFiles":[{"id":"r"}],"tableFiles":[)" +
           file("a", "VPX", "1.0", R"("Dozer")", msOfDay(2019, 1, 10)) + "," +
           file("b", "VPX", "1.3", R"("HauntFreaks")", msOfDay(2020, 6, 1)) + "," +
           file("c", "VPX", "2.0", R"("Tom Tower","JPSalas")", msOfDay(2022, 3, 1)) + "," +
           file("d", "VP9", "2.0", R"("Rothbauer")", msOfDay(2016, 1, 1)) +
           "]},"
           R"({"id":"tz","name":"Twilight Zone","manufacturer":"Bally","year":1993,"type":"SS","tableFiles":[)" +
           file("e", "VPX", "1.0", R"("Flupper")", msOfDay(2021, 1, 1)) + "]}]";
}

// The table file readers' version of the file, and nothing taken over: what the pass reads
// inside the files, and no more.
struct VersionReadingExtractor : TableFileExtractor {
    std::vector<std::string> asked;
    std::string tableVersionInside(const std::string& path, Family family) override {
        asked.push_back(path.substr(path.rfind('/') + 1));
        return TableFileExtractor::tableVersionInside(path, family);
    }
    ExtractionResult extractInPass(MatchCaches&, const MatchSettings&, TableNode*, int,
                                   const TableFileFacts&) override {
        return {};
    }
};

// A program directory with a database imported from a community database file and a table
// directory "tables/".
struct ImportedCollection {
    test::TempDir dir;
    AppState state;
    VersionReadingExtractor extractor;

    explicit ImportedCollection(const std::string& json) {
        dir.write("vpsdb.json", json);
        NoProgress progress;
        importVpsFile(dir / "vpsdb.json", dir.path(), progress);
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "tables/"};
    }

    void table(const std::string& name, const std::string& content, std::time_t modified) {
        const std::string path = dir.write("tables/" + name, content);
        struct timespec times[2] = {{modified, 0}, {modified, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    // "file name|version|authors" per found table, sorted.
    std::vector<std::string> match() {
        if (!state.vpMatches)
            state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        if (!state.fpMatches)
            state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        loadDatabases(state.collection, state.collectionSettings());
        NoProgress progress;
        matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
        std::vector<std::string> rows;
        for (const TableList* list : {&state.vpTables, &state.fpTables})
            for (const TableRecord& t : *list)
                rows.push_back(t.filepath.substr(t.filepath.rfind('/') + 1) + "|" + t.name + " " + t.version +
                               "|" + t.authors);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void restart() { test::writeAndCloseMatchCaches(state.collection); }
};

TEST(TableVersions, EachFileShowsItsOwnVersionAndAuthors) {
    ImportedCollection collection(threeVersions());
    const std::time_t later = secondsOfDay(2023, 1, 1);
    // The version in the name, written as released files are named.
    collection.table("Monster_Bash_(Williams_1998)_v1.3.vpx", "a", later);
    collection.table("Monster Bash (Williams 1998) 1.0.vpx", "b", later);
    collection.table("MonsterBash VPX v2.0.vpx", "c", later);
    // A version the database lacks.
    collection.table("Monster Bash (Williams 1998) v2.3.vpx", "d", later);
    // A ".vpt" file is the VP9 release.
    collection.table("Monster Bash.vpt", "e", later);
    // No version in the name: the version inside the file, else the file's date.
    tctest::vpTable({{"TableName", "Monster Bash"}, {"TableVersion", "1.0"}})
        .write(collection.dir.write("tables/Monster Bash (Williams 1998).vpx", ""));
    tctest::vpTable({{"TableName", "Monster Bash"}, {"TableVersion", "Version 3.1"}})
        .write(collection.dir.write("tables/Monster Bash (Williams 1998) MOD.vpx", ""));
    collection.table("Monster Bash VR.vpx", "f", secondsOfDay(2020, 7, 1));
    collection.table("Monster Bash FSS.vpx", "g", secondsOfDay(2018, 1, 1));
    collection.table("Twilight Zone 1.0.vpx", "h", later);

    std::vector<std::string> expected{
        "Monster Bash (Williams 1998) 1.0.vpx|Monster Bash 1.0|Dozer",
        "Monster Bash (Williams 1998) MOD.vpx|Monster Bash 3.1|",
        "Monster Bash (Williams 1998) v2.3.vpx|Monster Bash 2.3|",
        "Monster Bash (Williams 1998).vpx|Monster Bash 1.0|Dozer",
        "Monster Bash FSS.vpx|Monster Bash 1.0|Dozer",       // older than every release: the first
        "Monster Bash VR.vpx|Monster Bash 1.3|HauntFreaks",  // the release before its date
        "Monster Bash.vpt|Monster Bash 2.0|Rothbauer",
        "MonsterBash VPX v2.0.vpx|Monster Bash 2.0|Tom Tower, JPSalas",
        "Monster_Bash_(Williams_1998)_v1.3.vpx|Monster Bash 1.3|HauntFreaks",
        "Twilight Zone 1.0.vpx|Twilight Zone 1.0|Flupper",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(collection.match(), expected);
    // Only files whose name settles nothing are opened for their version.
    std::sort(collection.extractor.asked.begin(), collection.extractor.asked.end());
    EXPECT_EQ(
        collection.extractor.asked,
        (std::vector<std::string>{"Monster Bash (Williams 1998) MOD.vpx", "Monster Bash (Williams 1998).vpx",
                                  "Monster Bash FSS.vpx", "Monster Bash VR.vpx"}));

    // The next start has every file from the match cache, own versions included, and opens none.
    collection.restart();
    collection.extractor.asked.clear();
    EXPECT_EQ(collection.match(), expected);
    EXPECT_TRUE(collection.extractor.asked.empty());
}

// The real snapshot of the community's database: every file of a game with several
// releases, named with its version as released files are, shows that release.
TEST(TableVersions, EveryReleaseOfTheSnapshotIsToldApart) {
    std::string json;
    ASSERT_TRUE(readFileBytes(std::string(TABLECRATE_TESTDATA) + "/vps/games.json", json));
    ImportedCollection collection(json);
    const VpsDatabase snapshot = parseVpsDatabase(json, "games.json");
    std::vector<std::string> expected;
    int releases = 0;
    for (const VpsGame& game : snapshot.games) {
        std::vector<const VpsTableFile*> files;
        for (const VpsTableFile& file : game.tableFiles)
            if (file.format == "VPX" || file.format == "VP9") files.push_back(&file);
        if (files.size() < 2) continue;
        for (const VpsTableFile* file : files) {
            std::string fileName =
                vpsSearchName(game) + " v" + file->version + (file->format == "VPX" ? ".vpx" : ".vpt");
            std::replace(fileName.begin(), fileName.end(), '/', '-');  // "AC/DC"
            collection.table(fileName, fileName, secondsOfDay(2023, 1, 1));
            std::string authors;
            for (const std::string& author : file->authors) authors += (authors.empty() ? "" : ", ") + author;
            expected.push_back(fileName + "|" + game.name + " " + file->version + "|" + authors);
            ++releases;
        }
    }
    ASSERT_GE(releases, 100);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(collection.match(), expected);
}

}  // namespace
