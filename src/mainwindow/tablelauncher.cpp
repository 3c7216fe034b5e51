/*
 * Starts simulators as separate processes and keeps one Run for each until its end arrives through
 * the Qt event loop. A launch passes its checks, then the question about a second start, then
 * start(), which appends the Run to runs_; a "no" to the question ends the launch without telling
 * the listeners. When a process ends, its notifier calls runEnded, which takes the Run out of
 * runs_ and reports a FinishedRun. runs_ keeps the order of the starts, so its back is the latest
 * run still going.
 */
#include "mainwindow/tablelauncher.h"

#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstring>

#include "core/language.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "mainwindow/launchproblem.h"
#include "mainwindow/playmessages.h"

namespace tc {

namespace {

// For signal 11, glibc's strsignal adds a description such as ", Segmentation fault" after the
// translated text with the number; a null description leaves the number alone.
std::string endText(const ProcessEnd& end) {
    if (!end.bySignal) return formatText(tc::tr(msg::RSexitStatus), {std::to_string(end.number)});
    std::string text = formatText(tc::tr(msg::RSendedBySignal), {std::to_string(end.number)});
    if (const char* description = ::strsignal(end.number)) text += std::string(", ") + description;
    return text;
}

// The message of a quick failure: how the process ended and the last lines of the error
// output in errorFile.
std::string quickFailureText(const std::string& name, const ProcessEnd& end, const std::string& errorFile,
                             int quotedLines) {
    std::string lines;
    for (char c : lastLinesOf(errorFile, quotedLines))
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string output = lines.empty() ? tc::tr(msg::RSnoErrorLines)
                                             : formatText(tc::tr(msg::RSlastErrorLines),
                                                          {displayText(lines), displayText(errorFile)});
    return formatText(tc::tr(msg::RSendedWithError), {name, endText(end), output});
}

}  // namespace

LaunchListener::LaunchListener(TableLauncher& launcher) : launcher_(launcher) {
    launcher_.listeners_.push_back(this);
}

LaunchListener::~LaunchListener() { std::erase(launcher_.listeners_, this); }

struct TableLauncher::Run {
    std::unique_ptr<SimulatorProcess> process;
    LaunchedRun launched;
    // Announces the end; deleted later once it has, since that happens in its own signal.
    QSocketNotifier* notifier = nullptr;
    // This body runs before the members are destroyed, so the notifier stops watching while
    // process still exists. After runEnded the pointer is null and nothing is deleted here.
    ~Run() { delete notifier; }
};

TableLauncher::TableLauncher(const Configuration& config, std::string errorFile)
    : config_(config), errorFile_(std::move(errorFile)) {}

TableLauncher::~TableLauncher() = default;

// The pointer leads into a Run on the heap: it survives growth of runs_, but not the end of that
// run.
const LaunchedRun* TableLauncher::latestRunning() const {
    return runs_.empty() ? nullptr : &runs_.back()->launched;
}

void TableLauncher::launchTable(const std::string& tablePath, std::string name) {
    const std::string directory = directoryPart(tablePath);
    if (std::string reason; !usableDirectory(directory, reason)) {
        tellFailed("Cannot change to the directory " + displayText(directory) + ": " + reason);
        return;
    }
    // A simulator that is not set, missing or fails to start is named in the reason.
    if (const std::string problem = tableLaunchProblem(config_, tablePath); !problem.empty()) {
        tellFailed(problem);
        return;
    }
    if (name.empty()) name = displayText(launchBaseName(tablePath));
    if (!mayStart(name)) return;
    closeWatch_.setBaseName(launchBaseName(tablePath));
    const LaunchCommand command = tableLaunchCommand(config_, tablePath, wineProgram_);
    const LaunchedRun launched{name, tablePath};
    if (std::string reason; !start(command, launched, reason)) {
        // Every family other than Future Pinball reports the Visual Pinball path.
        const bool futurePinball = familyOfTableFile(tablePath) == Family::FuturePinball;
        tellFailed(startFailureText(simulatorName(tablePath), futurePinball ? config_.fpPath : config_.vpPath,
                                    command, reason));
        return;
    }
    if (command.startCloseWatch) closeWatch_.start();
    // The local copy is passed, not the Run's own, so it stays valid even if a listener lets the
    // run end meanwhile.
    tellStarted(launched);
}

void TableLauncher::startSimulator(const std::string& name, const std::string& executable) {
    if (const std::string problem = simulatorProblem(name, executable); !problem.empty()) {
        tellFailed(problem);
        return;
    }
    if (!mayStart(name)) return;
    const LaunchCommand command = simulatorCommand(executable, wineProgram_);
    const LaunchedRun launched{name, std::string()};
    if (std::string reason; !start(command, launched, reason)) {
        tellFailed(startFailureText(name, executable, command, reason));
        return;
    }
    tellStarted(launched);
}

bool TableLauncher::mayStart(const std::string& name) const {
    if (runs_.empty() || !askBeforeSecondStart) return true;
    return askBeforeSecondStart(runs_.back()->launched.name, name);
}

bool TableLauncher::start(const LaunchCommand& command, const LaunchedRun& launched, std::string& reason) {
    auto run = std::make_unique<Run>();
    // The new run is not in runs_ yet, so empty means that no other simulator is writing to the
    // error file and it may be truncated.
    run->process = SimulatorProcess::start(command, errorFile_, runs_.empty(), &reason);
    if (!run->process) return false;
    run->launched = launched;
    run->notifier = new QSocketNotifier(run->process->endDescriptor(), QSocketNotifier::Read);
    // The Run's address stays the same when its unique_ptr moves into runs_, so the lambda can
    // hold it.
    Run* started = run.get();
    QObject::connect(run->notifier, &QSocketNotifier::activated, run->notifier,
                     [this, started] { runEnded(started); });
    runs_.push_back(std::move(run));
    return true;
}

void TableLauncher::runEnded(Run* run) {
    auto found =
        std::find_if(runs_.begin(), runs_.end(), [run](const auto& held) { return held.get() == run; });
    if (found == runs_.end()) return;
    // Taken out before the listeners are told: anyRunning() no longer counts this run, and a
    // listener may start another one.
    std::unique_ptr<Run> ended = std::move(*found);
    runs_.erase(found);
    // The descriptor stays readable after the end, so an enabled notifier would fire again before
    // deleteLater takes effect.
    ended->notifier->setEnabled(false);
    ended->notifier->deleteLater();
    ended->notifier = nullptr;

    FinishedRun finished;
    finished.run = ended->launched;
    finished.runTime = ended->process->runTime();
    if (const std::optional<ProcessEnd> end = ended->process->end()) {
        finished.end = *end;
        // With quickEnd at 10 seconds, a crash after 3 seconds gets a message and one after 12
        // seconds leaves quickFailure empty.
        if (end->failed() && finished.runTime <= quickEnd)
            finished.quickFailure = quickFailureText(finished.run.name, *end, errorFile_, quotedLines);
    }
    tellFinished(finished);
}

// A listener may stop listening (or another start) while it is told: each is told from a
// copy of the list, and only while it still listens.
void TableLauncher::tellStarted(const LaunchedRun& run) {
    const std::vector<LaunchListener*> listeners = listeners_;
    // If the first listener destroys the second, the copy still holds its pointer; the search only
    // compares addresses, so the destroyed one is skipped without being touched.
    for (LaunchListener* listener : listeners)
        if (std::ranges::find(listeners_, listener) != listeners_.end()) listener->runStarted(run);
}

void TableLauncher::tellFailed(const std::string& reason) {
    const std::vector<LaunchListener*> listeners = listeners_;
    for (LaunchListener* listener : listeners)
        if (std::ranges::find(listeners_, listener) != listeners_.end()) listener->launchFailed(reason);
}

void TableLauncher::tellFinished(const FinishedRun& finished) {
    // A listener constructed during this round is not in the copy and first hears of the next
    // event.
    const std::vector<LaunchListener*> listeners = listeners_;
    for (LaunchListener* listener : listeners)
        if (std::ranges::find(listeners_, listener) != listeners_.end()) listener->runFinished(finished);
}

}  // namespace tc
