// The simulators the window started: the status line says which one runs ("Playing
// <table>") and which has ended, a further start asks first while one runs, and a simulator
// that ends soon after its start with an error is told, with the last lines of its error
// output (kept in a file of the program directory).
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/launcher.h"

class QSocketNotifier;

namespace tc {

class SimulatorProcess;

// The file in the program directory that takes the simulators' error output.
inline constexpr const char* kSimulatorErrorFile = "TablecrateSimulator.log";

class SimulatorRuns : public QObject {
    Q_OBJECT
public:
    explicit SimulatorRuns(QObject* parent = nullptr);
    ~SimulatorRuns() override;

    // While a simulator runs, asks whether name should start all the same; true when the
    // start may go on.
    bool mayStart(const std::string& name) const;
    // Starts the command for name: a table (table set) or a simulator alone. The error
    // output goes to errorFile, emptied first when nothing else runs. False, with the
    // reason, when nothing started.
    bool start(const LaunchCommand& command, const std::string& name, bool table,
               const std::string& errorFile, std::string* reason);
    bool anyRunning() const { return !runs_.empty(); }
    // What the status line says; empty before the first start.
    QString statusText() const;

    // An error end within this time from the start is told.
    std::chrono::steady_clock::duration quickEnd = std::chrono::seconds(10);
    // How many lines of the error output the message quotes.
    int quotedLines = 8;

signals:
    void statusChanged(const QString& text);

private:
    struct Run {
        std::unique_ptr<SimulatorProcess> process;
        std::string name;
        bool table = false;
        std::string errorFile;
        QSocketNotifier* notifier = nullptr;
    };
    void runEnded(Run* run);

    std::vector<std::unique_ptr<Run>> runs_;
    QString lastStatus_;
};

}  // namespace tc
