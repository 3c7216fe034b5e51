// A first start on a large collection: 1,000 table files of 50 MB each (sparse files, so
// that the test needs no disk space). Against a database without CRC entries, as the import
// of the community's database makes it, a CRC identifies nothing, so no table file is read
// whole: the tables are found by the walk and the name steps alone. Against a database with
// CRC entries the window's pass does the same, and the CRCs follow in the background.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "editing/extraction_impl.h"
#include "matching/checksumworker.h"
#include "matching/crc.h"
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

// A file of kTableSize bytes that holds its own name at its start (so that every file has
// its own CRC) and a hole after it.
void sparseFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, path.data(), path.size()), static_cast<ssize_t>(path.size()));
    ASSERT_EQ(::ftruncate(fd, kTableSize), 0);
    ::close(fd);
}

// The names of the files opened in one directory, as the kernel reports them (inotify).
class OpenedFiles {
public:
    explicit OpenedFiles(const std::string& directory) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, directory.c_str(), IN_OPEN);
    }
    ~OpenedFiles() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;
    bool watching() const { return fd_ >= 0; }

    // The files opened since the last call, in order (the directory itself left out).
    std::vector<std::string> take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len > 0 && !(event->mask & IN_ISDIR)) names.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_ = -1;
};

struct FirstStart {
    test::TempDir dir;
    AppState state;

    std::vector<std::string> names;  // in the order the pass meets them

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
            names.emplace_back(name);
        }
        std::sort(names.begin(), names.end());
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

// The window's start: a pass that leaves the CRCs for later, then the CRCs of the files it
// left, stopped after `stopAfter` results as a click on Cancel stops them.
struct WindowStart {
    AppState state;
    std::vector<PendingChecksum> pending;
    std::size_t applied = 0;

    explicit WindowStart(const std::string& programDir, const std::string& tables) {
        state.programDir = programDir;
        state.config.tableDirs = {tables};
        state.collection.checksumsLater = true;
        state.collection.openMatchCaches();
    }

    MatchResult pass() {
        NoProgress progress;
        TableFileExtractor extractor;  // the table information as the program reads it
        state.collection.setExtractor(&extractor);
        MatchResult result = state.collection.reload(progress);
        state.collection.setExtractor(nullptr);
        pending = state.collection.takePendingChecksums();
        return result;
    }

    void computeChecksums(std::size_t stopAfter) {
        std::vector<ChecksumOutcome> outcomes;
        std::size_t reported = 0;
        ChecksumWorker* self = nullptr;
        {
            ChecksumWorker worker(
                pending,
                [&](ChecksumOutcome outcome) {
                    outcomes.push_back(std::move(outcome));
                    if (++reported == stopAfter) self->cancel();
                },
                [](bool) {});
            self = &worker;
            worker.wait();
        }
        // On the window's thread, as the queued reports arrive there.
        for (const ChecksumOutcome& outcome : outcomes) {
            state.collection.applyChecksum(outcome);
            ++applied;
        }
        EXPECT_TRUE(state.collection.checksumsEnded().empty());
    }

    const TableNode* entryOf(const std::string& path) const {
        for (const TableNode* node = state.vpTables.first(); node; node = node->next)
            if (node->info.filepath == path) return node;
        return nullptr;
    }
};

TEST(FirstStart, WithCrcEntriesTheTablesComeFirstAndTheCrcsRefineThemInTheBackground) {
    // The first file (by name "Attack from Mars") is in truth the database's Medieval Madness.
    const std::string tables = "tables/";
    FirstStart start("");
    const std::string firstPath = start.dir / (tables + start.names.front());
    const std::string madnessCrc = fileCrcText(firstPath);
    start.dir.write(
        "Tablecrate.dat",
        "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n"
        "Medieval Madness\\1.0\\" +
            madnessCrc +
            "\\Ann\\1997\\Williams\\Historic\\?\\?\\y\r\n"
            "Some Other Table\\1.0\\$0BADC0DE\\Bo\\1990\\Gottlieb\\Historic\\?\\?\\y\r\n");
    WindowStart window(start.dir.path(), start.dir / tables);
    OpenedFiles opened(start.dir / tables);
    ASSERT_TRUE(opened.watching());

    // The pass: every table shown, by name or by its file name, no table file read whole.
    const long long before = bytesReadSoFar();
    MatchResult result = window.pass();
    EXPECT_LT(bytesReadSoFar() - before, 16ll << 20);
    ASSERT_EQ(result.identified.size(), static_cast<std::size_t>(kTables));
    for (const auto& [entry, code] : result.identified) EXPECT_NE(code, identifiedByCrc);
    ASSERT_NE(window.entryOf(firstPath), nullptr);
    EXPECT_EQ(window.entryOf(firstPath)->info.name, "Attack from Mars");
    ASSERT_EQ(window.pending.size(), static_cast<std::size_t>(kTables));
    for (std::size_t i = 0; i < window.pending.size(); ++i)
        EXPECT_EQ(window.pending[i].fileName, start.names[i]);
    opened.take();  // the pass opens each file for its table information, not for a CRC

    // The CRCs, stopped after five: the first file becomes Medieval Madness in place, path
    // and date kept; the others keep their names.
    constexpr std::size_t kDone = 5;
    window.computeChecksums(kDone);
    EXPECT_EQ(window.applied, kDone);
    EXPECT_EQ(opened.take(), std::vector<std::string>(start.names.begin(), start.names.begin() + kDone));
    const TableNode* madness = window.entryOf(firstPath);
    ASSERT_NE(madness, nullptr);
    EXPECT_EQ(madness->info.name, "Medieval Madness");
    EXPECT_EQ(madness->info.searchname, madnessCrc);
    EXPECT_EQ(madness->info.company, "Williams");
    EXPECT_FALSE(madness->info.filedate.empty());
    EXPECT_EQ(window.entryOf(start.dir / (tables + start.names[1]))->info.name, "Attack from Mars");
    // Written when the CRCs stopped: the file is remembered by its CRC now.
    EXPECT_NE(start.dir.read("Tablecrate.matches").find(start.names.front() + "\\Medieval Madness\\1.0\\"),
              std::string::npos);

    // The next start: the five done are the cache's answers, the rest is still to compute,
    // and its CRCs begin with the first file not done.
    WindowStart next(start.dir.path(), start.dir / tables);
    next.pass();
    ASSERT_NE(next.entryOf(firstPath), nullptr);
    EXPECT_EQ(next.entryOf(firstPath)->info.name, "Medieval Madness");
    ASSERT_EQ(next.pending.size(), static_cast<std::size_t>(kTables) - kDone);
    std::set<std::string> rest;
    for (const PendingChecksum& file : next.pending) rest.insert(file.fileName);
    for (std::size_t i = 0; i < start.names.size(); ++i)
        EXPECT_EQ(rest.count(start.names[i]), i < kDone ? 0u : 1u) << start.names[i];
    opened.take();
    next.computeChecksums(3);
    EXPECT_EQ(opened.take(),
              std::vector<std::string>(start.names.begin() + kDone, start.names.begin() + kDone + 3));
}

TEST(FirstStart, WithoutCrcEntriesTheWindowLeavesNoCrcForLater) {
    FirstStart start(
        "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n");
    WindowStart window(start.dir.path(), start.dir / "tables/");
    MatchResult result = window.pass();
    EXPECT_EQ(result.identified.size(), static_cast<std::size_t>(kTables));
    EXPECT_TRUE(window.pending.empty());
    EXPECT_EQ(start.dir.read("Tablecrate.matches").find("\\?\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tc
