/*
 * Runs a checksum worker for the files a matching pass left pending and shows its progress in the
 * window's status line. collectionChanged() starts a run; the worker's reports are queued to this
 * object, where received() applies each outcome to the collection and ended() closes the run. A
 * change to the collection or the Cancel button ends it early through stop(). Each run has a
 * number, and reports with an outdated one are ignored.
 */
#include "matching/gui/backgroundchecksums.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <string>

#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

BackgroundChecksums::BackgroundChecksums(Collection& collection, QMainWindow* window)
    : QObject(window), CollectionObserver(collection), collection_(collection), window_(window) {
    setObjectName(QStringLiteral("BackgroundChecksums"));
}

BackgroundChecksums::~BackgroundChecksums() { worker_.reset(); }

void BackgroundChecksums::collectionAboutToChange() { stop(); }

void BackgroundChecksums::collectionChanged() {
    std::vector<PendingChecksum> files = collection_.takePendingChecksums();
    if (!files.empty()) start(std::move(files));
}

void BackgroundChecksums::start(std::vector<PendingChecksum> files) {
    stop();
    // Both callbacks keep this number by value. If run 1 is still active, stop() raises run_ to 2
    // and this line to 3, so reports of run 1 still in the queue no longer match.
    const std::uint64_t run = ++run_;
    done_ = 0;
    // Must be read before the list is moved into the worker below.
    total_ = files.size();
    // The worker's reports reach this object on the window's thread; once this object is
    // gone, Qt drops them.
    worker_ = std::make_unique<ChecksumWorker>(
        std::move(files),
        [this, run](ChecksumOutcome outcome) {
            QMetaObject::invokeMethod(
                this, [this, run, outcome = std::move(outcome)] { received(run, outcome); },
                Qt::QueuedConnection);
        },
        [this, run](bool cancelled) {
            // Queued calls to one object run in the order they were posted, so outcomes posted
            // before the end are applied before it.
            QMetaObject::invokeMethod(
                this, [this, run, cancelled] { ended(run, cancelled); }, Qt::QueuedConnection);
        });
    showProgress();
}

void BackgroundChecksums::stop() {
    if (!worker_) return;
    // Raised before the worker is destroyed, because it may still post reports while it winds
    // down.
    ++run_;  // what the worker still sends is dropped
    worker_.reset();
    hideProgress();
    for (const std::string& failure : collection_.checksumsEnded()) prompts().error(displayText(failure));
    emit finished(true);
}

void BackgroundChecksums::received(std::uint64_t run, const ChecksumOutcome& outcome) {
    if (run != run_) return;
    ++done_;
    collection_.applyChecksum(outcome);
    showProgress();
}

void BackgroundChecksums::ended(std::uint64_t run, bool cancelled) {
    if (run != run_) return;
    // Released before the signal, so that a slot connected to finished() already sees running() as
    // false.
    worker_.reset();
    hideProgress();
    for (const std::string& failure : collection_.checksumsEnded()) prompts().error(displayText(failure));
    emit finished(cancelled);
}

void BackgroundChecksums::ButtonCancelChecksumsClick() {
    if (worker_) worker_->cancel();
    // stop() emits finished(true) itself; the worker's own end report then carries an old number,
    // so the signal comes only once.
    stop();
}

void BackgroundChecksums::showProgress() {
    // The controls are created at the first run and afterwards only hidden and shown again. The
    // status bar owns them as their parent.
    if (!LabelChecksums) {
        QStatusBar* line = window_->statusBar();
        LabelChecksums = new QLabel(line);
        LabelChecksums->setObjectName(QStringLiteral("LabelChecksums"));
        ButtonCancelChecksums = new QPushButton(qStringFromStored(tc::tr(msg::RScancelChecksums)), line);
        ButtonCancelChecksums->setObjectName(QStringLiteral("ButtonCancelChecksums"));
        ButtonCancelChecksums->setAutoDefault(false);
        ButtonCancelChecksums->setFocusPolicy(Qt::NoFocus);
        line->addPermanentWidget(LabelChecksums);
        line->addPermanentWidget(ButtonCancelChecksums);
        connect(ButtonCancelChecksums, &QPushButton::clicked, this,
                &BackgroundChecksums::ButtonCancelChecksumsClick);
    }
    LabelChecksums->setText(qStringFromStored(
        formatText(tc::tr(msg::RSchecksumProgress), {std::to_string(done_), std::to_string(total_)})));
    LabelChecksums->show();
    ButtonCancelChecksums->show();
}

void BackgroundChecksums::hideProgress() {
    if (!LabelChecksums) return;
    LabelChecksums->hide();
    ButtonCancelChecksums->hide();
}

}  // namespace tc
