// Stored bytes to what Qt shows, and typed text back to stored bytes.
#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tc {

// Stored bytes (UTF-8 when valid, else Windows-1252) as a QString.
inline QString qStringFromStored(std::string_view bytes) {
    return QString::fromStdString(displayText(bytes));
}

// Typed text as stored bytes (Windows-1252 when every character fits, else UTF-8).
inline std::string storedFromQString(const QString& text) { return storageText(text.toStdString()); }

// The most characters a one-line field or list item shows or takes: a name longer than
// that is damage, and laying it out would hold the window up.
inline constexpr int kLongestOneLineText = 1024;

// Stored bytes as one line of a list: beyond kLongestOneLineText characters cut, with "…".
inline QString qStringFromStoredOneLine(std::string_view bytes) {
    QString text =
        qStringFromStored(bytes.substr(0, std::min<std::size_t>(bytes.size(), 4 * kLongestOneLineText)));
    if (text.size() > kLongestOneLineText || bytes.size() > 4 * kLongestOneLineText)
        text = text.left(kLongestOneLineText) + QChar(0x2026);
    return text;
}

// A UTF-8 text (messages, translated captions) as a QString.
inline QString qStringFromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

}  // namespace tc
