// The program entry: the Qt application, the prompts of the windows, the application's
// windows, and the message loop until the main window closes.
#include <QApplication>
#include <QStringList>
#include <string>
#include <vector>

#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtprompts.h"

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tablecrate"));
    tc::QtPrompts prompts;
    tc::setPrompts(&prompts);
    std::vector<std::string> arguments;
    const QStringList parameters = QCoreApplication::arguments();
    for (qsizetype i = 1; i < parameters.size(); ++i) arguments.push_back(parameters[i].toStdString());
    int result = 0;
    {
        tc::Application application(QCoreApplication::applicationDirPath().toStdString(), arguments);
        application.formMain->show();
        result = qtApplication.exec();
    }
    tc::setPrompts(nullptr);
    return result;
}
