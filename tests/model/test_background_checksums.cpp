// The CRCs left for later give the same identifications, the same match cache and the same
// user files as a pass that computes them itself: a CRC that names a database entry wins
// over the name, one that names nothing leaves the name's answer (or the bare file name),
// and what a table file holds is taken over as the identification it ends with allows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "editing/extraction_impl.h"
#include "matching/checksumworker.h"
#include "matching/crc.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "support/tempdir.h"

namespace tc {
namespace {

struct TableCase {
    const char* file;
    const char* content;
    const char* expectedName;  // after every CRC is known
};

const TableCase kCases[] = {
    {"Attack from Mars (Bally 1995).vpx", "really medieval", "Medieval Madness"},  // CRC beats the name
    {"Attack from Mars (Bally 1995) v2.vpx", "just mars", "Attack from Mars"},     // CRC names nothing
    {"Mystery One.vpx", "the zone", "Twilight Zone"},                              // CRC alone
    {"Mystery Two.vpx", "nobody knows", "Mystery Two"},                            // neither
};

// One program directory over the shared table directory.
struct Program {
    test::TempDir dir;
    TableFileExtractor extractor;  // the table information as the program reads it
    AppState state;

    Program(const std::string& tables, const std::string& database, bool checksumsLater) {
        state.collection.setExtractor(&extractor);
        state.programDir = dir.path();
        state.config.tableDirs = {tables};
        dir.write("Tablecrate.dat", database);
        dir.write("Tablecrate.FPdat", "");
        state.collection.checksumsLater = checksumsLater;
        state.collection.openMatchCaches();
    }

    std::vector<PendingChecksum> pass() {
        NoProgress progress;
        state.collection.reload(progress);
        return state.collection.takePendingChecksums();
    }

    void computeAll(std::vector<PendingChecksum> pending) {
        std::vector<ChecksumOutcome> outcomes;
        ChecksumWorker worker(
            std::move(pending), [&](ChecksumOutcome outcome) { outcomes.push_back(std::move(outcome)); },
            [](bool) {});
        worker.wait();
        for (const ChecksumOutcome& outcome : outcomes) state.collection.applyChecksum(outcome);
        EXPECT_TRUE(state.collection.checksumsEnded().empty());
    }

    // file name -> name and search name shown
    std::map<std::string, std::string> shown() const {
        std::map<std::string, std::string> tables;
        for (const TableNode* node = state.vpTables.first(); node; node = node->next) {
            const std::string path = node->info.filepath;
            tables[path.substr(path.rfind('/') + 1)] =
                node->info.name + " | " + node->info.searchname + " | " + node->info.company;
        }
        return tables;
    }
};

class BackgroundChecksums : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TableCase& c : kCases) tablesDir.write(c.file, c.content);
        // Real table files with their information: one the database knows by name only,
        // one it does not know at all.
        const std::string real = std::string(TABLECRATE_TESTDATA) + "/real/";
        std::filesystem::copy_file(real + "strippedTable.vpx",
                                   tablesDir / "Attack from Mars (Bally 1995) demo.vpx");
        std::filesystem::copy_file(real + "jp_rubber_objects_3.2.vpx", tablesDir / "Unknown Download.vpx");
        const std::string madness = fileCrcText(tablesDir / kCases[0].file);
        const std::string zone = fileCrcText(tablesDir / kCases[2].file);
        database =
            "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n"
            "Medieval Madness\\1.0\\" +
            madness +
            "\\Ann\\1997\\Williams\\Historic\\?\\?\\y\r\n"
            "Twilight Zone\\1.0\\" +
            zone + "\\Pat\\1993\\Bally\\Historic\\?\\?\\y\r\n";
    }

    test::TempDir tablesDir;
    std::string database;
};

TEST_F(BackgroundChecksums, GiveWhatAPassThatComputesThemGives) {
    Program inPass(tablesDir.path(), database, false);
    EXPECT_TRUE(inPass.pass().empty());
    const std::map<std::string, std::string> expected = inPass.shown();
    for (const TableCase& c : kCases)
        EXPECT_EQ(expected.at(c.file).substr(0, expected.at(c.file).find(" | ")), c.expectedName) << c.file;
    // The unknown file shows the name it holds, and its line is kept under its CRC.
    EXPECT_EQ(expected.at("Unknown Download.vpx").substr(0, 10), "Count Down");
    const std::string userLines = inPass.dir.read("Tablecrate.userdat");
    EXPECT_NE(userLines.find("Count Down\\1.0.0\\$"), std::string::npos) << userLines;

    Program later(tablesDir.path(), database, true);
    std::vector<PendingChecksum> pending = later.pass();
    EXPECT_EQ(pending.size(), std::size(kCases) + 2);
    // Shown at once by name: the first file as the game its name says; nothing taken over
    // from a file before its CRC says what it is.
    EXPECT_EQ(later.shown().at(kCases[0].file).substr(0, 16), "Attack from Mars");
    EXPECT_EQ(later.shown().at("Unknown Download.vpx").substr(0, 16), "Unknown Download");
    EXPECT_FALSE(std::filesystem::exists(later.dir / "Tablecrate.userdat"));
    later.computeAll(std::move(pending));
    EXPECT_EQ(later.shown(), expected);
    EXPECT_EQ(later.dir.read("Tablecrate.matches"), inPass.dir.read("Tablecrate.matches"));
    EXPECT_EQ(later.dir.read("Tablecrate.userdat"), userLines);

    // The next start finds every answer in the cache and leaves nothing to compute.
    Program next(tablesDir.path(), database, true);
    std::filesystem::copy_file(later.dir / "Tablecrate.matches", next.dir / "Tablecrate.matches");
    next.state.collection.openMatchCaches();
    EXPECT_TRUE(next.pass().empty());
    EXPECT_EQ(next.shown(), expected);
}

TEST_F(BackgroundChecksums, ACommandLinePassComputesWhatAWindowLeftForLater) {
    Program inPass(tablesDir.path(), database, false);
    inPass.pass();

    // The window's pass ran, and the program ended before any CRC was computed.
    Program program(tablesDir.path(), database, true);
    EXPECT_EQ(program.pass().size(), std::size(kCases) + 2);
    program.state.collection.checksumsLater = false;
    EXPECT_TRUE(program.pass().empty());
    EXPECT_EQ(program.shown(), inPass.shown());
    EXPECT_EQ(program.dir.read("Tablecrate.matches"), inPass.dir.read("Tablecrate.matches"));
    EXPECT_EQ(program.dir.read("Tablecrate.userdat"), inPass.dir.read("Tablecrate.userdat"));
}

TEST_F(BackgroundChecksums, AFileChangedSinceThePassIsLeftToTheNextPass) {
    Program program(tablesDir.path(), database, true);
    std::vector<PendingChecksum> pending = program.pass();
    ASSERT_FALSE(pending.empty());
    for (PendingChecksum& file : pending) file.dateTime = "1999-01-01 00:00:00";  // as if changed since
    program.computeAll(std::move(pending));
    EXPECT_EQ(program.shown().at(kCases[0].file).substr(0, 16), "Attack from Mars");
    EXPECT_EQ(program.pass().size(), std::size(kCases) + 2);
}

}  // namespace
}  // namespace tc
