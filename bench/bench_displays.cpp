// Timed run of the collection views with 20,000 found tables (or the number given as the
// first argument), offscreen: filling the compact grid, sorting by a column, filling the
// compact tree and the tree grouped by company, the first selection's preview, and the
// memory the grid and the compact tree take.
#include <unistd.h>

#include <QApplication>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "application/appstate.h"
#include "application/config_file.h"
#include "display/gui/griddisplays.h"
#include "display/gui/jpegimage.h"
#include "display/gui/stringgridgv.h"
#include "display/gui/treedisplays.h"
#include "display/settings.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "timing.h"
#include "windowbench.h"

using namespace tc;
using namespace tc::bench;

namespace {

constexpr int kDefaultTables = 20000;

// Resident memory in bytes.
long long residentBytes() {
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // multiplication by the page size. If the file can't be read, both stay 0 and so does the
    // result.
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBench bench(argc, argv);
    // atoi gives 0 for text that is no number, and max turns that into 1, so the divisions by
    // kTables below never divide by zero.
    const int kTables = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultTables;

    const std::string programDir = bench.directory();
    std::filesystem::create_directories(programDir + "tables");
    std::filesystem::create_directories(programDir + "Screenshots");
    // One picture serves all tables: each record made below names shot.jpg as its first picture.
    bench.saveScreenshot("Screenshots/shot.jpg");

    {
        // The enclosing block destroys the application and its window before the directory they
        // work in is removed at the end.
        Application app(programDir, {});
        AppState& state = app.state;
        TFormMain& form = *app.formMain;
        // A configured program with empty databases: showing the window runs the start-up
        // sequence, which finds nothing; the tables are put into the lists afterwards.
        std::ofstream(programDir + "Tablecrate.dat").close();
        std::ofstream(programDir + "Tablecrate.FPdat").close();
        state.displayType = kCompactGrid;
        // Saved before show(), so that the start-up sequence meets a configuration that already
        // exists.
        saveConfig(state);
        form.resize(1024, 700);
        form.show();
        // Handling events can queue more of them, so several rounds are run to let the start-up
        // work finish before the lists are filled by hand.
        for (int i = 0; i < 10; ++i) bench.processEvents();

        // The fixed seed makes a build generate the same tables on each run, which keeps its times
        // comparable. Names are drawn from 100,000 numbers, so some of them occur more than once.
        std::mt19937 random(20240);
        const char* companies[] = {"Williams", "Bally", "Gottlieb", "Stern",    "Data East",
                                   "Atari",    "Sega",  "Capcom",   "Zaccaria", "Game Plan",
                                   "?",        "-",     "Original"};
        const char* types[] = {"SS", "EM", "Original", "VPinMame", "Historic", "?"};
        for (int i = 0; i < kTables; ++i) {
            auto* node = new TableNode;
            TableRecord& info = node->info;
            info.name = "Table " + std::to_string(random() % 100000) + " Deluxe";
            info.version = std::to_string(1 + random() % 3) + "." + std::to_string(random() % 10);
            info.authors = "Author " + std::to_string(random() % 800);
            info.year = std::to_string(1960 + random() % 60);
            info.company =
                companies[random() % std::size(companies)] + std::string(random() % 4 == 0 ? " Inc." : "");
            info.tabletype = types[random() % std::size(types)];
            info.filepath =
                programDir + "tables/dir" + std::to_string(random() % 50) + "/" + info.name + ".vpt";
            // Month and day always have two digits, as in 2007-03-14, so the order of the texts is
            // also the order of the dates.
            info.filedate = std::to_string(2005 + random() % 18) + "-0" + std::to_string(1 + random() % 9) +
                            "-1" + std::to_string(random() % 10);
            // Ratings take only eleven values, 255 for about a third of the tables and 1 to 10 for
            // the rest, so a sort by rating has to deal with many ties.
            info.rating = random() % 3 == 0 ? 255 : static_cast<std::uint8_t>(1 + random() % 10);
            info.pictures[0] = "shot.jpg";
            // Adding i to 10000000 gives every table its own search name with eight digits after
            // the dollar sign: the first is $10000000, the next $10000001.
            info.searchname = "$" + std::to_string(10000000 + i);
            state.vpTables.pushBack(node);
        }

        // Read after the records are in the list, so that their own memory isn't counted as the
        // grid's.
        const long long before = residentBytes();

        // Compact grid.
        state.displayType = kCompactGrid;
        app.createDisplay(kCompactGrid);
        // The tables were put into the list directly, so their types have to be handed to the
        // display here. The same few types are passed again and again, once per table.
        for (const TableRecord& info : state.vpTables) form.display()->addTableType(info.tabletype);
        form.display()->loadSettings();
        bench.processEvents();
        // Events are handled inside the timed function, so that work the fill only queues, such as
        // painting, is part of the time.
        const double fillGrid = best(3, [&] {
            form.display()->fillDisplay();
            bench.processEvents();
        });
        const long long afterGrid = residentBytes();

        TStringGridGV* grid = form.findChild<TStringGridGV*>("StringGrid");
        // All three runs click the same heading, so the second and third start from rows already
        // sorted by this column. The best time may therefore come from one of those and not from
        // the first sort.
        const double sortText = best(3, [&] {
            grid->headingClick(2);
            bench.processEvents();
        });
        const double sortNumber = best(3, [&] {
            grid->headingClick(1);
            bench.processEvents();
        });
        const double sortDate = best(3, [&] {
            grid->headingClick(6);
            bench.processEvents();
        });

        // First selection's preview: a row selected as a click does, its screenshot decoded
        // and shown; then the best of a few more.
        form.findChild<QRadioButton*>("RadioButtonScreenshot")->setChecked(true);
        // Both measurements below share this counter: the first preview takes row 1 and the later
        // ones rows 2, 3 and 4, so no run selects a row that is selected already.
        int row = 1;
        auto select = [&] {
            grid->selectRow(row++);
            form.StringGridClick();
            bench.processEvents();
        };
        // A single run, because the best of several would hide what only the first preview costs.
        const double firstPreview = best(1, select);
        const double preview = best(3, select);
        // Without a decoded picture the two preview times would mean little. The message only
        // warns; the run goes on and prints them.
        if (form.findChild<TJPEGImage*>("JPEGImageScreenshot")->isEmpty())
            std::printf("the preview shows no screenshot\n");

        // Compact tree without groups: the memory of its first fill, then the time of a refill.
        app.createDisplay(kCompactTree);
        for (const TableRecord& info : state.vpTables) form.display()->addTableType(info.tabletype);
        bench.processEvents();
        // Read after the display is made and its events are handled, so the difference covers the
        // filling alone. Memory freed by the grid but still held by the process can be used again
        // here, which makes the difference smaller.
        const long long beforeCompactTree = residentBytes();
        // Timed by hand, because the memory has to be read right after the first fill, before the
        // refills below can change it.
        const auto compactStart = Clock::now();
        form.display()->fillDisplay();
        bench.processEvents();
        const double firstFillCompactTree = millisecondsSince(compactStart);
        const long long afterCompactTree = residentBytes();
        const double fillCompactTree = best(3, [&] {
            form.display()->fillDisplay();
            bench.processEvents();
        });

        // Tree grouped by company.
        app.createDisplay(kSimpleTree);
        for (const TableRecord& info : state.vpTables) form.display()->addTableType(info.tabletype);
        // The cast is unchecked and holds only because createDisplay(kSimpleTree) has just made
        // this display. The sort type must be set before the fills, which use it to group by
        // company.
        auto* tree = static_cast<TMainDisplaySimpleTree*>(form.display());
        tree->sortType = 3;
        double fillTree = best(3, [&] {
            tree->fillDisplay();
            bench.processEvents();
        });

        std::printf("%d found tables, offscreen\n", kTables);
        report("fill compact grid", fillGrid, 300);
        report("sort by a text column (Author(s))", sortText, 100);
        report("sort by the numeric column (R.)", sortNumber, 100);
        report("sort by the date column", sortDate, 100);
        report("first fill of the compact tree", firstFillCompactTree, 500);
        report("fill compact tree", fillCompactTree, 500);
        report("fill tree grouped by company", fillTree, 500);
        report("first selection's preview (compact grid)", firstPreview, 50);
        report("a later selection's preview", preview, 50);
        // This difference includes making the grid display, since the first reading came before
        // createDisplay, while the tree's figures leave that out. A growth of 20 MB over 20,000
        // tables would print as 1000 bytes.
        std::printf("%-44s %8.0f bytes\n", "memory per shown table, grid",
                    static_cast<double>(afterGrid - before) / kTables);
        std::printf("%-44s %8.1f MB\n", "memory of the filled grid",
                    static_cast<double>(afterGrid - before) / 1e6);
        std::printf("%-44s %8.1f MB\n", "memory of the filled compact tree",
                    static_cast<double>(afterCompactTree - beforeCompactTree) / 1e6);
        std::printf("%-44s %8.0f bytes\n", "memory per shown table, compact tree",
                    static_cast<double>(afterCompactTree - beforeCompactTree) / kTables);
    }
    std::filesystem::remove_all(programDir);
    return 0;
}
