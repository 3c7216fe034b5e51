// Timed run of the ROM browser with 2,000 games, offscreen, on the tests' stand-in for
// libpinmame (the real library cannot run here): the whole filling as a showing does it
// (the library's list, the grid rows, the sort), the library's list alone, and a sort by
// each column from a heading click.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "application/appstate.h"
#include "configuration/configuration.h"
#include "display/gui/stringgridgv.h"
#include "matching/progress.h"
#include "timing.h"
#include "vpinmame/gui/formvpinmame.h"
#include "vpinmame/pinmamecontroller.h"
#include "windowbench.h"

using namespace tc;
using namespace tc::bench;

namespace {

constexpr int kGames = 2000;
constexpr double kBudgetMs = 100;

}  // namespace

int main(int argc, char** argv) {
    WindowBench bench(argc, argv);

    const std::string pinmameDir = bench.directory();
    std::filesystem::create_directories(pinmameDir + "roms");
    // Games in the library's order (by ROM name), descriptions and makers in no order.
    std::mt19937 random(7);
    const char* makers[] = {"Williams",  "Bally", "Gottlieb", "Stern",
                            "Data East", "Sega",  "Zaccaria", "Atari"};
    std::ofstream games(pinmameDir + "standin-games.txt");
    for (int i = 0; i < kGames; ++i) {
        char rom[16];
        std::snprintf(rom, sizeof rom, "g%04d_l%d", i, i % 9);
        const int parent = i % 5 == 4 ? i - 1 : -1;
        char parentRom[16] = "";
        if (parent >= 0) std::snprintf(parentRom, sizeof parentRom, "g%04d_l%d", parent, parent % 9);
        games << rom << '|' << parentRom << "|Table " << random() % 100000 << " (" << rom << ")|"
              << 1975 + random() % 40 << '|' << makers[random() % 8] << '\n';
        if (i % 10 != 9) std::ofstream(pinmameDir + "roms/" + rom + ".zip") << "zip";
    }
    games.close();

    Configuration config;
    config.pinmameLibrary = TABLECRATE_PINMAME_STANDIN;
    config.pinmamePath = pinmameDir;
    PinMameController controller(config);
    controller.systemLibraryName.clear();
    if (!controller.connect()) {
        std::fprintf(stderr, "the stand-in library %s cannot be loaded\n", TABLECRATE_PINMAME_STANDIN);
        return 1;
    }
    AppState state;
    NoProgress progress;
    TFormVPinMame browser(state.start, controller, progress);
    TStringGridGV* grid = browser.findChild<TStringGridGV*>("StringGrid");

    std::printf("ROM browser, %d games (%d with ROMs), offscreen, best of 5\n", kGames, kGames - kGames / 10);
    report("library's game list alone", best(5, [&] { controller.reloadGames(); }), kBudgetMs);
    report("fill and sort (a showing, with the list)", best(5, [&] { browser.FormShow(); }), kBudgetMs);
    std::printf("  rows: %d\n", grid->rowCount() - 1);
    const char* columns[] = {"Table", "Year", "Company", "ROM", "Clone Of", "State"};
    for (int col = 0; col < 6; ++col) {
        // Each run starts from the rows in another column's order.
        double fastest = 1e30;
        for (int run = 0; run < 5; ++run) {
            grid->sortByColumn(col == 0 ? 2 : 0, run % 2 == 0);
            const auto start = Clock::now();
            grid->headingClick(col);
            fastest = std::min(fastest, millisecondsSince(start));
        }
        std::string what = std::string("sort by ") + columns[col] + " (heading click)";
        report(what.c_str(), fastest, kBudgetMs);
    }
    std::filesystem::remove_all(pinmameDir);
    return 0;
}
