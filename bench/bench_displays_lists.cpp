// Timed run of the list displays with 20,000 found tables, offscreen: filling the compact
// list and the list multi window, moving a table type to the Hide list (with the refill),
// a click's preview, and writing and reading a settings file.
#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "application/appstate.h"
#include "display/gui/maindisplay.h"
#include "display/settings.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "timing.h"
#include "windowbench.h"

using namespace tc;
using namespace tc::bench;

namespace {

constexpr int kTables = 20000;

}  // namespace

int main(int argc, char** argv) {
    WindowBench bench(argc, argv);

    const std::string programDir = bench.directory();
    // An empty collection is started first, as the program does; the tables come after.
    bench.writeEmptyCollection(kCompactList);
    Application app(programDir, {});
    AppState& state = app.state;
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();

    // A fixed seed, so that each run of a build lists the same tables and its times can be
    // compared.
    std::mt19937 random(20240);
    const char* types[] = {"SS", "EM", "Original", "VPinMame", "Historic", "?", "-", "Computer Game Remake"};
    for (int i = 0; i < kTables; ++i) {
        auto* node = new TableNode;
        TableRecord& info = node->info;
        info.name = "Table " + std::to_string(random() % 100000) + " Deluxe";
        info.version = std::to_string(1 + random() % 3) + "." + std::to_string(random() % 10);
        info.tabletype = types[random() % std::size(types)];
        // About one table in twenty is a favourite, some 1,000 of the 20,000, so the favourites
        // type has entries to show.
        info.favourite = random() % 20 == 0 ? 1 : 0;
        info.filepath = programDir + "tables/" + info.name + ".vpt";
        info.pictures[0] = "shot.jpg";
        state.vpTables.pushBack(node);
    }

    // Switches to a display and gives it its settings and types, but leaves it unfilled, so that
    // the first fill falls into the timed runs. form.display() is asked for only after
    // createDisplay, which replaces the display. The favourites type is added separately because
    // no table has it as its own type.
    auto prepare = [&](int type) {
        state.displayType = type;
        app.createDisplay(type);
        form.display()->loadSettings();
        for (const TableRecord& info : state.vpTables) form.display()->addTableType(info.tabletype);
        form.display()->addTableType(kFavouriteType);
        bench.processEvents();
    };

    prepare(kCompactList);
    const double fillCompact = best(3, [&] {
        form.display()->fillDisplay();
        bench.processEvents();
    });
    // Counts up across the runs, so that each click goes to another row: 0, 1, then 2. The rows
    // exist because the fills above ran first.
    int row = 0;
    const double click = best(3, [&] {
        form.findChild<QListWidget*>("ListBox")->setCurrentRow(row++);
        // Setting the row from code sends no mouse click, so the form's handler is called
        // directly.
        form.ListBoxClick();
        bench.processEvents();
    });
    // Each run hides EM and then shows everything hidden again, so the next run finds the same
    // types to work on. The old selection is cleared first, as any other selected type would be
    // moved along with EM.
    const double hideType = best(3, [&] {
        form.findChild<QListWidget*>("ListBoxShow")->clearSelection();
        // The row is looked up by its text, since a type that was hidden and shown again need not
        // return to its old position.
        for (int i = 0; i < form.findChild<QListWidget*>("ListBoxShow")->count(); ++i)
            if (form.findChild<QListWidget*>("ListBoxShow")->item(i)->text() == "EM")
                form.findChild<QListWidget*>("ListBoxShow")->item(i)->setSelected(true);
        form.ButtonHideClick();
        form.findChild<QListWidget*>("ListBoxHide")->selectAll();
        form.ButtonShowClick();
        bench.processEvents();
    });

    prepare(kListMultiWindow);
    const double fillMulti = best(3, [&] {
        form.display()->fillDisplay();
        bench.processEvents();
    });
    // The list belongs to a newly filled display, so the clicks start again from the first row.
    row = 0;
    const double clickMulti = best(3, [&] {
        form.findChild<QListWidget*>("ListBox")->setCurrentRow(row++);
        form.ListBoxClick();
        bench.processEvents();
    });

    // A settings file with 500 hidden types, written and read.
    DisplaySettingsValues values;
    for (int i = 0; i < 500; ++i) values.hiddenTypes.push_back("Type " + std::to_string(i));
    const std::string file = displaySettingsFile(programDir, "1", kListMultiWindow);
    // One time for both steps. The same display type is passed to the writer and the reader, and
    // the values read are dropped, so the open display is not changed by them.
    const double settings = best(5, [&] {
        writeDisplaySettings(file, kListMultiWindow, values);
        readDisplaySettings(file, kListMultiWindow);
    });

    std::printf("%d found tables, offscreen\n", kTables);
    report("fill compact list", fillCompact, 300);
    report("fill list multi window", fillMulti, 300);
    report("hide a type and show it again (two refills)", hideType, 600);
    report("click: compact list preview", click, 50);
    report("click: list multi window preview", clickMulti, 50);
    report("settings file written and read", settings, 20);
    // Closed while the program directory still exists, so that anything written on closing has a
    // place to go and is removed with the rest.
    app.FormClose();
    std::filesystem::remove_all(programDir);
    return 0;
}
