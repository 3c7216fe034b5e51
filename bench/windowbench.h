// What a window benchmark starts from: Qt without a screen (unless QT_QPA_PLATFORM names
// one), prompts that answer without a dialog, and a new temporary directory.
#pragma once

#include <QApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "application/appstate.h"
#include "application/config_file.h"
#include "support/scriptedprompts.h"

namespace tc::bench {

// Chooses the offscreen platform before the QApplication exists, unless one is chosen.
struct OffscreenUnlessSet {
    OffscreenUnlessSet() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
};

class WindowBench : private OffscreenUnlessSet {
public:
    WindowBench(int& argc, char** argv) : qt_(argc, argv), scope_(prompts_), directory_(makeDirectory()) {}

    // The temporary directory, ending with "/".
    const std::string& directory() const { return directory_; }

    // A 1024x768 JPEG screenshot at the path (relative to the directory), the size a real
    // one has.
    void saveScreenshot(const std::string& relativePath) const {
        QImage screenshot(1024, 768, QImage::Format_RGB32);
        screenshot.fill(Qt::darkGreen);
        screenshot.save(QString::fromStdString(directory_ + relativePath), "JPG", 90);
    }

    static void processEvents() { QApplication::processEvents(); }

    // An empty collection in the directory, as the program starts before the tables come:
    // empty databases, a "Screenshots" folder with one screenshot "shot.jpg", and the first
    // configuration with the display type and the directory's "tables/" folder.
    void writeEmptyCollection(int displayType) const {
        std::filesystem::create_directories(directory_ + "Screenshots");
        std::filesystem::create_directories(directory_ + "tables");
        saveScreenshot("Screenshots/shot.jpg");
        std::fclose(std::fopen((directory_ + "Tablecrate.dat").c_str(), "w"));
        std::fclose(std::fopen((directory_ + "Tablecrate.FPdat").c_str(), "w"));
        AppState config;
        config.programDir = directory_;
        config.displayType = displayType;
        config.config.tableDirs = {directory_ + "tables/"};
        saveConfig(config);
    }

private:
    static std::string makeDirectory() {
        char pattern[] = "/tmp/tablecrate-bench-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }

    QApplication qt_;
    ScriptedPrompts prompts_;
    PromptsScope scope_;
    std::string directory_;
};

}  // namespace tc::bench
