// The matching pass keeps what its take-overs write until its end and writes each file
// once. Its end state must be the one of taking over file by file, writing at once: both
// are run on the same randomised collections and every file and every found table compared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "editing/extraction_impl.h"
#include "editing/savebatch.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "model/compound_writer.h"
#include "support/tempdir.h"
#include "tablefiles/tableinfo.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr std::time_t kTime = 1300000000;

// Takes over file by file, each write at once: the extractor without its pass batch.
struct WritingAtOnce : TableInfoExtractor {
    TableFileExtractor writer;
    ExtractionResult extractInPass(MatchCaches& caches, const MatchSettings& settings, TableNode* entry,
                                   int code, const TableFileFacts& facts) override {
        return writer.extractInPass(caches, settings, entry, code, facts);
    }
};

// A collection drawn from a seed: table files with and without information in nested
// directories, database entries by CRC and by search name (rules search names among them
// that span the directory and the file name, lie in the directory or are short), rules
// files beside the tables and beside the program, and a user file with lines already.
void makeCollection(const std::string& root, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    auto write = [&](const std::string& relative, const std::string& content) {
        fs::create_directories(fs::path(root + relative).parent_path());
        std::string path = root + relative;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        return path;
    };
    const std::vector<std::string> names = {"Mars", "Mars 2", "Venus", "Earth", "Orbit", "Mars Attack"};
    const std::vector<std::string> versions = {"", "1", "1.2", "2"};
    const std::vector<std::string> directories = {"tables/", "tables/sub/", "tables/other/",
                                                  "tables/sub/deep/"};
    const std::vector<std::string> rulesSearchNames = {"Mars",   "es/Mar", "ules", "Ma",
                                                       "Venus1", "?",      "Orbit"};

    for (const char* sub : {"Rules", "FPRules", "Screenshots"}) fs::create_directories(root + sub);
    write("Rules/Mars.txt", "old rules");
    write("Rules/Earth1.txt", "old rules");
    write("tables/Mars notes.txt", "notes");
    write("tables/sub/venus.rtf", "notes");
    write("tables/other/Orbit2.jpg", "notes");

    std::string vpDatabase;
    std::string fpDatabase;
    std::string userLines = "Kept\\1\\$00000001\\?\\?\\?\\?\\?\\?\\n\r\n";
    int files = 24 + static_cast<int>(random() % 16);
    for (int i = 0; i < files; ++i) {
        std::string directory = pick(directories);
        std::string name = pick(names);
        std::string version = pick(versions);
        int kind = static_cast<int>(random() % 6);
        std::string fileName = name + "_" + std::to_string(i % 20) +
                               (kind == 5      ? ".fpt"
                                : random() % 4 ? ".vpt"
                                               : ".VPX");
        std::string path;
        if (kind <= 2) {
            std::vector<std::pair<std::string, std::string>> fields = {{"TableName", name},
                                                                       {"TableVersion", version}};
            if (random() % 2) fields.push_back({"TableRules", "Rules of " + name + "\nline two"});
            if (random() % 3 == 0) fields.push_back({"COMPANYNAME", "Maker " + std::to_string(i % 3)});
            if (random() % 3) fields.push_back({"AuthorName", "Author " + std::to_string(i % 2)});
            tctest::CompoundFile file = tctest::vpTable(fields);
            if (random() % 2) file.stream("TableInfo/Screenshot", tctest::tinyJpeg());
            path = write(directory + fileName, file.bytes());
        } else if (kind == 3) {
            path = write(directory + fileName, tctest::vpTable({{"AuthorName", "nameless"}}).bytes());
        } else if (kind == 4) {
            path = write(directory + fileName, "no compound file " + std::to_string(i % 7));
        } else {
            std::string data = tctest::fpChunk(kFpTagName, tctest::fpString(name)) +
                               tctest::fpChunk(kFpTagVersion, tctest::fpString(version)) +
                               tctest::fpChunk(kFpTagRules, tctest::le32(0) + tctest::fpString("Hit.")) +
                               tctest::le32(0);
            path = write(directory + fileName, tctest::fpTable(data).bytes());
        }
        struct timespec times[2] = {{kTime, 0}, {kTime, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);

        std::string crc = fileCrcText(path);
        std::string& database = kind == 5 ? fpDatabase : vpDatabase;
        switch (random() % 5) {
            case 0:  // known by its CRC, with or without screenshot and rules
                database += "Known " + std::to_string(i) + "\\3\\" + crc + "\\A\\1990\\B\\Original\\" +
                            (random() % 2 ? "known.jpg" : "?") + "\\" + pick(rulesSearchNames) + "\\y\r\n";
                break;
            case 1:  // already a user line
                userLines += "Mine\\\\" + crc + "\\?\\?\\?\\?\\?\\?\\n\r\n";
                if (random() % 2) userLines += "Mine again\\\\" + crc + "\\?\\?\\?\\?\\?\\?\\n\r\n";
                break;
            default:
                break;
        }
    }
    // Search names found in the file names.
    for (const std::string& name : names)
        if (random() % 2)
            vpDatabase +=
                name + "\\1\\" + name + "_1\\A\\1990\\B\\Original\\?\\" + pick(rulesSearchNames) + "\\n\r\n";
    fpDatabase += "Venus\\1\\Venus\\?\\?\\?\\Original\\?\\" + pick(rulesSearchNames) + "\\n\r\n";
    write(kVpDatabaseFile, vpDatabase);
    write(kFpDatabaseFile, fpDatabase);
    write(kVpUserFile, userLines);
}

std::string describe(const TableRecord& t) {
    std::string text = t.name + "|" + t.version + "|" + t.searchname + "|" + t.authors + "|" + t.year + "|" +
                       t.company + "|" + t.tabletype + "|" + t.rulesname + "|" + t.rulesfile + "|" +
                       t.filepath + "|" + t.filedate + "|" + std::to_string(t.latest) + "|" +
                       std::to_string(t.isFuturePinball());
    for (const std::string& picture : t.pictures) text += "|" + picture;
    return text;
}

// Every found table and every file of the program directory after a pass and the caches'
// write.
std::map<std::string, std::string> passEndState(const std::string& root, bool programDirIsTableDir,
                                                TableInfoExtractor& extractor) {
    AppState state;
    state.programDir = root;
    state.config.tableDirs = programDirIsTableDir
                                 ? std::vector<std::string>{root, root + "tables/sub/"}
                                 : std::vector<std::string>{root + "tables/", root + "tables/other/"};
    state.vpMatches = std::make_unique<TMatches>(root, Family::VisualPinball);
    state.fpMatches = std::make_unique<TMatches>(root, Family::FuturePinball);
    loadDatabases(state.collection, state.collectionSettings());
    NoProgress progress;
    MatchResult result =
        matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    std::map<std::string, std::string> end;
    int row = 0;
    for (const TableList* list : {&state.vpTables, &state.fpTables})
        for (const TableRecord& t : *list) end["found " + std::to_string(row++)] = describe(t);
    for (const std::string& file : result.unwrittenFiles) end["unwritten " + file] = "";
    state.vpMatches->write();
    state.fpMatches->write();
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) end[item.path().string()] = TempDir::readFile(item.path().string());
    return end;
}

class BatchedPass : public ::testing::TestWithParam<unsigned> {};

TEST_P(BatchedPass, EndsAsTakingOverFileByFile) {
    for (bool programDirIsTableDir : {false, true}) {
        TempDir dir;
        makeCollection(dir.path(), GetParam());
        TableFileExtractor batched;
        std::map<std::string, std::string> batchedEnd =
            passEndState(dir.path(), programDirIsTableDir, batched);

        // The same collection again, in the same place.
        for (const auto& item : fs::directory_iterator(dir.path())) fs::remove_all(item.path());
        makeCollection(dir.path(), GetParam());
        WritingAtOnce atOnce;
        std::map<std::string, std::string> atOnceEnd = passEndState(dir.path(), programDirIsTableDir, atOnce);

        EXPECT_EQ(batchedEnd, atOnceEnd)
            << "seed " << GetParam() << ", program directory walked " << programDirIsTableDir;
        // The collection took information over at all.
        int screenshots = 0;
        for (const auto& [key, content] : batchedEnd) screenshots += key.starts_with(dir / "Screenshots/");
        EXPECT_GT(screenshots, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BatchedPass, ::testing::Range(1u, 21u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Screenshots of thousands of new tables are not all kept in memory: past the limit the
// files put so far are written, each once, and lookups still see them.
TEST(SaveBatchFiles, ContentPastTheLimitIsWrittenEarly) {
    TempDir dir;
    SaveBatch batch(dir.path(), 10);
    batch.putFile(dir / "Rules/a.txt", "12345");
    batch.putFile(dir / "Rules/a.txt", "123456");  // the last content wins
    EXPECT_FALSE(fs::exists(dir / "Rules/a.txt"));
    batch.putFile(dir / "Screenshots/b.jpg", "67890");
    EXPECT_EQ(dir.read("Rules/a.txt"), "123456");
    EXPECT_EQ(dir.read("Screenshots/b.jpg"), "67890");
    batch.putFile(dir / "Rules/c.txt", "c");
    EXPECT_FALSE(fs::exists(dir / "Rules/c.txt"));
    TableRecord entry;
    for (const char* name : {"a.t", "c.t"}) {
        entry.rulesname = name;
        EXPECT_TRUE(batch.findRulesFile(entry, dir / "Rules/"));
        EXPECT_EQ(entry.rulesfile, dir / "Rules/" + std::string(name) + "xt");
    }
    EXPECT_EQ(batch.write(), std::vector<std::string>{});
    EXPECT_EQ(dir.read("Rules/c.txt"), "c");
}

}  // namespace
}  // namespace tc
