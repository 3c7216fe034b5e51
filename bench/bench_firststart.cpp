// The first start on a real collection and the second start after it: N copies of a real
// table file with table information (tests/data/real/strippedTable.vpx, 316 KB, a name and
// a version; made unique by bytes appended after the compound file), each found by a search
// name in a database entry whose fields are unknown, so that the automatic extraction fills
// them from the file's information. (50,000 copies take 16 GB.) The program directory has no media
// directories, as a new installation. N = 1,000, 10,000 and 50,000, in one directory and in directories of
// 100 files; first scan and second scan as the command line's scan does them (a fresh process each), beside
// `find DIR -name '*.vpx' -printf '%T@\n'` over the same tree; then the command line's scan as a whole
// process against that find, run by run in turn.
//   bench_firststart [N...]            the collections (default 1000 10000 50000)
//   bench_firststart --pass DIR LABEL  one scan over a generated program directory
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "editing/extraction_impl.h"
#include "matching/crc.h"
#include "matching/matchcaches.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "matching/walkahead.h"
#include "processes.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using tc::bench::secondsSince;

const std::string kRoot = "/tmp/tablecrate-bench/firststart/";
constexpr int kFilesPerDirectory = 100;

std::string number(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%06d", value);
    return text;
}

// The configuration the command line's scan reads: the tables and the databases' sizes.
void writeConfiguration(const std::string& dir) {
    tc::AppState state;
    state.programDir = dir;
    state.config.tableDirs = {dir + "tables/"};
    state.vpDatFileSize = tc::fileSizeOf(dir + "Tablecrate.dat");
    state.fpDatFileSize = tc::fileSizeOf(dir + "Tablecrate.FPdat");
    tc::saveConfig(state);
}

// The table files, the database and the configuration, once; later runs reuse them.
void generate(const std::string& dir, int files, bool manyDirectories, const std::string& table) {
    if (fs::exists(dir + "ready")) {
        if (!fs::exists(dir + "Tablecrate1.ini")) writeConfiguration(dir);
        return;
    }
    fs::remove_all(dir);
    fs::create_directories(dir + "tables");
    std::string database;
    for (int i = 0; i < files; ++i) {
        std::string sub = dir + "tables/";
        if (manyDirectories) {
            sub += "dir" + number(i / kFilesPerDirectory) + "/";
            if (i % kFilesPerDirectory == 0) fs::create_directories(sub);
        }
        std::string name = "bumper " + number(i);
        tc::bench::writeFileOrExit(sub + name + ".vpx", table + "copy " + std::to_string(i) + "\n");
        database += "Bumper " + std::to_string(i) + "\\\\" + name + "\\?\\?\\?\\?\\?\\?\\n\r\n";
    }
    tc::bench::writeFileOrExit(dir + "Tablecrate.dat", database);
    tc::bench::writeFileOrExit(dir + "Tablecrate.FPdat", "");
    writeConfiguration(dir);
    tc::bench::writeFileOrExit(dir + "ready", "");
}

// Back to a program directory that never saw the collection.
void firstStart(const std::string& dir) {
    for (const char* file :
         {"Tablecrate.matches", "Tablecrate.FPmatches", "Tablecrate.userdat", "Tablecrate.FPuserdat"})
        fs::remove(dir + file);
    for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots"}) fs::remove_all(dir + sub);
}

int runPass(const std::string& dir, const std::string& label) {
    tc::TableFileExtractor extractor;
    auto start = Clock::now();
    tc::AppState state;
    state.programDir = dir;
    state.config.tableDirs = {dir + "tables/"};
    // as the command line's scan does: the caches and the directories read while the
    // databases load
    tc::MatchCaches::OpeningAhead caches(state.collection, dir);
    state.collection.walkAhead = tc::startWalkAhead(state.matchSettings());
    tc::loadDatabases(state.collection, state.collectionSettings());
    const double databasesLoaded = secondsSince(start);
    caches.done();
    const double loaded = secondsSince(start);
    tc::NoProgress progress;
    tc::MatchResult result =
        tc::matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
    const double matched = secondsSince(start);
    state.vpMatches->write();
    state.fpMatches->write();
    double total = secondsSince(start);
    int counts[4] = {};
    for (const auto& [entry, code] : result.identified) ++counts[code];
    std::size_t files = result.identified.size();
    double cpu = tc::bench::ownProcessorSeconds();
    std::printf(
        "%-30s files %6zu | %7.3f s = %7.1f us/file (processor %6.3f s) | cache %d crc %d name %d new %d | "
        "unwritten %zu | databases %.3f, caches %.3f more, pass %.3f, cache written %.3f s\n",
        label.c_str(), files, total, files ? total * 1e6 / static_cast<double>(files) : 0.0, cpu, counts[0],
        counts[1], counts[2], counts[3], result.unwrittenFiles.size(), databasesLoaded,
        loaded - databasesLoaded, matched - loaded, total - matched);
    std::fflush(stdout);
    return 0;
}

double timedRun(const std::vector<std::string>& arguments) {
    auto start = Clock::now();
    tc::bench::spawnAndWait(arguments, true);
    return secondsSince(start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// find over the tables, and the command line's whole scan process (loading, output and end
// included) against it, run by run in turn.
void timeAgainstFind(const std::string& dir) {
    const std::vector<std::string> find = {"find", dir + "tables", "-name", "*.vpx", "-printf", "%T@\\n"};
    const std::vector<std::string> scan = {TABLECRATE_CLI_PROGRAM, "--program-dir", dir, "scan"};
    std::vector<double> finds, scans, ratios;
    timedRun(scan);  // the caches' files as the scans after it find them
    for (int i = 0; i < 9; ++i) {
        finds.push_back(timedRun(find));
        scans.push_back(timedRun(scan));
        ratios.push_back(scans.back() / finds.back());
    }
    std::printf(
        "%-30s find DIR -name '*.vpx' -printf '%%T@\\n': %7.3f s (best %.3f); "
        "tablecrate-cli scan as a process: %7.3f s (best %.3f); ratio run by run: median %.2f, "
        "best %.2f, worst %.2f (medians of 9)\n",
        "", median(finds), *std::min_element(finds.begin(), finds.end()), median(scans),
        *std::min_element(scans.begin(), scans.end()), median(ratios),
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--pass") return runPass(argv[2], argv[3]);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string table;
    if (!tc::readFileBytes(std::string(TABLECRATE_SOURCE_DIR) + "/tests/data/real/strippedTable.vpx",
                           table)) {
        std::fprintf(stderr, "cannot read the real table file\n");
        return 1;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000, 50000};
    for (int files : sizes)
        for (bool many : {false, true}) {
            std::string layout = many ? "dirs" : "one";
            std::string dir = kRoot + layout + "-" + std::to_string(files) + "/";
            generate(dir, files, many, table);
            std::string label = std::to_string(files) + (many ? " in dirs of 100" : " in one dir");
            firstStart(dir);
            tc::bench::spawnAndWait({self, "--pass", dir, "first  " + label}, false);
            for (int round = 1; round <= 2; ++round)
                tc::bench::spawnAndWait(
                    {self, "--pass", dir, "second " + label + " #" + std::to_string(round)}, false);
            timeAgainstFind(dir);
        }
    return 0;
}
