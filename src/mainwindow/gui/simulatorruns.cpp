/*
 * Keeps a list of the running simulators and turns its changes into status texts and messages.
 * start adds an entry and ties the process's end descriptor to a notifier; when that fires,
 * runEnded takes the entry out, updates the status line and, for a quick failure, shows an error.
 * Both ends work on runs_, whose last entry is the one the status line names.
 */
#include "mainwindow/gui/simulatorruns.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/language.h"
#include "core/text.h"
#include "mainwindow/playmessages.h"
#include "mainwindow/simulatorprocess.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Exit status 3 gives the RSexitStatus text with "3"; a signal gives its number and, where the
// system has one, its description after a comma.
std::string endText(const ProcessEnd& end) {
    if (!end.bySignal) return formatText(tc::tr(msg::RSexitStatus), {std::to_string(end.number)});
    std::string text = formatText(tc::tr(msg::RSendedBySignal), {std::to_string(end.number)});
    if (const char* description = ::strsignal(end.number)) text += std::string(", ") + description;
    return text;
}

}  // namespace

SimulatorRuns::SimulatorRuns(QObject* parent) : QObject(parent) {}

// Defined here because Run owns a SimulatorProcess, which the header only declares.
SimulatorRuns::~SimulatorRuns() = default;

bool SimulatorRuns::mayStart(const std::string& name) const {
    if (runs_.empty()) return true;
    const std::string text = formatText(tc::tr(msg::RSstillRunning), {runs_.back()->name, name});
    return prompts().message(PromptKind::Question, "", text, PromptButtons::YesNo) == PromptResult::Yes;
}

bool SimulatorRuns::start(const LaunchCommand& command, const std::string& name, bool table,
                          const std::string& errorFile, std::string* reason) {
    auto run = std::make_unique<Run>();
    // The error file is emptied only when the list is empty, so a second simulator does not wipe
    // the output of one still running.
    run->process = SimulatorProcess::start(command, errorFile, runs_.empty(), reason);
    if (!run->process) return false;
    run->name = name;
    run->table = table;
    run->errorFile = errorFile;
    run->notifier = new QSocketNotifier(run->process->endDescriptor(), QSocketNotifier::Read, this);
    Run* started = run.get();
    connect(run->notifier, &QSocketNotifier::activated, this, [this, started] { runEnded(started); });
    runs_.push_back(std::move(run));
    lastStatus_ = qStringFromUtf8(formatText(tc::tr(table ? msg::RSplaying : msg::RSrunning), {name}));
    emit statusChanged(lastStatus_);
    return true;
}

QString SimulatorRuns::statusText() const { return lastStatus_; }

void SimulatorRuns::runEnded(Run* run) {
    auto found =
        std::find_if(runs_.begin(), runs_.end(), [run](const auto& held) { return held.get() == run; });
    // The pointer is only compared until it is found in the list, so an entry already taken out is
    // not touched.
    if (found == runs_.end()) return;
    std::unique_ptr<Run> ended = std::move(*found);
    runs_.erase(found);
    // The end descriptor stays readable, so an enabled notifier would fire again while the message
    // is open. It is deleted later because its own signal is being handled.
    ended->notifier->setEnabled(false);
    ended->notifier->deleteLater();
    if (runs_.empty()) {
        lastStatus_ = qStringFromUtf8(formatText(tc::tr(msg::RSplayEnded), {ended->name}));
    } else {
        // With others still running, the status goes back to the one started last.
        const Run& running = *runs_.back();
        lastStatus_ = qStringFromUtf8(
            formatText(tc::tr(running.table ? msg::RSplaying : msg::RSrunning), {running.name}));
    }
    emit statusChanged(lastStatus_);

    const std::optional<ProcessEnd> end = ended->process->end();
    if (!end || !end->failed() || ended->process->runTime() > quickEnd) return;
    std::string lines;
    // lastLinesOf leaves bare "\n" ends; the message uses "\r\n" throughout.
    for (char c : lastLinesOf(ended->errorFile, quotedLines))
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string output =
        lines.empty()
            ? tc::tr(msg::RSnoErrorLines)
            : formatText(tc::tr(msg::RSlastErrorLines), {displayText(lines), displayText(ended->errorFile)});
    prompts().error(formatText(tc::tr(msg::RSendedWithError), {ended->name, endText(*end), output}));
}

}  // namespace tc
