/*
 * Moves blocking work to a thread of its own while the calling thread runs a local event loop, so
 * both functions return only when the work is done. An exception from the work is carried back and
 * thrown again in the caller.
 */
#include "email/gui/workerthread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <thread>

namespace tc {

namespace {

// Keeps a window open while its work runs.
class CloseBlocker : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};

}  // namespace

void runOnWorkerThread(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so that a quit posted before loop.exec() starts is still handled by it; a direct
        // call that early would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void runKeepingWindowsPainted(const std::function<void()>& work) {
    // A QPointer turns null if the window is destroyed while events are processed, and the
    // restoring below is then skipped.
    QPointer<QWidget> window = QApplication::activeModalWidget();
    CloseBlocker blocker;
    const bool wasEnabled = window && window->isEnabled();
    if (window) {
        window->installEventFilter(&blocker);
        window->setEnabled(false);
    }
    std::exception_ptr failure;
    try {
        runOnWorkerThread(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (window) {
        window->removeEventFilter(&blocker);
        window->setEnabled(wasEnabled);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tc
