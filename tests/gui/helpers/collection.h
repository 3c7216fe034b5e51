// A small collection in a temporary program directory for the window tests: database
// files, table files, pictures and rules, configuration files, and the answers to modal
// dialogs.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "support/standinsimulator.h"
#include "support/tempdir.h"

namespace tc::test {

// Answers modal dialogs: every 20 ms, a newly active modal window is handed to the handler
// (which must close it); without a handler it is rejected. The names of the windows met
// are kept.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget*)> handler = {}) : handler_(std::move(handler)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_) return;
            last_ = modal;
            seen.push_back(modal->objectName().toStdString());
            if (handler_)
                handler_(modal);
            else
                modal->close();
        });
        timer_.start();
    }
    void setHandler(std::function<void(QWidget*)> handler) { handler_ = std::move(handler); }
    // Lets the next window be answered even when it is the same object again.
    void forget() { last_ = nullptr; }

    std::vector<std::string> seen;

private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QWidget* last_ = nullptr;
};

// The collection:
//   Tablecrate.dat: Big Game 1.0 (search name), Big Game 1.1 (search name), Old Timer 2
//   (Historic), Fantasy 1 (Original); Tablecrate.FPdat: Space Race 1.
//   tables/: Big Game.vpt, BigGame11.vpt, Old Timer.vpt, Fantasy.vpt, Mystery.vpt
//   (unknown), Space Race.fpt, bgrules.txt (rules of Big Game).
class Collection {
public:
    Collection() {
        dir.write(
            "Tablecrate.dat",
            "Big Game\\1.0\\big game\\Joe\\1980\\Bally\\VPinMame\\bg.jpg/bgf1.jpg/bgf2.jpg\\bgrules\\n\r\n"
            "Big Game\\1.1\\biggame11\\Joe\\1981\\Bally\\VPinMame\\bg.jpg\\bgrules\\y\r\n"
            "Old Timer\\2\\old timer\\Ann\\1960\\Gottlieb\\Historic\\ot.jpg/otf1.jpg\\otrules\\y\r\n"
            "Fantasy\\1\\fantasy\\Bob\\2005\\-\\Original\\-\\-\\y\r\n");
        dir.write("Tablecrate.FPdat", "Space Race\\1\\space race\\Cy\\2006\\-\\Original\\sr.jpg\\-\\y\r\n");
        for (const char* name : {"Big Game.vpt", "BigGame11.vpt", "Old Timer.vpt", "Fantasy.vpt",
                                 "Mystery.vpt", "Space Race.fpt"})
            dir.write(std::string("tables/") + name, std::string("table file ") + name);
        dir.write("tables/bgrules.txt", "Big Game rules: light the lanes");
    }

    std::string program() const { return dir.path(); }
    std::string tables() const { return dir / "tables/"; }

    // A configuration file in the current format.
    void writeConfig(const std::string& configId, int displayType, const std::vector<std::string>& tableDirs,
                     const std::string& vpPath = "/opt/vpx/VPinballX_GL", const std::string& fpPath = "",
                     bool killAfterPlay = true) const {
        AppState state;
        state.programDir = program();
        state.configId = configId;
        state.displayType = displayType;
        state.config.vpPath = vpPath;
        state.config.fpPath = fpPath;
        state.config.tableDirs = tableDirs;
        state.config.killAfterPlay = killAfterPlay;
        state.vpDatFileSize = fileSizeOf(program() + "Tablecrate.dat");
        state.fpDatFileSize = fileSizeOf(program() + "Tablecrate.FPdat");
        saveConfig(state);
    }

    // A JPEG picture of the given size.
    std::string picture(const std::string& name, int width, int height) const {
        const std::string path = dir / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(QString::fromStdString(path), "JPG");
        return path;
    }

    // A script that stands in for a simulator (which cannot run here): it records its
    // working directory and arguments in name + ".record".
    std::string standInSimulator(const std::string& name) const { return writeStandInSimulator(dir, name); }

    TempDir dir;
};

}  // namespace tc::test
