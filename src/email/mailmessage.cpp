/*
 * Builds the complete text that goes over SMTP. mimeMessage splits the body into lines, decides
 * from them between 7bit and base64, and writes the headers, an empty line and the body. Header
 * texts pass through headerText before any folding is added. libsodium supplies the base64 and hex
 * encoding and the random part of the message id.
 */
#include "email/mailmessage.h"

#include <sodium.h>

#include <array>
#include <cstdio>

namespace tc {

namespace {

// Longest line SMTP carries (without CR LF).
constexpr std::size_t kMaxLineLength = 998;
// Base64 lines and the source bytes per encoded word of a subject.
constexpr std::size_t kBase64LineLength = 76;
// 45 bytes give 60 base64 characters, with the 12 characters around them 72, below the 75 that an
// encoded word may have. As a multiple of 3 it also leaves full words without padding.
constexpr std::size_t kEncodedWordBytes = 45;
// A plain subject longer than this is folded as encoded words.
constexpr std::size_t kMaxPlainSubject = 900;

constexpr const char* kCrLf = "\r\n";

bool isPlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c > 0x7E || (c < 0x20 && c != '\t')) return false;
    return true;
}

std::string base64(std::string_view bytes) {
    if (bytes.empty()) return {};
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

// Lines of the body without their line ends (CR LF, LF or a lone CR).
std::vector<std::string_view> bodyLines(std::string_view body) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\r' && body[i] != '\n') continue;
        lines.push_back(body.substr(start, i - start));
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < body.size()) lines.push_back(body.substr(start));
    return lines;
}

// The subject as encoded words, each whole UTF-8 characters, folded onto lines of their own.
std::string encodedWords(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kEncodedWordBytes);
        // Do not cut a UTF-8 sequence: step back over continuation bytes.
        while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // The blank after CR LF continues the header; readers drop the break between adjacent
        // encoded words, so the parts join without a gap.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

std::string subjectValue(const std::string& subject) {
    if (isPlainAscii(subject) && subject.size() <= kMaxPlainSubject) return subject;
    return encodedWords(subject);
}

std::string joinedAddresses(const std::vector<std::string>& addresses) {
    std::string out;
    for (const std::string& address : addresses) {
        // One address per line keeps a long recipient list from growing into a line beyond the
        // SMTP limit.
        if (!out.empty()) out += ",\r\n ";
        out += headerText(address);
    }
    return out;
}

}  // namespace

std::string headerText(std::string_view text) {
    std::string out(text);
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from counting as
    // control characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

std::string mailDate(std::time_t when) {
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is split off first, so that hours and minutes are both positive: -210 minutes
    // becomes 210 and prints as -0330.
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday % 7],
                  local.tm_mday, months[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::string newMessageId(std::string_view sender) {
    if (sodium_init() < 0) return {};
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    // Two digits per byte and one place for the zero that libsodium writes, which pop_back removes
    // again.
    std::string hex(random.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    hex.pop_back();
    const std::size_t at = sender.rfind('@');
    std::string domain = at == std::string_view::npos ? std::string() : headerText(sender.substr(at + 1));
    // A sender without a domain, or with one that would break the <...> form, gets a fixed name
    // under the reserved top-level domain "invalid".
    if (domain.empty() || domain.find_first_of(" <>") != std::string::npos) domain = "tablecrate.invalid";
    return "<" + hex + "." + std::to_string(std::time(nullptr)) + "@" + domain + ">";
}

std::string mimeMessage(const MailMessage& message, std::time_t when, const std::string& messageId) {
    const std::vector<std::string_view> lines = bodyLines(message.body);
    // One line that is too long or not plain ASCII switches the whole body to base64, because the
    // encoding is declared once for the message.
    bool plain = true;
    for (std::string_view line : lines)
        if (line.size() > kMaxLineLength || !isPlainAscii(line)) plain = false;

    std::string out;
    out += "Date: " + mailDate(when) + kCrLf;
    out += "From: " + headerText(message.from) + kCrLf;
    out += "To: " + joinedAddresses(message.to) + kCrLf;
    // The cleaning comes before the encoding; the other way round it would turn the CR LF of the
    // folds into blanks.
    out += "Subject: " + subjectValue(headerText(message.subject)) + kCrLf;
    out += "Message-ID: " + headerText(messageId) + kCrLf;
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += std::string("Content-Transfer-Encoding: ") + (plain ? "7bit" : "base64") + kCrLf;
    out += kCrLf;
    if (plain) {
        for (std::string_view line : lines) {
            out += line;
            out += kCrLf;
        }
        return out;
    }
    // The line ends are made CR LF before encoding, so the decoded text has the same line ends as
    // a plain body. Of 200 encoded characters the loop below writes lines of 76, 76 and 48.
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += kCrLf;
    }
    const std::string encoded = base64(text);
    for (std::size_t i = 0; i < encoded.size(); i += kBase64LineLength) {
        out += encoded.substr(i, kBase64LineLength);
        out += kCrLf;
    }
    return out;
}

}  // namespace tc
