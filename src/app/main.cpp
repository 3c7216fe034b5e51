// The program entry: the Qt application, the prompts of the windows, one window per
// program directory, the application's windows, and the message loop until the main
// window closes.
#include <QApplication>
#include <QStringList>
#include <string>
#include <vector>

#include "core/cmdline.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtprompts.h"
#include "platform/gui/singleinstance.h"

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tablecrate"));
    tc::QtPrompts prompts;
    tc::setPrompts(&prompts);
    std::vector<std::string> arguments;
    const QStringList parameters = QCoreApplication::arguments();
    for (qsizetype i = 1; i < parameters.size(); ++i) arguments.push_back(parameters[i].toStdString());
    const std::string executableDir = QCoreApplication::applicationDirPath().toStdString();
    const std::string programDir = tc::parseCommandLine(executableDir, arguments).programDir;
    tc::SingleWindowInstance instance(programDir);
    if (!tc::startAsOnlyWindow(instance, programDir)) {
        tc::setPrompts(nullptr);
        return 0;
    }
    int result = 0;
    {
        tc::Application application(executableDir, arguments);
        QObject::connect(&instance, &tc::SingleWindowInstance::activationRequested, application.formMain,
                         [&application] { tc::bringWindowToFront(application.formMain); });
        application.formMain->show();
        result = qtApplication.exec();
    }
    tc::setPrompts(nullptr);
    return result;
}
