// The CRCs the window's matching pass left for later, computed in the background after the
// tables are shown: the progress and a Cancel button in the status line, each result
// refining its table's identification as it comes.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "application/collection.h"
#include "matching/checksumworker.h"

class QLabel;
class QMainWindow;
class QPushButton;

namespace tc {

class BackgroundChecksums : public QObject, public CollectionObserver {
    Q_OBJECT
public:
    // window: the main window, whose status line shows the progress while the CRCs run.
    BackgroundChecksums(Collection& collection, QMainWindow* window);
    // Stops the worker and waits for it.
    ~BackgroundChecksums() override;

    // The lists are about to change: the worker stops and what it found is kept.
    void collectionAboutToChange() override;
    // A pass has run: the files it left for later are computed now.
    void collectionChanged() override;

    bool running() const { return worker_ != nullptr; }
    // The results applied since the worker started, and the files it was given.
    std::size_t doneCount() const { return done_; }
    std::size_t totalCount() const { return total_; }

signals:
    // The worker ended: all done (cancelled false) or stopped.
    void finished(bool cancelled);

public slots:
    void ButtonCancelChecksumsClick();

private:
    void start(std::vector<PendingChecksum> files);
    void stop();
    void received(std::uint64_t run, const ChecksumOutcome& outcome);
    void ended(std::uint64_t run, bool cancelled);
    void showProgress();
    void hideProgress();

    Collection& collection_;
    QMainWindow* window_;
    std::unique_ptr<ChecksumWorker> worker_;
    // The worker's number: results of a worker stopped since are dropped.
    std::uint64_t run_ = 0;
    std::size_t done_ = 0;
    std::size_t total_ = 0;
    QLabel* LabelChecksums = nullptr;
    QPushButton* ButtonCancelChecksums = nullptr;
};

}  // namespace tc
