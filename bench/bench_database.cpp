// Loading the table database: a database of N lines with a user file of 2,000 lines that
// all merge into database entries. Prints the time of loadDatabases and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "application/appstate.h"
#include "core/tabledb.h"

namespace {

// Takes the table types in place of a window's lists. It counts the calls, repeated types
// included, and keeps no strings, so it adds next to nothing to the measured load.
struct CountingTypes : tc::TypeListSink {
    std::size_t count = 0;
    void addTableType(const std::string&) override { ++count; }
};

// Both files build a checksum by the same formula, so a user line for table N carries exactly the
// checksum of database line N and can be matched to it.
void writeDatabase(const std::string& dir, int lines, int userLines) {
    std::ofstream db(dir + "Tablecrate.dat", std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        char crc[16];
        // The product wraps modulo 2^32. As the multiplier is odd, different i give different
        // checksums: 1 gives $9E3779B1, 2 gives $3C6EF362.
        std::snprintf(crc, sizeof crc, "$%08X", static_cast<unsigned>(i) * 2654435761u);
        db << "Table " << i << "\\1." << (i % 7) << "\\" << crc << "\\Author " << (i % 300) << "\\"
           << 1970 + i % 50 << "\\Company " << (i % 40) << "\\Original, Historic\\shot" << i << ".jpg/flyer"
           << i << ".jpg\\rules" << i << "\\" << (i % 3 ? "n" : "y") << "\\\\\r\n";
    }
    std::ofstream(dir + "Tablecrate.FPdat", std::ios::binary) << "";
    std::ofstream user(dir + "Tablecrate.userdat", std::ios::binary);
    for (int i = 0; i < userLines; ++i) {
        // 7919 shares no factor with 20,000 or 100,000, so the 2,000 targets all differ. With
        // 20,000 lines, i = 3 gives 23757 % 20000 = 3757.
        int target = (i * 7919) % lines;  // spread over the whole database
        char crc[16];
        std::snprintf(crc, sizeof crc, "$%08X", static_cast<unsigned>(target) * 2654435761u);
        user << "Table " << target << " (user)\\2.0\\" << crc << "\\?\\-\\\\Original\\mine.jpg\\?\\y\r\n";
    }
}

}  // namespace

int main() {
    const std::string base = (std::filesystem::temp_directory_path() / "tablecrate-bench-db").string();
    std::printf("%-10s %-10s %12s %14s\n", "lines", "userlines", "load ms", "peak RSS MiB");
    for (int lines : {20000, 100000}) {
        const std::string dir = base + std::to_string(lines) + "/";
        std::filesystem::create_directories(dir);
        writeDatabase(dir, lines, 2000);
        tc::AppState state;
        CountingTypes types;
        state.programDir = dir;
        state.typeLists = &types;
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            auto start = std::chrono::steady_clock::now();
            // All five rounds load into the same collection, so each later one starts from what
            // the round before left there.
            tc::loadDatabases(state.collection, state.collectionSettings());
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            best = std::min(best, ms);
        }
        std::size_t merged = 0;
        // Database lines have versions 1.0 to 1.6 and only user lines have 2.0, so this counts the
        // entries that took a user line's version.
        for (const tc::TableRecord& t : state.vpDatabase) merged += t.version == "2.0";
        // ru_maxrss is in KiB on Linux and is the peak of the whole process so far, so the second
        // row can't show less than the first.
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-10d %-10d %12.1f %14.1f   (%zu entries, %zu merged)\n", lines, 2000, best,
                    usage.ru_maxrss / 1024.0, state.vpDatabase.size(), merged);
        std::filesystem::remove_all(dir);
    }
    return 0;
}
