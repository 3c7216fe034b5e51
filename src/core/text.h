// Byte and text rules of the data files: 8-bit lines ended by CR LF (LF accepted when
// reading), and the conversion of stored bytes to and from what the user sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tc {

// Splits file content into lines at LF, dropping one CR before each LF. A last line
// without a line end counts; an empty content gives no lines.
std::vector<std::string> splitLines(std::string_view content);

// Calls f(line) for every line of content, with the same rules as splitLines, without
// copying the lines.
template <typename F>
void forEachLine(std::string_view content, F&& f) {
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos) end = content.size();
        std::size_t stop = end;
        if (end < content.size() && stop > start && content[stop - 1] == '\r') --stop;
        f(content.substr(start, stop - start));
        start = next;
    }
}

// The largest files read whole, far beyond any real one: a file above its limit is refused
// (EFBIG) as a file that cannot be read, instead of taking the memory of the whole run.
inline constexpr long long kMaxDatabaseFileBytes = 1LL << 30;    // databases, caches, media
inline constexpr long long kMaxNameListFileBytes = 256LL << 20;  // favourites, ratings, settings

// Reads a whole file as bytes; false when it cannot be opened or read, or is larger than
// maxBytes (errno EFBIG; fileOpenError then says so).
bool readFileBytes(const std::string& path, std::string& content, long long maxBytes = kMaxDatabaseFileBytes);

// Reads a text file's lines; false when it cannot be opened or read, or is larger than maxBytes.
bool readLines(const std::string& path, std::vector<std::string>& lines,
               long long maxBytes = kMaxDatabaseFileBytes);

// Splits at CR LF, LF and a lone CR alike: for the files a user may have saved with an
// editor of another system (configurations).
std::vector<std::string> splitLinesAnyEnd(std::string_view content);

// Single-line fields (names, versions, authors, types) are kept to this many characters
// where they are read into the records: a longer one is cut, its last character "…".
inline constexpr std::size_t kMaxFieldCharacters = 1000;
// The field as kept: unchanged up to kMaxFieldCharacters characters (code points of valid
// UTF-8, bytes otherwise); cut to that many with "…" as the last one (UTF-8 in UTF-8 text
// beyond ASCII, else the Windows-1252 byte, as storageText would store it).
std::string cappedField(std::string_view field);
inline void capField(std::string& field) {
    if (field.size() > kMaxFieldCharacters) field = cappedField(field);
}

// The text on one line: CR and LF become blanks (written into files of one entry per line).
std::string oneLineText(std::string_view text);

// Every line followed by CR LF.
std::string joinLinesCrlf(const std::vector<std::string>& lines);

bool isValidUtf8(std::string_view bytes);

// Appends one Unicode code point encoded as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// Stored bytes as UTF-8 for display: valid UTF-8 as it is, anything else as Windows-1252.
std::string displayText(std::string_view bytes);

// A UTF-8 text typed by the user as stored bytes: Windows-1252 when every character fits,
// otherwise UTF-8 unchanged.
std::string storageText(std::string_view utf8);

// ASCII-only case folding (the letters A to Z).
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// Leading digits of a text as a number (0 when it starts with none); a leading "-" is kept.
long long leadingNumber(std::string_view text);

}  // namespace tc
