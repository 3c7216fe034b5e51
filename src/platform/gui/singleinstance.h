// One window per program directory: the first window holds the program directory's
// instance lock and listens on a local socket named after the directory; a second one
// finds the lock taken and can ask the first, over that socket, to come to the front.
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

signals:
    // Another window on this program directory asked this one to come to the front.
    void activationRequested();

private:
    std::unique_ptr<ProgramDirInstanceLock> lock_;
    QLocalServer* server_ = nullptr;
    QString socketName_;
};

// The name of the local socket of the window on programDir: in the user's runtime
// directory, named by a digest of the directory.
QString windowSocketName(const std::string& programDir);

// The window's start on programDir: true when it may go on. When another window runs on
// it the user is told so and asked whether to bring that one to the front; false then.
bool startAsOnlyWindow(SingleWindowInstance& instance, const std::string& programDir);

// Shows a window in front of the others: restored when minimised, raised and activated,
// with an open modal dialog of the program raised above it.
void bringWindowToFront(QWidget* window);

}  // namespace tc
