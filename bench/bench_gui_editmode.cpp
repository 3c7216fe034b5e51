// The administrator's edit mode with a database of 100,000 lines, offscreen: switching it
// on (the database read and the grid filled) and filling the grid again, against the
// grid's budget.
#include <QAction>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "application/appstate.h"
#include "application/config_file.h"
#include "display/gui/maindisplay.h"
#include "display/gui/stringgridgv.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "timing.h"
#include "windowbench.h"

using namespace tc;
using namespace tc::bench;

int main(int argc, char** argv) {
    WindowBench bench(argc, argv);

    const std::string programDir = bench.directory();
    {
        // The stream closes at the end of this block, so the whole database is written out before
        // the application starts on the directory.
        std::ofstream db(programDir + "Tablecrate.dat", std::ios::binary);
        for (int i = 0; i < 100000; ++i) {
            char crc[16];
            // The multiplier is odd, so modulo 2^32 no two lines share a value; i = 1 gives
            // $9E3779B1.
            std::snprintf(crc, sizeof crc, "$%08X", static_cast<unsigned>(i) * 2654435761u);
            // For i = 1 this gives Table 1, version 1.1, year 1971 and the flag n; every third
            // line, from i = 0, gets y.
            db << "Table " << i << "\\1." << (i % 7) << "\\" << crc << "\\Author " << (i % 300) << "\\"
               << 1970 + i % 50 << "\\Company " << (i % 40) << "\\Original\\shot" << i << ".jpg/flyer" << i
               << ".jpg\\rules" << i << "\\" << (i % 3 ? "n" : "y") << "\\\\\r\n";
        }
        std::ofstream(programDir + "Tablecrate.FPdat").close();
    }
    {
        // The scope destroys the application before its directory is removed below.
        Application app(programDir, {"-admin"});
        app.state.displayType = 1;
        saveConfig(app.state);
        app.FormShow();
        app.formMain->resize(1024, 700);
        app.formMain->show();
        bench.processEvents();
        QAction* editMode = app.formMain->findChild<QAction*>("menuItemTablecratedatEditMode");
        // One run only, as a second would trigger the action again and leave the mode. Events are
        // processed inside the timed part so that work Qt has queued counts too.
        const double switchOn = best(1, [&] {
            editMode->trigger();
            bench.processEvents();
        });
        // The heading row is left out of the count.
        std::printf("grid rows: %d\n", app.formMain->findChild<TStringGridGV*>("StringGrid")->rowCount() - 1);
        // Unlike the switch, the fill can be repeated, so the best of three counts.
        const double fill = best(3, [&] {
            app.formMain->display()->fillDisplay();
            bench.processEvents();
        });
        report("edit mode on (100,000 lines read, grid filled)", switchOn, 1500);
        report("edit mode grid fill of 100,000 rows", fill, 1000);
        editMode->trigger();
        app.formMain->close();
    }
    std::filesystem::remove_all(programDir);
    return 0;
}
