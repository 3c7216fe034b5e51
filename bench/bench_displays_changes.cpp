// Timed run of a change of one table with 50,000 found tables (or the number given as the
// first argument), offscreen, in a list, a grid and a tree display: a rating and a favourite
// mark made through the collection, each with its file written and the rows that show the
// table changed (every found version of a rated table, every entry of a favourite's name).
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "application/appstate.h"
#include "core/favourites.h"
#include "display/gui/maindisplay.h"
#include "display/settings.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "timing.h"
#include "windowbench.h"

using namespace tc;
using namespace tc::bench;

namespace {

constexpr int kDefaultTables = 50000;

}  // namespace

int main(int argc, char** argv) {
    WindowBench bench(argc, argv);
    const int tables = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultTables;

    const std::string programDir = bench.directory();
    // An empty collection is started first, as the program does; the tables come after.
    bench.writeEmptyCollection(kCompactList);
    Application app(programDir, {});
    AppState& state = app.state;
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();

    std::mt19937 random(20240);
    const char* types[] = {"SS", "EM", "Original", "Historic"};
    std::vector<TableNode*> nodes;
    for (int i = 0; i < tables; ++i) {
        auto* node = new TableNode;
        TableRecord& info = node->info;
        info.name = "Table " + std::to_string(random() % 100000) + " Deluxe";
        info.version = std::to_string(1 + random() % 3) + "." + std::to_string(random() % 10);
        info.tabletype = types[random() % std::size(types)];
        info.company = "Company " + std::to_string(random() % 50);
        info.filepath = programDir + "tables/" + info.name + ".vpt";
        state.vpTables.pushBack(node);
        nodes.push_back(node);
    }

    std::printf("%d found tables, offscreen; a change of the table in the middle of the list\n", tables);
    // The files alone, as the collection's store writes them.
    int fileRating = 0;
    const double ratingFile = best(5, [&] {
        saveRating(programDir, nodes[0]->info.name, nodes[0]->info.tabletype, ++fileRating % 10,
                   Family::VisualPinball);
    });
    report("ratings file written", ratingFile, 5);
    const struct {
        int type;
        const char* rating;
        const char* favourite;
    } displays[] = {
        {kCompactList, "rating: compact list", "favourite: compact list"},
        {kCompactGrid, "rating: compact grid", "favourite: compact grid"},
        {kSimpleTree, "rating: simple tree", "favourite: simple tree"},
    };
    for (const auto& display : displays) {
        state.displayType = display.type;
        app.createDisplay(display.type);
        form.display()->loadSettings();
        for (const TableRecord& info : state.vpTables) form.display()->addTableType(info.tabletype);
        form.display()->fillDisplay();
        bench.processEvents();
        TableNode* changed = nodes[nodes.size() / 2];
        int rating = 0;
        const double rate = best(5, [&] {
            state.collection.setRating(*changed, ++rating % 10);
            bench.processEvents();
        });
        const double favourite = best(5, [&] {
            state.collection.toggleFavourite(*changed);
            bench.processEvents();
        });
        report(display.rating, rate, 5);
        report(display.favourite, favourite, 5);
    }
    app.FormClose();
    std::filesystem::remove_all(programDir);
    return 0;
}
