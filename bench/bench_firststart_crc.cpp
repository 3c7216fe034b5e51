// The first start of the window on real-size table files against a database with CRC
// entries: N files of S MiB of real (non-sparse, incompressible) data, every tenth named
// as the database names a game, every fifth known to the database by its CRC alone. Times:
// the window's pass until the tables can be shown (databases, walk, name steps; no table
// file read whole), then the background CRCs (one file at a time, at the disk's idle
// priority, each result applied as the window applies it) until all are done; against
// `cat` of the same files. Each measurement starts with the files dropped from the page
// cache (posix_fadvise DONTNEED, which needs no privileges), so every byte comes from the
// disk; a second `cat` right after the first says how much of them the page cache kept.
//   bench_firststart_crc [N [SIZE_MIB]]   (default 1000 50; files under /tmp/tablecrate-bench,
//                                          removed at the end)
//   bench_firststart_crc --keep ...        the files are kept for the next run
//   bench_firststart_crc --inline ...      also the pass that computes the CRCs itself (the
//                                          command line's, and the window's before)
#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "editing/extraction_impl.h"
#include "matching/checksumworker.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/progress.h"
#include "processes.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using tc::bench::secondsSince;

const std::string kRoot = "/tmp/tablecrate-bench/firststart-crc/";

std::string tableName(int i) {
    char name[64];
    if (i % 10 == 0)
        std::snprintf(name, sizeof name, "Game %04d (Bally 1995).vpx", i);
    else
        std::snprintf(name, sizeof name, "download_%04d_final.vpx", i);
    return name;
}

// The files, the database and the configuration; kept when a run with the same sizes made
// them.
void generate(int files, std::size_t bytes) {
    const std::string ready = kRoot + "ready-" + std::to_string(files) + "-" + std::to_string(bytes);
    if (fs::exists(ready)) return;
    fs::remove_all(kRoot);
    fs::create_directories(kRoot + "tables");
    // One block of pseudo-random bytes; each file starts with its own number, so that each
    // has its own CRC: the CRC of the rest is the same for all and combined with the start's.
    std::vector<unsigned char> block(bytes);
    std::uint64_t x = 88172645463325252ull;
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(&block[i], &x, 8);
    }
    const std::uint32_t restCrc = libdeflate_crc32(0, block.data() + 16, bytes - 16);
    std::string database;
    const auto start = Clock::now();
    for (int i = 0; i < files; ++i) {
        std::snprintf(reinterpret_cast<char*>(block.data()), 16, "table %08d", i);
        const std::string path = kRoot + "tables/" + tableName(i);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, block.data(), bytes) != static_cast<ssize_t>(bytes)) {
            std::perror(path.c_str());
            std::exit(1);
        }
        ::close(fd);
        const std::uint32_t crc = static_cast<std::uint32_t>(::crc32_combine(
            libdeflate_crc32(0, block.data(), 16), restCrc, static_cast<z_off_t>(bytes - 16)));
        if (i % 10 == 0)
            database += "Game " + std::to_string(i) + "\\1.0\\Game " + std::to_string(i) +
                        " (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n";
        if (i % 5 == 0)
            database += "Known " + std::to_string(i) + "\\1.0\\" + tc::crcText(crc) +
                        "\\Ann\\1997\\Williams\\Historic\\?\\?\\y\r\n";
    }
    ::sync();
    std::printf("generated %d files of %zu MiB in %.1f s\n", files, bytes >> 20, secondsSince(start));
    tc::bench::writeFileOrExit(kRoot + "Tablecrate.dat", database);
    tc::bench::writeFileOrExit(kRoot + "Tablecrate.FPdat", "");
    tc::bench::writeFileOrExit(ready, "");
}

std::vector<std::string> tablePaths(int files) {
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) paths.push_back(kRoot + "tables/" + tableName(i));
    return paths;
}

void dropFromPageCache(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void freshProgramDirectory() {
    for (const char* file :
         {"Tablecrate.matches", "Tablecrate.FPmatches", "Tablecrate.userdat", "Tablecrate.FPuserdat"})
        fs::remove(kRoot + file);
}

double timeCat(const std::vector<std::string>& paths) {
    std::vector<std::string> arguments{"cat"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    const auto start = Clock::now();
    tc::bench::spawnAndWait(arguments, true);
    return secondsSince(start);
}

struct WindowStart {
    double shown = 0;     // seconds until the tables can be shown
    double crcsDone = 0;  // seconds until the last CRC was applied
    std::size_t pending = 0;
    int refined = 0;
};

// The window's start without the window: the pass that leaves the CRCs for later, then the
// worker, whose results are applied on this thread as the window's event loop applies them.
WindowStart windowStart() {
    WindowStart times;
    tc::TableFileExtractor extractor;
    const auto start = Clock::now();
    tc::AppState state;
    state.programDir = kRoot;
    state.config.tableDirs = {kRoot + "tables/"};
    state.collection.checksumsLater = true;
    state.collection.openMatchCaches();
    state.collection.setExtractor(&extractor);
    tc::NoProgress progress;
    state.collection.reload(progress);
    times.shown = secondsSince(start);
    std::vector<tc::PendingChecksum> pending = state.collection.takePendingChecksums();
    times.pending = pending.size();

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<tc::ChecksumOutcome> queue;
    bool finished = false;
    tc::ChecksumWorker worker(
        std::move(pending),
        [&](tc::ChecksumOutcome outcome) {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(std::move(outcome));
            arrived.notify_one();
        },
        [&](bool) {
            std::lock_guard<std::mutex> hold(lock);
            finished = true;
            arrived.notify_one();
        });
    for (;;) {
        std::unique_lock<std::mutex> hold(lock);
        arrived.wait(hold, [&] { return finished || !queue.empty(); });
        if (queue.empty() && finished) break;
        tc::ChecksumOutcome outcome = std::move(queue.front());
        queue.pop_front();
        hold.unlock();
        state.collection.applyChecksum(outcome);
    }
    for (const std::string& failure : state.collection.checksumsEnded())
        std::fprintf(stderr, "%s\n", failure.c_str());
    times.crcsDone = secondsSince(start);
    for (const tc::TableNode* node = state.vpTables.first(); node; node = node->next)
        if (node->info.searchname.starts_with('$')) ++times.refined;
    return times;
}

double inlinePass() {
    tc::TableFileExtractor extractor;
    const auto start = Clock::now();
    tc::AppState state;
    state.programDir = kRoot;
    state.config.tableDirs = {kRoot + "tables/"};
    state.collection.openMatchCaches();
    state.collection.setExtractor(&extractor);
    tc::NoProgress progress;
    state.collection.reload(progress);
    return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    bool keep = false;
    bool withInline = false;
    std::vector<std::string> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--keep")
            keep = true;
        else if (argument == "--inline")
            withInline = true;
        else
            numbers.push_back(argument);
    }
    const int files = numbers.size() > 0 ? std::atoi(numbers[0].c_str()) : 1000;
    const std::size_t bytes = (numbers.size() > 1 ? std::strtoull(numbers[1].c_str(), nullptr, 10) : 50ull)
                              << 20;
    generate(files, bytes);
    const std::vector<std::string> paths = tablePaths(files);
    const double gib = static_cast<double>(bytes) * files / (1ull << 30);
    std::printf("%d files of %zu MiB, %.1f GiB in all, in %s\n", files, bytes >> 20, gib, kRoot.c_str());

    dropFromPageCache(paths);
    const double cat = timeCat(paths);
    const double catAgain = timeCat(paths);
    std::printf("cat, from the disk                 %8.2f s (%6.0f MiB/s)\n", cat, gib * 1024 / cat);
    std::printf("cat again right after              %8.2f s (the page cache keeps %s)\n", catAgain,
                catAgain < cat / 2 ? "much of them" : "little of them");

    dropFromPageCache(paths);
    freshProgramDirectory();
    const WindowStart window = windowStart();
    std::printf("window: tables shown after          %8.3f s (%zu CRCs left for later, no table file read)\n",
                window.shown, window.pending);
    std::printf("window: all CRCs done after         %8.2f s = %.2f x cat (%d tables identified by CRC)\n",
                window.crcsDone, window.crcsDone / cat, window.refined);

    {
        // The second start on the cache the first one wrote.
        tc::AppState state;
        state.programDir = kRoot;
        state.config.tableDirs = {kRoot + "tables/"};
        state.collection.checksumsLater = true;
        state.collection.openMatchCaches();
        tc::NoProgress progress;
        const auto again = Clock::now();
        state.collection.reload(progress);
        std::printf("second start: tables shown after    %8.3f s (%zu CRCs left)\n", secondsSince(again),
                    state.collection.takePendingChecksums().size());
    }

    if (withInline) {
        dropFromPageCache(paths);
        freshProgramDirectory();
        const double pass = inlinePass();
        std::printf("pass computing the CRCs itself     %8.2f s = %.2f x cat (nothing shown until then)\n",
                    pass, pass / cat);
    }
    if (!keep) fs::remove_all("/tmp/tablecrate-bench/firststart-crc");
    return 0;
}
