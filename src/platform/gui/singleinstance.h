// One window per program directory: the first window holds the program directory's
// instance lock and listens on a local socket named after the directory; a second one
// finds the lock taken and can ask the first, over that socket, to come to the front, or
// hand it a table file to select or play.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "core/programdirlock.h"

class QLocalServer;
class QWidget;

namespace tc {

class SingleWindowInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleWindowInstance(const std::string& programDir, QObject* parent = nullptr);
    ~SingleWindowInstance() override;

    // True when a window runs on this program directory already.
    bool anotherIsRunning() const { return lock_->heldElsewhere(); }
    // Asks the running window to come to the front; true when it answered.
    bool bringRunningToFront();
    // Hands the running window a table file (its path as bytes) to select, or to play;
    // true when it answered.
    bool passTableToRunning(const std::string& tablePath, bool play);

signals:
    // Another window on this program directory asked this one to come to the front.
    void activationRequested();
    // Another start on this program directory named a table file (its path's bytes) to
    // select, or to play.
    void tableRequested(const QByteArray& tablePath, bool play);

private:
    bool askRunning(const QByteArray& request);

    std::unique_ptr<ProgramDirInstanceLock> lock_;
    QLocalServer* server_ = nullptr;
    QString socketName_;
};

// The name of the local socket of the window on programDir: in the user's runtime
// directory, named by a digest of the directory.
QString windowSocketName(const std::string& programDir);

// The window's start on programDir: true when it may go on. When another window runs on
// it, false: a table file given is handed to that window (selected, or played with play);
// without one the user is told so and asked whether to bring that window to the front.
bool startAsOnlyWindow(SingleWindowInstance& instance, const std::string& programDir,
                       const std::string& tableFile = {}, bool play = false);

// Shows a window in front of the others: restored when minimised, raised and activated,
// with an open modal dialog of the program raised above it.
void bringWindowToFront(QWidget* window);

}  // namespace tc
