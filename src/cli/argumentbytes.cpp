/*
 * Carries command line bytes through a QString and back without loss, even where they are not
 * UTF-8. argumentText decodes well-formed sequences and turns each other byte into a lone low
 * surrogate; argumentBytes reverses both. This works because utf8Sequence refuses encoded
 * surrogates, so a lone one in the decoded text can only be an escaped byte.
 */
#include "cli/argumentbytes.h"

#include "core/text.h"

namespace tc::cli {

namespace {

// Escaped bytes are 0x80 to 0xFF, so they occupy U+DC80 to U+DCFF: 0xE9 becomes U+DCE9.
constexpr char16_t kEscapedByteBase = 0xDC00;

// The code point of the well-formed UTF-8 sequence at bytes[at] and its length; length 0
// when the bytes there are no such sequence (overlong, surrogate, cut off, ...).
std::pair<char32_t, std::size_t> utf8Sequence(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t codePoint = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > bytes.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The bytes C0 AF give 0x2F, below the smallest value 0x80 for two bytes, and are refused as
    // overlong. ED B2 80 would give U+DC80, which argumentBytes would write back as the single
    // byte 80.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {codePoint, length};
}

}  // namespace

QString argumentText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            text += QChar(byte);
            ++at;
            continue;
        }
        const auto [codePoint, length] = utf8Sequence(bytes, at);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kEscapedByteBase + byte));
            // Only one byte is consumed, so a valid sequence starting at the next byte is still
            // decoded.
            ++at;
        } else if (codePoint > 0xFFFF) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
            at += length;
        } else {
            text += QChar(static_cast<char16_t>(codePoint));
            at += length;
        }
    }
    return text;
}

std::string argumentBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            // Skips the low half, which could otherwise pass for an escaped byte: U+10080 is the
            // pair D800 DC80.
            ++i;
        } else if (unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapedByteBase);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace tc::cli
