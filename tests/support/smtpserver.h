// A real SMTP server on 127.0.0.1 for the tests (tests/support/smtp_server.py on aiosmtpd),
// started on a free port and stopped with the object; a self-signed certificate for its
// STARTTLS; two sockets that stand for a server that refuses or never answers; and a server
// that takes connections and never greets.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tc::test {

// One message as the server received it.
struct ReceivedMail {
    std::string mailFrom;
    std::vector<std::string> recipients;
    bool tls = false;
    std::string login;  // the accepted login name, empty without login
    std::string data;   // the message as sent, CR LF lines
};

// A certificate for 127.0.0.1 and its key, made with openssl for this test run.
class SelfSignedCertificate {
public:
    SelfSignedCertificate() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", keyFile(), "-out", certFile(), "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make a certificate: " +
                                     openssl.readAllStandardError().toStdString());
    }
    QString certFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("key.pem")); }

private:
    QTemporaryDir dir_;
};

struct SmtpServerOptions {
    QString login;                                       // "user:password": login required
    const SelfSignedCertificate* certificate = nullptr;  // STARTTLS offered
    bool stallAfterEhlo = false;                         // MAIL is never answered
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(const SmtpServerOptions& options = SmtpServerOptions()) {
        QStringList arguments{QStringLiteral(TABLECRATE_TESTDATA "/../support/smtp_server.py"),
                              outDir_.path()};
        if (!options.login.isEmpty()) arguments << QStringLiteral("--login") << options.login;
        if (options.certificate)
            arguments << QStringLiteral("--tls") << options.certificate->certFile()
                      << options.certificate->keyFile();
        if (options.stallAfterEhlo) arguments << QStringLiteral("--stall-after-ehlo");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!process_.waitForStarted(10000)) throw std::runtime_error("the SMTP test server did not start");
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!process_.waitForReadyRead(15000))
                throw std::runtime_error("the SMTP test server gave no port");
            line += process_.readLine();
        }
        if (!line.startsWith("PORT "))
            throw std::runtime_error("the SMTP test server said " + line.toStdString());
        port_ = line.mid(5).trimmed().toInt();
    }
    ~SmtpTestServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int port() const { return port_; }
    std::string portText() const { return std::to_string(port_); }

    // The messages received so far, in order.
    std::vector<ReceivedMail> received() const {
        std::vector<ReceivedMail> mails;
        for (int n = 1;; ++n) {
            QFile file(QDir(outDir_.path()).filePath(QStringLiteral("message-%1.json").arg(n)));
            if (!file.open(QIODevice::ReadOnly)) break;
            const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
            ReceivedMail mail;
            mail.mailFrom = record.value("mail_from").toString().toStdString();
            for (const QJsonValue& to : record.value("rcpt_tos").toArray())
                mail.recipients.push_back(to.toString().toStdString());
            mail.tls = record.value("tls").toBool();
            mail.login = record.value("login").toString().toStdString();
            mail.data = record.value("data").toString().toLatin1().toStdString();
            mails.push_back(std::move(mail));
        }
        return mails;
    }

    // The logins the client tried, in order: "name tls" or "name plain".
    std::vector<std::string> loginAttempts() const {
        std::vector<std::string> attempts;
        QFile file(QDir(outDir_.path()).filePath(QStringLiteral("logins.txt")));
        if (!file.open(QIODevice::ReadOnly)) return attempts;
        while (!file.atEnd()) attempts.push_back(file.readLine().trimmed().toStdString());
        return attempts;
    }

    // Whether a stalling server has got to the point where it stops answering.
    bool stalled() const { return QFile::exists(QDir(outDir_.path()).filePath(QStringLiteral("stalled"))); }

private:
    QTemporaryDir outDir_;
    QProcess process_;
    int port_ = 0;
};

// A TCP socket on 127.0.0.1 that is bound but does not listen (connecting is refused), or
// listens without ever accepting or answering (a server that hangs).
class LocalSocket {
public:
    enum class Kind { Refusing, Silent };
    explicit LocalSocket(Kind kind) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no local socket");
        if (kind == Kind::Silent && ::listen(fd_, 4) != 0) throw std::runtime_error("cannot listen");
        port_ = ntohs(address.sin_port);
    }
    ~LocalSocket() { ::close(fd_); }
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;
    std::string portText() const { return std::to_string(port_); }
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A server on 127.0.0.1 that accepts connections and never says a word (no greeting).
class MuteServer {
public:
    MuteServer() : socket_(LocalSocket::Kind::Silent) {
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(socket_.descriptor(), nullptr, nullptr);
                if (client < 0) return;  // shut down
                std::lock_guard lock(mutex_);
                clients_.push_back(client);
            }
        });
    }
    ~MuteServer() {
        ::shutdown(socket_.descriptor(), SHUT_RDWR);
        thread_.join();
        for (int client : clients_) ::close(client);
    }
    MuteServer(const MuteServer&) = delete;
    MuteServer& operator=(const MuteServer&) = delete;

    std::string portText() const { return socket_.portText(); }
    // How many connections it has taken.
    int accepted() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(clients_.size());
    }

private:
    LocalSocket socket_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<int> clients_;
};

}  // namespace tc::test
