/*
 * Lets a second start on a program directory reach the window already running there. The
 * constructor takes the lock first, and only its holder listens on the socket; an instance that
 * finds the lock taken has no server and acts as client through askRunning. A request is one text
 * line, answered by one line before the server emits the matching signal and hangs up.
 * startAsOnlyWindow drives the client side and tells the caller whether to go on.
 */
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
#include <cstring>
#include <filesystem>

#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/prompts.h"

namespace tc {

namespace {

constexpr char kActivate[] = "activate\n";
// readLine keeps the line break, so these texts include it and are compared whole.
constexpr char kActivated[] = "activated\n";
// "select " or "play " and the table file's path in hexadecimal digits: any byte of a path,
// a line break too, passes unchanged.
constexpr char kSelect[] = "select ";
constexpr char kPlay[] = "play ";
// Bounds the whole exchange, connecting included, so a hung window cannot block the new start for
// longer.
constexpr int kAnswerWaitMs = 5000;

}  // namespace

QString windowSocketName(const std::string& programDir) {
    // Resolving links and dots gives two spellings of one directory the same socket name. If that
    // fails, the path is used as given.
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(programDir, error);
    const std::string key = error ? programDir : canonical.string();
    // A digest has a fixed length, 24 hexadecimal digits here, so a deep directory does not
    // lengthen the socket path, whose size Unix systems limit.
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
    // server_ stays null here, which the destructor checks for.
    if (lock_->heldElsewhere()) return;
    // The lock is ours: a socket of that name is a crashed window's leftover.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName_)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            // Clients are children of the server and would pile up until its end if not deleted on
            // hanging up.
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A request may arrive in pieces; the rest brings another readyRead.
                if (!client->canReadLine()) return;
                const QByteArray request = client->readLine();
                const bool select = request.startsWith(kSelect);
                const bool play = request.startsWith(kPlay);
                if (request == kActivate || select || play) {
                    // The answer goes first: the request may open a message of its own.
                    client->write(kActivated);
                    client->flush();
                    if (select || play) {
                        // "play 2f61" and a line break: the first 5 characters are dropped,
                        // trimmed takes off the break, and "2f61" decodes to "/a".
                        const QByteArray hex =
                            request.mid(qsizetype(std::strlen(select ? kSelect : kPlay))).trimmed();
                        emit tableRequested(QByteArray::fromHex(hex), play);
                    } else {
                        emit activationRequested();
                    }
                }
                // Bytes still waiting to be written are sent before the connection closes. An
                // unknown request ends here too, without an answer.
                client->disconnectFromServer();
            });
        }
    });
}

SingleWindowInstance::~SingleWindowInstance() {
    // Closes the socket while lock_ is still held: members go after this body, but the server, a
    // child object, would last until the QObject base is destroyed.
    if (server_) server_->close();
}

bool SingleWindowInstance::bringRunningToFront() { return askRunning(kActivate); }

bool SingleWindowInstance::passTableToRunning(const std::string& tablePath, bool play) {
    return askRunning(QByteArray(play ? kPlay : kSelect) + QByteArray::fromStdString(tablePath).toHex() +
                      '\n');
}

bool SingleWindowInstance::askRunning(const QByteArray& request) {
    // An event loop, not the blocking waits: the running window may be in this very
    // process (the tests), and its server must be served meanwhile.
    QLocalSocket socket;
    // Declared after the socket and so destroyed before it: the handlers bound to the loop are
    // gone when the socket's own destruction closes the connection.
    QEventLoop loop;
    bool answered = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(request); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (!socket.canReadLine()) return;
        // Any other line ends the wait as well, but counts as no answer.
        answered = socket.readLine() == kActivated;
        loop.quit();
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToServer(socketName_);
    giveUp.start(kAnswerWaitMs);
    // A connection refused at once has already signalled its error, and a quit before exec is
    // lost; entering the loop then would wait the full 5 seconds.
    if (socket.state() != QLocalSocket::UnconnectedState) loop.exec();
    return answered;
}

bool startAsOnlyWindow(SingleWindowInstance& instance, const std::string& programDir,
                       const std::string& tableFile, bool play) {
    if (!instance.anotherIsRunning()) return true;
    if (!tableFile.empty()) {
        // A table opened from a file manager: the running window shows or plays it.
        if (!instance.passTableToRunning(tableFile, play)) prompts().error(tr(msg::RSrunningDoesNotAnswer));
        // False even when the running window gave no answer: the lock is still taken, so no second
        // window may start.
        return false;
    }
    const std::string text = formatText(tr(msg::RSalreadyRunning), {displayText(programDir)});
    // The running window is asked only after Yes; No ends the start without an error box.
    if (prompts().message(PromptKind::Question, "", text, PromptButtons::YesNo) == PromptResult::Yes &&
        !instance.bringRunningToFront())
        prompts().error(tr(msg::RSrunningDoesNotAnswer));
    return false;
}

void bringWindowToFront(QWidget* window) {
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    // This comes last because raising the window may have covered its dialog, which alone accepts
    // input.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace tc
