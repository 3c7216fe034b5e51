// Stored bytes to what Qt shows, and typed text back to stored bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tc {

// Stored bytes (UTF-8 when valid, else Windows-1252) as a QString.
inline QString qs(std::string_view bytes) { return QString::fromStdString(displayText(bytes)); }

// Typed text as stored bytes (Windows-1252 when every character fits, else UTF-8).
inline std::string stored(const QString& text) { return storageText(text.toStdString()); }

// A UTF-8 text (messages, translated captions) as a QString.
inline QString qu(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

}  // namespace tc
