// One SMTP delivery over libcurl: "smtp://" with STARTTLS whenever the server offers it
// ("smtps://" for port 465), optional login, connect and total time-outs.
#pragma once

#include <string>
#include <vector>

namespace tc {

struct SmtpServer {
    std::string host;
    std::string port;  // decimal, as typed
    bool login = false;
    std::string account;
    std::string password;  // never logged or shown
};

struct SmtpLimits {
    long connectSeconds = 30;
    long totalSeconds = 120;
    // Certificates to trust instead of the system's (a PEM file); empty: the system's.
    std::string caFile;
};

struct SmtpOutcome {
    bool sent = false;
    std::string errorText;  // libcurl's own words when not sent
};

// The server's URL: "smtps://" for port 465, "smtp://" otherwise; host and port are set as
// URL parts, so no text of them changes the scheme, path or credentials. Empty, with
// libcurl's words in error, when the host or port is not acceptable.
std::string smtpServerUrl(const SmtpServer& server, std::string& error);

// Sends message (CR LF lines) from sender to every recipient (each a RCPT). Blocks until
// the server accepted the message or the delivery failed; safe on any thread.
SmtpOutcome sendSmtp(const SmtpServer& server, const SmtpLimits& limits, const std::string& sender,
                     const std::vector<std::string>& recipients, const std::string& message);

}  // namespace tc
