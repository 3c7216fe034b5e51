// One SMTP delivery over libcurl: "smtp://" with STARTTLS whenever the server offers it
// ("smtps://" for port 465), optional login (only over TLS unless plain logins are allowed),
// connect and total time-outs, and a cancel that ends the delivery at once.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace tc {

struct SmtpServer {
    std::string host;
    std::string port;  // decimal, as typed
    bool login = false;
    std::string account;
    std::string password;  // never logged or shown
    // A login goes over TLS only (STARTTLS or port 465) unless this is set: a server that
    // offers no TLS then fails the delivery before the login is sent.
    bool allowPlainLogin = false;
};

struct SmtpLimits {
    long connectSeconds = 30;
    long totalSeconds = 120;
    // Certificates to trust instead of the system's (a PEM file); empty: the system's.
    std::string caFile;
};

struct SmtpOutcome {
    enum class Failure { None, Cancelled, NoEncryption, Other };
    bool sent = false;
    Failure failure = Failure::None;
    std::string errorText;  // libcurl's own words when not sent
};

// The server's URL: "smtps://" for port 465, "smtp://" otherwise; host and port are set as
// URL parts, so no text of them changes the scheme, path or credentials. Empty, with
// libcurl's words in error, when the host or port is not acceptable.
std::string smtpServerUrl(const SmtpServer& server, std::string& error);

// Sends message (CR LF lines) from sender to every recipient (each a RCPT). Blocks until
// the server accepted the message, the delivery failed, or cancel (when given) became true
// (noticed within a tenth of a second, whatever the server does); safe on any thread.
SmtpOutcome sendSmtp(const SmtpServer& server, const SmtpLimits& limits, const std::string& sender,
                     const std::vector<std::string>& recipients, const std::string& message,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace tc
