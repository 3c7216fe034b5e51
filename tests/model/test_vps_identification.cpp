// How well real-world table file names are identified against a database imported from
// the community's table database: 434 games (tests/data/vps/games.json, with the names
// that several games share and short names inside longer ones) and 567 file names in the
// naming styles of released tables (tests/data/vps/filenames.txt: file name | the search
// name of the right game, "-" where no single game is right).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/normalisedname.h"
#include "matching/progress.h"
#include "matching/searchindex.h"
#include "matching/tableversions.h"
#include "support/tempdir.h"
#include "vpsdb/vpsimport.h"

using namespace tc;

namespace {

struct NamedFile {
    std::string fileName;
    std::string expected;  // search name, "-" for none
};

std::vector<NamedFile> fileNames() {
    std::vector<NamedFile> files;
    std::vector<std::string> lines;
    EXPECT_TRUE(readLines(std::string(TABLECRATE_TESTDATA) + "/vps/filenames.txt", lines));
    for (const std::string& line : lines) {
        std::size_t bar = line.find('|');
        if (bar != std::string::npos) files.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return files;
}

struct Rates {
    int withGame = 0;
    int right = 0;
    int wrong = 0;
    int total = 0;
    std::vector<std::string> wrongNames;
    std::vector<std::string> missedNames;
};

// A file is right when it is taken for the expected game, whichever of its lines (one per
// released file) the name gives.
template <class Identify>
Rates measure(const std::vector<NamedFile>& files, const SearchNameTable& lines, Identify&& identify) {
    Rates rates;
    for (const NamedFile& file : files) {
        ++rates.total;
        const TableNode* entry = identify(file.fileName);
        bool hasGame = file.expected != "-";
        if (hasGame) ++rates.withGame;
        const TableNode* expected = hasGame ? lines.find(file.expected) : nullptr;
        if (entry && expected &&
            GameVersions::gameKey(entry->info) == GameVersions::gameKey(expected->info)) {
            ++rates.right;
        } else if (entry) {
            ++rates.wrong;
            rates.wrongNames.push_back(file.fileName + " -> " + entry->info.searchname);
        } else if (hasGame) {
            rates.missedNames.push_back(file.fileName);
        }
    }
    return rates;
}

void print(const char* what, const Rates& rates) {
    std::printf("%s: %d of %d names with a game right (%.1f %%), %d of %d names wrong (%.1f %%)\n", what,
                rates.right, rates.withGame, 100.0 * rates.right / rates.withGame, rates.wrong, rates.total,
                100.0 * rates.wrong / rates.total);
    for (const std::string& name : rates.wrongNames) std::printf("  wrong: %s\n", name.c_str());
    for (const std::string& name : rates.missedNames) std::printf("  not identified: %s\n", name.c_str());
}

class VpsIdentification : public ::testing::Test {
protected:
    void SetUp() override {
        NoProgress progress;
        importVpsFile(std::string(TABLECRATE_TESTDATA) + "/vps/games.json", dir.path(), progress);
        state.programDir = dir.path();
        loadDatabases(state.collection, state.collectionSettings());
        bySearchName.build(state.vpDatabase);
        byWords.build(state.vpDatabase);
        lines.build(state.vpDatabase);
    }

    test::TempDir dir;
    AppState state;
    SearchNameIndex bySearchName;
    SearchNameTable lines;
    NormalisedNameIndex byWords;
};

TEST_F(VpsIdentification, NamesOfReleasedFilesFindTheirGameAndHardlyEverAWrongOne) {
    const std::vector<NamedFile> files = fileNames();
    ASSERT_GE(files.size(), 300u);

    // As the matching pass identifies: the search name in the file name, then the words.
    Rates both = measure(files, lines, [&](const std::string& name) {
        TableNode* entry = bySearchName.find(name);
        return entry ? entry : byWords.find(name);
    });
    Rates wordsAlone = measure(files, lines, [&](const std::string& name) { return byWords.find(name); });
    std::vector<NamedFile> leftBySearchNames;
    for (const NamedFile& file : files)
        if (!bySearchName.find(file.fileName)) leftBySearchNames.push_back(file);
    Rates wordsAfterSearchNames =
        measure(leftBySearchNames, lines, [&](const std::string& name) { return byWords.find(name); });
    print("search names, then words", both);
    print("words alone", wordsAlone);
    print("words on the names the search names leave", wordsAfterSearchNames);

    EXPECT_GE(both.right * 100, both.withGame * 95);
    EXPECT_LT(both.wrong * 100, both.total);
    EXPECT_GE(wordsAfterSearchNames.right * 100, wordsAfterSearchNames.withGame * 95);
    EXPECT_LT(wordsAfterSearchNames.wrong * 100, wordsAfterSearchNames.total);
}

}  // namespace
