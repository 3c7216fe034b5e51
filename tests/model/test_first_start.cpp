// A first start on a large collection: 1,000 table files of 50 MB each (sparse files, so
// that the test needs no disk space) against a database without CRC entries, as the import
// of the community's database makes it. A CRC identifies nothing there, so no table file is
// read whole: the tables are found by the walk and the name steps alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "editing/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "support/tempdir.h"

namespace tc {
namespace {

constexpr int kTables = 1000;
constexpr off_t kTableSize = 50ll << 20;

// The bytes this process has read through read() and its kind since the start.
long long bytesReadSoFar() {
    FILE* io = std::fopen("/proc/self/io", "r");
    if (!io) return -1;
    char line[128];
    long long bytes = -1;
    while (std::fgets(line, sizeof line, io))
        if (std::sscanf(line, "rchar: %lld", &bytes) == 1) break;
    std::fclose(io);
    return bytes;
}

void sparseFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, kTableSize), 0);
    ::close(fd);
}

struct FirstStart {
    test::TempDir dir;
    AppState state;

    explicit FirstStart(const std::string& database) {
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "tables/"};
        dir.write("Tablecrate.dat", database);
        dir.write("Tablecrate.FPdat", "");
        std::filesystem::create_directories(dir / "tables");
        // Every tenth file has a name the database knows, the others are unknown tables.
        char name[64];
        for (int i = 0; i < kTables; ++i) {
            if (i % 10 == 0)
                std::snprintf(name, sizeof name, "Attack from Mars (Bally 1995) %d.%d.vpx", i / 100, i % 100);
            else
                std::snprintf(name, sizeof name, "Table %04d.vpx", i);
            sparseFile(dir / ("tables/" + std::string(name)));
        }
    }

    MatchResult match() {
        state.collection.openMatchCaches();
        loadDatabases(state.collection, state.collectionSettings());
        NoProgress progress;
        TableFileExtractor extractor;  // the table information as the program reads it
        return matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    }
};

TEST(FirstStart, WithoutCrcEntriesNoTableFileIsReadWhole) {
    FirstStart start(
        "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n"
        "Medieval Madness\\1.0\\Medieval Madness (Williams 1997)\\Ann\\1997\\Williams\\"
        "Historic\\?\\?\\y\r\n");
    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    MatchResult result = start.match();
    const long long read = bytesReadSoFar() - before;

    EXPECT_TRUE(result.unreadableFiles.empty());
    ASSERT_EQ(result.identified.size(), static_cast<std::size_t>(kTables));
    int byName = 0;
    int bare = 0;
    for (const auto& [entry, code] : result.identified) {
        if (code == identifiedByName && entry->info.name == "Attack from Mars") ++byName;
        if (code == notIdentified && entry->info.name.starts_with("Table ")) ++bare;
        EXPECT_NE(code, identifiedByCrc);
    }
    EXPECT_EQ(byName, kTables / 10);
    EXPECT_EQ(bare, kTables - kTables / 10);
    // The databases and the first bytes of each file (is it a compound file?), nowhere near
    // one table file's 50 MB, let alone the 50 GB of all of them.
    EXPECT_LT(read, 16ll << 20) << read << " bytes read";

    // The next start (the match caches written and read again) reads no table file either.
    const long long again = bytesReadSoFar();
    MatchResult second = start.match();
    EXPECT_EQ(second.identified.size(), static_cast<std::size_t>(kTables));
    EXPECT_LT(bytesReadSoFar() - again, 4ll << 20);
}

TEST(FirstStart, TheMatchCachesAreWrittenWhenAPassEnds) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    state.config.tableDirs = {dir / "tables/"};
    dir.write("Tablecrate.dat",
              "Attack from Mars\\1.0\\Attack from Mars\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n");
    dir.write("Tablecrate.FPdat", "");
    dir.write("tables/Attack from Mars.vpx", "mars");
    dir.write("tables/Mystery.fpt", "mystery");
    state.collection.openMatchCaches();
    NoProgress progress;
    state.collection.reload(progress);
    // Not only at the program's end: a program that is killed now keeps what it learned.
    EXPECT_NE(dir.read("Tablecrate.matches").find("Attack from Mars.vpx\\Attack from Mars\\1.0\\"),
              std::string::npos);
    EXPECT_NE(dir.read("Tablecrate.FPmatches").find("Mystery.fpt\\Mystery\\"), std::string::npos);
}

}  // namespace
}  // namespace tc
