#include "platform/gui/singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/prompts.h"

namespace tc {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kActivated[] = "activated\n";
constexpr int kAnswerWaitMs = 5000;

}  // namespace

QString windowSocketName(const std::string& programDir) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(programDir, error);
    const std::string key = error ? programDir : canonical.string();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(24);
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) directory = QDir::tempPath();
    // A path of its own: two users, two sockets.
    return directory + QStringLiteral("/tablecrate-") + QString::fromLatin1(digest) +
           QStringLiteral(".socket");
}

SingleWindowInstance::SingleWindowInstance(const std::string& programDir, QObject* parent)
    : QObject(parent),
      lock_(std::make_unique<ProgramDirInstanceLock>(programDir)),
      socketName_(windowSocketName(programDir)) {
    if (lock_->heldElsewhere()) return;
    // The lock is ours: a socket of that name is a crashed window's leftover.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName_)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine()) return;
                if (client->readLine() == kActivate) {
                    emit activationRequested();
                    client->write(kActivated);
                    client->flush();
                }
                client->disconnectFromServer();
            });
        }
    });
}

SingleWindowInstance::~SingleWindowInstance() {
    if (server_) server_->close();
}

bool SingleWindowInstance::bringRunningToFront() {
    // An event loop, not the blocking waits: the running window may be in this very
    // process (the tests), and its server must be served meanwhile.
    QLocalSocket socket;
    QEventLoop loop;
    bool answered = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(kActivate); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (!socket.canReadLine()) return;
        answered = socket.readLine() == kActivated;
        loop.quit();
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToServer(socketName_);
    giveUp.start(kAnswerWaitMs);
    if (socket.state() != QLocalSocket::UnconnectedState) loop.exec();
    return answered;
}

bool startAsOnlyWindow(SingleWindowInstance& instance, const std::string& programDir) {
    if (!instance.anotherIsRunning()) return true;
    const std::string text = formatText(tr(msg::RSalreadyRunning), {displayText(programDir)});
    if (prompts().message(PromptKind::Question, "", text, PromptButtons::YesNo) == PromptResult::Yes &&
        !instance.bringRunningToFront())
        prompts().error(tr(msg::RSrunningDoesNotAnswer));
    return false;
}

void bringWindowToFront(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace tc
