// Writes the demo collection into a program directory:
//   make_demo [--when-missing] <program directory> <demo player path>
// With --when-missing nothing is written while the demo database files and the demo table
// directory are there.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "demodata.h"

int main(int argc, char** argv) {
    bool whenMissing = false;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--when-missing") {
        whenMissing = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: make_demo [--when-missing] <program directory> <demo player path>\n");
        return 2;
    }
    std::string programDir = argv[first];
    if (programDir.empty() || programDir.back() != '/') programDir += '/';
    const std::string player = argv[first + 1];

    if (whenMissing && std::filesystem::exists(programDir + "Tablecrate.dat") &&
        std::filesystem::exists(programDir + "Tablecrate.FPdat") &&
        std::filesystem::is_directory(programDir + tc::demo::kDemoTableDir))
        return 0;

    // Pictures with text need a GUI application, but no display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    try {
        std::filesystem::create_directories(programDir);
        tc::demo::DemoSummary summary = tc::demo::writeDemoCollection(programDir, player);
        std::printf(
            "Demo collection in %s: %d Visual Pinball and %d Future Pinball entries, %zu table files, "
            "%d files written\n",
            programDir.c_str(), summary.vpEntries, summary.fpEntries, summary.tableFiles.size(),
            summary.filesWritten);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
