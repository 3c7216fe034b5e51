// The matching pass over generated collections under /tmp/tablecrate-bench:
//  - unchanged collections (every file in the match cache) of 1,000, 10,000 and 50,000
//    small table files in 100 directories against a 20,000-entry database, beside
//    `find DIR -iname '*.?pt'` over the same tree;
//  - a first pass over 20,000 new files identified by search names against 20,000
//    search-name entries (no CRC entries, no cache).
// Each pass runs in a fresh process of this program, so its peak memory is its own.
//   bench_matchpass            all of the above
//   bench_matchpass --pass DIR LABEL   one pass over a generated program directory
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "processes.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const std::string kRoot = "/tmp/tablecrate-bench/";
constexpr int kDirectories = 100;
constexpr int kEntries = 20000;

std::string number(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// A database line: name\version\searchname\authors\year\company\type\pictures\rules\latest\mark\.
std::string line(const std::string& name, const std::string& searchname) {
    return name + "\\1.0\\" + searchname + "\\Some Author, Another\\1995\\Some Company\\Original\\" + name +
           ".jpg\\" + name + " rules\\y\\\\\r\n";
}

// mixed: the first half of the entries are the CRCs of the first files, the second half
// search names that occur in the names of other files. byName: search names only, one
// per file, and no CRC entries.
void generate(const std::string& dir, int files, bool byName) {
    if (fs::exists(dir + "ready")) return;
    fs::remove_all(dir);
    fs::create_directories(dir + "tables");
    std::string database;
    database.reserve(static_cast<std::size_t>(kEntries) * 120);
    for (int i = 0; i < files; ++i) {
        std::string sub = dir + "tables/dir" + number(i % kDirectories, 3) + "/";
        if (i < kDirectories) fs::create_directories(sub);
        std::string content = "table file " + std::to_string(i) + " of the generated collection\n";
        std::string name;
        if (byName) {
            name = "Table " + number(i, 6) + "x v1.2.vpt";
        } else if (i % 2 == 0) {
            name = "table-" + number(i, 6) + ".vpt";
        } else {
            name = "Game " + number(i % (kEntries / 2), 5) + "z (mod) " + std::to_string(i) + ".vpt";
        }
        tc::bench::writeFileOrExit(sub + name, content);
        if (!byName && i % 2 == 0 && i / 2 < kEntries / 2)
            database += line("Table " + std::to_string(i), tc::crcText(tc::fileCrc(sub + name)));
    }
    if (byName) {
        for (int k = 0; k < kEntries; ++k)
            database += line("Table " + std::to_string(k), "Table " + number(k, 6) + "x");
    } else {
        int crcEntries = std::min(files / 2, kEntries / 2);
        for (int k = crcEntries; k < kEntries / 2; ++k)  // CRC entries of files that are not there
            database +=
                line("Absent " + std::to_string(k), tc::crcText(static_cast<std::uint32_t>(k) * 2654435761u));
        for (int k = 0; k < kEntries / 2; ++k)
            database += line("Game " + std::to_string(k), "Game " + number(k, 5) + "z");
    }
    tc::bench::writeFileOrExit(dir + "Tablecrate.dat", database);
    tc::bench::writeFileOrExit(dir + "Tablecrate.FPdat", "");
    tc::bench::writeFileOrExit(dir + "ready", "");
}

long peakMemoryKib() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runPass(const std::string& dir, const std::string& label) {
    auto start = Clock::now();
    tc::AppState state;
    state.programDir = dir;
    state.config.tableDirs = {dir + "tables/"};
    state.vpMatches = std::make_unique<tc::TMatches>(dir, tc::Family::VisualPinball);
    state.fpMatches = std::make_unique<tc::TMatches>(dir, tc::Family::FuturePinball);
    double cacheRead = seconds(start);
    auto t1 = Clock::now();
    tc::loadDatabases(state.collection, state.collectionSettings());
    double databases = seconds(t1);
    auto t2 = Clock::now();
    double cpu0 = tc::bench::ownProcessorSeconds();
    tc::NoProgress progress;
    tc::MatchResult result =
        tc::matchTables(state.collection, state.collection, state.matchSettings(), progress);
    double pass = seconds(t2);
    double passCpu = tc::bench::ownProcessorSeconds() - cpu0;
    auto t3 = Clock::now();
    state.vpMatches->write();
    state.fpMatches->write();
    double cacheWrite = seconds(t3);
    int counts[4] = {};
    for (const auto& [entry, code] : result.identified) ++counts[code];
    std::size_t files = result.identified.size();
    std::printf(
        "%-22s files %6zu | pass %7.3f s = %6.2f us/file (processor %6.3f s) | cache read %6.3f s, databases "
        "%6.3f s, "
        "cache write %6.3f s | cache %zu crc %d name %d new %d | peak memory %ld MiB\n",
        label.c_str(), files, pass, files ? pass * 1e6 / static_cast<double>(files) : 0.0, passCpu, cacheRead,
        databases, cacheWrite, static_cast<std::size_t>(counts[0]), counts[1], counts[2], counts[3],
        peakMemoryKib() / 1024);
    std::fflush(stdout);
    return 0;
}

void pass(const std::string& self, const std::string& dir, const std::string& label) {
    tc::bench::spawnAndWait({self, "--pass", dir, label}, false);
}

void timeFind(const std::string& dir) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto start = Clock::now();
        tc::bench::spawnAndWait({"find", dir + "tables", "-iname", "*.?pt"}, true);
        best = std::min(best, seconds(start));
    }
    std::printf("%-22s find DIR -iname '*.?pt': %7.3f s (best of 3)\n", "", best);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--pass") return runPass(argv[2], argv[3]);
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    std::printf("Unchanged collections: %d directories, %d database entries\n", kDirectories, kEntries);
    for (int files : {1000, 10000, 50000}) {
        std::string dir = kRoot + "unchanged-" + std::to_string(files) + "/";
        generate(dir, files, false);
        fs::remove(dir + "Tablecrate.matches");
        fs::remove(dir + "Tablecrate.FPmatches");
        pass(self, dir, "first pass " + std::to_string(files));
        for (int round = 1; round <= 3; ++round)
            pass(self, dir, "unchanged " + std::to_string(files) + " #" + std::to_string(round));
        timeFind(dir);
    }

    std::printf(
        "\nFirst pass over new files identified by search names (%d search-name entries, no CRC entries)\n",
        kEntries);
    std::string dir = kRoot + "new-by-name-20000/";
    generate(dir, 20000, true);
    for (int round = 1; round <= 3; ++round) {
        fs::remove(dir + "Tablecrate.matches");
        fs::remove(dir + "Tablecrate.FPmatches");
        pass(self, dir, "new by name #" + std::to_string(round));
    }
    return 0;
}
