/*
 * Reads data files whole and converts their text between stored bytes and what the user sees. File
 * data runs from readFileBytes, which accepts only a regular file within a size limit, through
 * splitLines to readLines; failure is reported as false. Stored text carries no mark of its
 * encoding, so isValidUtf8 makes that choice for displayText, storageText and cappedField, and
 * both conversions share one Windows-1252 table. No function keeps state between calls.
 */
#include "core/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tc {

std::vector<std::string> splitLines(std::string_view content) {
    std::vector<std::string> lines;
    forEachLine(content, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// content is complete only when the result is true: after a read error it can still hold the part
// read so far.
bool readFileBytes(const std::string& path, std::string& content, long long maxBytes) {
    content.clear();
    // Opened without waiting: a FIFO or a device in place of a data file would otherwise
    // block the open (or the first read) for good. Only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // The open descriptor is examined, not the path, so the file checked here is the very file
    // read below even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may change errno, so the cause of the failure is put back after it.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // fileOpenError names the kind of file found instead of this number
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        errno = EFBIG;
        return false;
    }
    // The reported size serves only to reserve memory. The loop reads until read returns 0, so a
    // file that reports 0 bytes but has content is still read whole.
    if (st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any byte was read; this is no failure, so the read is tried
            // again.
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (static_cast<long long>(content.size()) + n > maxBytes) {
            ::close(fd);
            content.clear();
            errno = EFBIG;
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool readLines(const std::string& path, std::vector<std::string>& lines, long long maxBytes) {
    std::string content;
    // On failure lines keeps what it held before.
    if (!readFileBytes(path, content, maxBytes)) return false;
    lines = splitLines(content);
    return true;
}

std::vector<std::string> splitLinesAnyEnd(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(content.substr(start));
            break;
        }
        lines.emplace_back(content.substr(start, end - start));
        // CR LF is one line end, so both bytes are skipped; a step of 1 would add an empty line
        // between them. "a\r\n\rb" gives "a", "" and "b". A line end at the very end of the
        // content adds no further line.
        start = end + (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string cappedField(std::string_view field) {
    // A character takes at least one byte, so a field within the limit in bytes is also within it
    // in characters.
    if (field.size() <= kMaxFieldCharacters) return std::string(field);
    // As storageText stores it: the Windows-1252 byte unless the text is UTF-8 beyond ASCII.
    const bool beyondAscii =
        std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // One byte is one character here: 1200 bytes become the first 999 and the mark, 1000 in all.
    if (!beyondAscii || !isValidUtf8(field))
        return std::string(field.substr(0, kMaxFieldCharacters - 1)) + '\x85';
    // Whole characters of UTF-8 text: the byte where character number kMaxFieldCharacters starts.
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and do not start one.
        if ((static_cast<unsigned char>(field[i]) & 0xC0) == 0x80) continue;
        // The cut is noted where the 1000th character starts, but used only if a 1001st follows.
        // 1000 times "é" (2000 bytes) comes back whole; 1001 times is cut at byte 1998, leaving
        // 999 characters and the mark.
        if (characters == kMaxFieldCharacters - 1) cut = i;
        if (++characters > kMaxFieldCharacters) return std::string(field.substr(0, cut)) + "\xE2\x80\xA6";
    }
    return std::string(field);
}

std::string oneLineText(std::string_view text) {
    std::string line(text);
    // Each byte is replaced in place, so CR LF becomes two blanks and the length stays the same.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

std::string joinLinesCrlf(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    out.reserve(total);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        // The smallest code point that needs this many bytes. It rejects overlong forms: C0 AF
        // decodes to 0x2F, below 0x80.
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else
            return false;
        // i + extra is the index of the character's last byte; a text that ends inside a character
        // is not valid.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Besides overlong forms, surrogates and numbers above the Unicode range are refused.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1 when it has none.
int cp1252Byte(char32_t cp) {
    // In these two ranges the Windows-1252 byte equals the code point. The rest is searched in the
    // table: U+2026 stands at index 5, so its byte is 0x85.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return 0x80 + i;
    return -1;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string displayText(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii || isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    // Byte 0x85 becomes U+2026 and 0xE9 becomes U+00E9. A byte without a character in the table
    // keeps its own number as code point, so no byte is dropped.
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string storageText(std::string_view utf8) {
    // Bytes that are not UTF-8 cannot be decoded below, so they are returned unchanged.
    if (!isValidUtf8(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The lead byte alone gives the length, because isValidUtf8 has already checked the bytes
        // that follow.
        auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        int b = cp1252Byte(cp);
        // A single character without a byte keeps the whole text in UTF-8. A mix of both encodings
        // could not be told apart when read back.
        if (b < 0) return std::string(utf8);
        out += static_cast<char>(b);
        i += len;
    }
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    // Bytes from 0x80 up are left alone, so UTF-8 and Windows-1252 text both survive, whatever the
    // locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

long long leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Up to this bound the next step gives at most 10^18 + 9, which fits a long long. Once the
        // value is above it, the remaining digits are ignored.
        if (value > 100000000000000000LL) break;  // keeps huge inputs from overflowing
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace tc
