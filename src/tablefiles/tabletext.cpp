/*
 * Turns bytes from table files into the program's stored text: textFromUtf16le joins byte pairs
 * into characters, and textFromTableString first judges from the zero bytes whether its input is
 * 16-bit at all.
 */
#include "tablefiles/tabletext.h"

#include "core/text.h"

namespace tc {

namespace {

// The casts keep a signed char from being extended: E4 00 must give 0x00E4, not 0xFFE4. The caller
// makes sure that i + 1 is inside bytes.
char16_t unitAt(std::string_view bytes, std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
}

}  // namespace

std::string textFromUtf16le(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size());
    std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char16_t unit = unitAt(bytes, 2 * k);
        if (unit == 0) continue;
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            char16_t low = unitAt(bytes, 2 * k + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(utf8, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++k;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(utf8, 0xFFFD);
            continue;
        }
        appendUtf8(utf8, unit);
    }
    if (bytes.size() % 2 == 1 && bytes.back() != 0)
        appendUtf8(utf8, static_cast<unsigned char>(bytes.back()));
    return storageText(utf8);
}

std::string textFromTableString(std::string_view bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0) --end;
    // The bytes 41 00 42 00 have a zero before the last letter and are read as 16-bit; 41 42 00 00
    // have none and stay 8-bit.
    bool innerZero = bytes.substr(0, end).find('\0') != std::string_view::npos;
    if (innerZero && bytes.size() % 2 == 0) return textFromUtf16le(bytes);
    std::string text;
    text.reserve(end);
    for (char c : bytes)
        if (c != 0) text += c;
    return text;
}

}  // namespace tc
