// The program entry: the Qt application, the prompts of the windows, the program directory
// with one window on it, the application's windows, and the message loop until the main
// window closes.
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/fileops.h"
#include "core/programdir.h"
#include "core/startoptions.h"
#include "core/version.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/commandlinetable.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtprompts.h"
#include "platform/gui/singleinstance.h"

namespace {

std::string currentDirectory() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

// The demo generator and the demo player: beside the program in the build tree, in
// libexec when installed.
std::string demoTool(const std::string& executableDir, const std::string& name) {
    for (const std::string& candidate : {executableDir + "../libexec/tablecrate/" + name,
                                         executableDir + name, executableDir + "../demo/" + name})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return std::string();
}

void fail(const std::string& text) {
    tc::prompts().message(tc::PromptKind::Error, "Tablecrate", text, tc::PromptButtons::Ok);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts: they need no display.
    switch (tc::startInformationWanted(std::vector<std::string>(argv + 1, argv + argc))) {
        case tc::StartInformation::Help:
            std::cout << tc::startHelpText() << std::flush;
            return std::cout ? 0 : 1;
        case tc::StartInformation::Version:
            std::cout << "tablecrate " << tc::kVersionNumber << std::endl;
            return std::cout ? 0 : 1;
        case tc::StartInformation::None:
            break;
    }
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tablecrate"));
    tc::QtPrompts prompts;
    tc::setPrompts(&prompts);
    // The arguments as bytes (Qt has taken its own out): a table path in Windows-1252 stays
    // the path it is.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tc::StartOptions options = tc::parseStartOptions(arguments, currentDirectory());
    if (!options.error.empty()) {
        fail("Wrong command line: " + options.error + "\n\nUse: " + tc::startUsage());
        return 2;
    }
    const std::string executableDir = tc::executableDirectory();
    if (options.demo) {
        // The demo collection in a directory of its own, written when missing, then used as
        // the program directory.
        std::string directory = options.demoDir;
        if (directory.empty()) directory = tc::chooseProgramDir("", "").directory + "demo/";
        directory = tc::withTrailingSlash(directory);
        const std::string generator = demoTool(executableDir, "make_demo");
        const std::string player = demoTool(executableDir, "demo-player");
        if (generator.empty()) {
            fail("The demo generator \"make_demo\" is not installed with this program.");
            return 1;
        }
        const int status =
            QProcess::execute(QString::fromStdString(generator),
                              {QStringLiteral("--when-missing"), QString::fromStdString(directory),
                               QString::fromStdString(player)});
        if (status != 0) {
            fail("The demo collection could not be written into " + directory + ".");
            return 1;
        }
        options.programDir = directory;
    }
    const tc::ProgramDirChoice choice = tc::chooseProgramDir(options.programDir, executableDir);
    if (!choice.error.empty()) {
        fail("Tablecrate cannot use its data directory: " + choice.error);
        return 1;
    }
    tc::SingleWindowInstance instance(choice.directory);
    if (!tc::startAsOnlyWindow(instance, choice.directory, options.tableFile, options.play)) {
        tc::setPrompts(nullptr);
        return 0;
    }
    int result = 0;
    {
        tc::Application application(choice.directory, options.classic);
        tc::answerOtherStarts(instance, application);
        application.state.programDirDescription = tc::describeProgramDir(choice);
        // The help page ships read-only beside an installed program, not in the data directory.
        const std::string sharedHelp = tc::sharedDataDir(executableDir) + "TABLECRATE.html";
        if (!std::filesystem::exists(choice.directory + "TABLECRATE.html") &&
            std::filesystem::exists(sharedHelp))
            application.state.helpFile = tc::sharedDataDir(executableDir) + "TABLECRATE.HLP";
        if (!options.tableFile.empty())
            application.afterStartUp = [&application, &options] {
                tc::openCommandLineTable(application, options.tableFile, options.play);
            };
        application.showMainWindow();
        result = qtApplication.exec();
    }
    tc::setPrompts(nullptr);
    return result;
}
