// The table launcher: plays a table or starts a simulator alone, and follows what it
// started until it ends. Before a start it checks what would keep the simulator from
// starting; it starts the simulator with its error output in a file of the program
// directory, and after a Visual Pinball start with "Close pinball program when exiting a
// table" it has the close watch close the simulator's window. Whoever listens
// (a LaunchListener) is told that a run started, that a start failed (with the text for
// the user) and that a run finished (with its run time and how it ended). The launcher
// shows nothing itself; the one question it asks goes through askBeforeSecondStart.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "mainwindow/launcher.h"
#include "mainwindow/simulatorprocess.h"
#include "platform/closewatch.h"

namespace tc {

// The file in the program directory that takes the simulators' error output.
inline constexpr const char* kSimulatorErrorFile = "TablecrateSimulator.log";

// One start: a table, or a simulator alone.
struct LaunchedRun {
    // The table's name as the status line and the questions say it, or the simulator's.
    std::string name;
    // The table file; empty for a simulator started alone.
    std::string tablePath;
    bool isTable() const { return !tablePath.empty(); }
};

// A run that has ended.
struct FinishedRun {
    LaunchedRun run;
    // From the start to the end of the process.
    std::chrono::steady_clock::duration runTime{};
    ProcessEnd end;
    // The message for the user when the simulator ended soon after its start with an error
    // (with the last lines of its error output); empty otherwise.
    std::string quickFailure;
};

class TableLauncher;

// Told what the launcher does; listens from its construction to its destruction.
class LaunchListener {
public:
    explicit LaunchListener(TableLauncher& launcher);
    virtual ~LaunchListener();
    LaunchListener(const LaunchListener&) = delete;
    LaunchListener& operator=(const LaunchListener&) = delete;

    // The simulator runs.
    virtual void runStarted(const LaunchedRun& run) { (void)run; }
    // Nothing was started; reason: the text for the user (what keeps the simulator from
    // starting, or why the start failed).
    virtual void launchFailed(const std::string& reason) { (void)reason; }
    // A simulator this launcher started has ended.
    virtual void runFinished(const FinishedRun& finished) { (void)finished; }

private:
    TableLauncher& launcher_;
};

class TableLauncher {
public:
    // config: read at every start; errorFile: the file that takes the simulators' error
    // output, emptied at a start while nothing else runs.
    TableLauncher(const Configuration& config, std::string errorFile);
    // The simulators go on running.
    ~TableLauncher();
    TableLauncher(const TableLauncher&) = delete;
    TableLauncher& operator=(const TableLauncher&) = delete;

    // Plays the table file; name: the table's as the status line and the questions say it
    // (the file's base name when empty). The directory of the table must be usable and
    // the simulator of its family set and present.
    void launchTable(const std::string& tablePath, std::string name = {});
    // Starts the simulator at executable alone, without arguments.
    void startSimulator(const std::string& name, const std::string& executable);

    // Asked before a start while another simulator runs, with the name of the one started
    // last and of the one to start; the start goes on when it answers true. Without it, it
    // goes on.
    std::function<bool(const std::string& running, const std::string& starting)> askBeforeSecondStart;

    bool anyRunning() const { return !runs_.empty(); }
    // The run started last among those still running; null when none runs.
    const LaunchedRun* latestRunning() const;

    // The Wine loader that runs Windows executables ("wine", found on PATH).
    void setWineProgram(std::string program) { wineProgram_ = std::move(program); }
    const std::string& wineProgram() const { return wineProgram_; }

    // The close watch (timer "StartTimer") with the base name of the table launched last.
    CloseWatch& closeWatch() { return closeWatch_; }

    // An error end within this time from the start is a quick failure.
    std::chrono::steady_clock::duration quickEnd = std::chrono::seconds(10);
    // How many lines of the error output the quick failure's message quotes.
    int quotedLines = 8;

private:
    friend class LaunchListener;
    struct Run;

    // Starts the command for the run; false, with the reason, when nothing started.
    bool start(const LaunchCommand& command, const LaunchedRun& launched, std::string& reason);
    bool mayStart(const std::string& name) const;
    void runEnded(Run* run);
    void tellStarted(const LaunchedRun& run);
    void tellFailed(const std::string& reason);
    void tellFinished(const FinishedRun& finished);

    const Configuration& config_;
    std::string errorFile_;
    std::string wineProgram_ = "wine";
    CloseWatch closeWatch_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<LaunchListener*> listeners_;
};

}  // namespace tc
