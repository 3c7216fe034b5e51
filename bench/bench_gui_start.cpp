// The program's start to the filled window on the collections of bench_firststart (run it
// first): the same table files, taken over at their first scan, so that this is the second
// start a user meets. Every display type (0 to 8), each in a fresh process, offscreen; then,
// in the same process, a switch of the display type as the configuration dialog's OK makes
// it (everything reloaded and matched again). Wall and processor time of each.
//   bench_gui_start [N...]                  (default 1000 10000 50000; directories of 100)
//   bench_gui_start --start DIR TYPE LABEL  one start
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "display/settings.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "processes.h"
#include "support/scriptedprompts.h"
#include "timing.h"

using namespace tc;
using namespace tc::bench;

namespace {

const std::string kRoot = "/tmp/tablecrate-bench/firststart/";

long long residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long long kib = 0;
            status >> kib;
            return kib / 1024;
        }
    return 0;
}

void writeConfig(const std::string& dir, int displayType) {
    AppState state;
    state.programDir = dir;
    state.configId = "1";
    state.displayType = displayType;
    state.config.tableDirs = {dir + "tables/"};
    state.config.vpPath = "/opt/vpx/VPinballX_GL";
    state.vpDatFileSize = fileSizeOf(dir + "Tablecrate.dat");
    state.fpDatFileSize = fileSizeOf(dir + "Tablecrate.FPdat");
    saveConfig(state);
}

int runStart(int argc, char** argv, const std::string& dir, int displayType, const std::string& label) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    writeConfig(dir, displayType);
    const auto start = Clock::now();
    QApplication qt(argc, argv);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(dir, {});
    app.formMain->resize(1024, 700);
    app.formMain->show();
    app.FormShow();
    qt.processEvents();
    const double started = millisecondsSince(start);
    const double startProcessor = ownProcessorSeconds() * 1000;
    std::size_t tables = app.state.vpTables.size() + app.state.fpTables.size();
    std::printf(
        "%-34s %6zu tables: start to filled window %8.1f ms (processor %7.1f ms), peak memory %lld MiB\n",
        label.c_str(), tables, started, startProcessor, residentMiB());

    // The configuration dialog's OK with another display type: everything again.
    const int other = displayType == kCompactGrid ? kSimpleList : kCompactGrid;
    const double processorBefore = ownProcessorSeconds();
    const double switched = best(1, [&] {
        app.state.displayType = other;
        app.applyConfiguration();
        qt.processEvents();
    });
    const double switchProcessor = (ownProcessorSeconds() - processorBefore) * 1000;
    std::printf("%-34s %6s         switch to display type %d  %8.1f ms (processor %7.1f ms)\n", "", "", other,
                switched, switchProcessor);
    std::fflush(stdout);
    app.FormClose();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--start")
        return runStart(argc, argv, argv[2], std::atoi(argv[3]), argv[4]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000, 50000};
    for (int files : sizes) {
        const std::string dir = kRoot + "dirs-" + std::to_string(files) + "/";
        if (!fileExists(dir + "Tablecrate.matches")) {
            std::fprintf(stderr, "%s has not been scanned: run bench_firststart %d first\n", dir.c_str(),
                         files);
            return 1;
        }
        for (int displayType = kSimpleList; displayType <= kCompactList; ++displayType) {
            for (int round = 1; round <= 2; ++round)
                spawnAndWait({self, "--start", dir, std::to_string(displayType),
                              std::to_string(files) + " display type " + std::to_string(displayType) + " #" +
                                  std::to_string(round)});
        }
    }
    return 0;
}
