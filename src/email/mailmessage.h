// The plain-text MIME message that sending hands to the SMTP server: headers From, To,
// Subject, Date, Message-ID and a UTF-8 text body, every line ending in CR LF.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// One message; texts are UTF-8, addresses plain (see address.h).
struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
};

// A text that may go into a header: CR, LF and every other control character become a
// blank, so no text can end a header or start another.
std::string headerText(std::string_view text);

// "Tue, 15 Dec 2026 18:04:05 +0100" for the local time of when (English names whatever
// the locale).
std::string mailDate(std::time_t when);

// A new unique "<...@domain>" for the Message-ID header, the domain taken from the sender.
std::string newMessageId(std::string_view sender);

// The whole message: headers, an empty line, the body. The body's line ends (CR LF, LF or
// CR) all become CR LF; a body that is not plain ASCII, or has a line longer than SMTP
// allows, goes base64-encoded. A subject that is not plain ASCII goes as encoded words.
std::string mimeMessage(const MailMessage& message, std::time_t when, const std::string& messageId);

}  // namespace tc
