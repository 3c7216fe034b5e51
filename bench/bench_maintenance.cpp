// The reports and the database check at scale: a database of 100,000 lines (a fifth of
// them search strings, some repeated) and 20,000 found tables whose media exist in part.
// Prints the best time of a few runs of each against its budget.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "maintenance/csvexport.h"
#include "maintenance/dbcheck.h"
#include "maintenance/reports.h"
#include "matching/progress.h"
#include "timing.h"

namespace {

constexpr int kDatabaseLines = 100000;
constexpr int kFoundTables = 20000;

std::string crcOf(int i) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "$%08X", static_cast<unsigned>(i) * 2654435761u);
    return crc;
}

std::string searchOf(int i) { return i % 5 == 0 ? "search text " + std::to_string(i % 19997) : crcOf(i); }

void writeDatabase(const std::string& dir) {
    std::ofstream db(dir + "Tablecrate.dat", std::ios::binary);
    for (int i = 0; i < kDatabaseLines; ++i)
        db << "Table " << i / 3 << "\\1." << (i % 3) << "\\" << searchOf(i)
           << "\\Author\\1990\\Company\\Original\\shot" << i << ".jpg/flyer" << i << ".jpg\\rules" << i
           << "\\" << (i % 3 == 2 ? "y" : "n") << "\\\\\r\n";
    std::ofstream(dir + "Tablecrate.FPdat", std::ios::binary) << "";
}

void addFoundTables(tc::AppState& state, const std::string& dir) {
    for (int i = 0; i < kFoundTables; ++i) {
        const int entry = i * 5 + 1;  // checksum entries, mostly older versions
        const std::string tableDir = dir + "tables/" + std::to_string(i % 100) + "/";
        auto* node = new tc::TableNode;
        tc::TableRecord& t = node->info;
        t.name = "Table " + std::to_string(entry / 3);
        t.version = "1." + std::to_string(entry % 3);
        t.searchname = searchOf(entry);
        t.tabletype = "Original";
        t.filepath = tableDir + t.name + ".vpx";
        t.pictures = {"shot" + std::to_string(entry) + ".jpg", "flyer" + std::to_string(entry) + ".jpg", "",
                      ""};
        // Odd tables name a rules file that writeMedia does not create, so the missing files
        // report has something to find; even tables name none.
        t.rulesfile = i % 2 ? tableDir + "rules" + std::to_string(entry) + ".txt" : "";
        state.vpTables.pushBack(node);
    }
}

void writeMedia(const std::string& dir) {
    std::filesystem::create_directories(dir + "Screenshots");
    for (int i = 0; i < 100; ++i) std::filesystem::create_directories(dir + "tables/" + std::to_string(i));
    // Even tables get both pictures, odd ones neither. Numbers and directories must match
    // addFoundTables: i = 2 gives Screenshots/shot11.jpg and tables/2/flyer11.jpg.
    for (int i = 0; i < kFoundTables; i += 2) {
        const int entry = i * 5 + 1;
        std::ofstream(dir + "Screenshots/shot" + std::to_string(entry) + ".jpg") << "x";
        std::ofstream(dir + "tables/" + std::to_string(i % 100) + "/flyer" + std::to_string(entry) + ".jpg")
            << "x";
    }
}

}  // namespace

int main() {
    using namespace tc::bench;
    // The closing slash is needed, since file names are appended directly.
    const std::string dir =
        (std::filesystem::temp_directory_path() / "tablecrate-bench-maintenance/").string();
    // The media stay for later runs, with Screenshots as the sign that they exist. After a change
    // to writeMedia, delete the directory by hand, or the old files are measured.
    if (!std::filesystem::exists(dir + "Screenshots")) {
        std::filesystem::create_directories(dir);
        writeMedia(dir);
    }
    writeDatabase(dir);
    tc::AppState state;
    state.programDir = dir;
    // Reads the file just written, so it must come after writeDatabase. The found tables are then
    // added directly, without a matching pass.
    tc::loadDatabases(state.collection, state.collectionSettings());
    addFoundTables(state, dir);
    std::printf("%d database lines, %d found tables\n", kDatabaseLines, kFoundTables);

    tc::NoProgress progress;
    // Each timed call stores its report's length here, to be printed after the timing.
    std::size_t size = 0;
    report("database check (file read included)",
           best(5,
                [&] {
                    size = tc::checkDatabaseFile(state.collection, state.programDir,
                                                 tc::Family::VisualPinball, progress)
                               .text.size();
                }),
           1000);
    std::printf("  report %zu bytes\n", size);
    report("missing files report (existence checks)",
           best(5,
                [&] {
                    size =
                        tc::missingFilesReport(state.collection, state.programDir, state.config).text.size();
                }),
           1000);
    std::printf("  report %zu bytes\n", size);
    report("newer versions report",
           best(5, [&] { size = tc::newerVersionsReport(state.collection, state.programDir).text.size(); }),
           1000);
    std::printf("  report %zu bytes\n", size);
    report("missing screenshots report (100,000 entries)",
           best(3,
                [&] {
                    size = tc::missingScreenshotsReport(state.collection, state.programDir,
                                                        tc::Family::VisualPinball)
                               .text.size();
                }),
           1000);
    // These point into the records of state.vpTables, so the list must stay unchanged until the
    // export is done. Collecting them is not part of the timing.
    std::vector<const tc::TableRecord*> found;
    for (const tc::TableRecord& table : state.vpTables) found.push_back(&table);
    const std::vector<int> allFields{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    report("export of 20,000 rows, all fields (file written)",
           best(5, [&] { tc::writeExportFile(dir + "export.csv", allFields, found); }), 500);
    return 0;
}
