// Command-line arguments are bytes: a file name need not be UTF-8. They pass through the
// parser as text and come back as the same bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tc::cli {

// UTF-8 sequences become their characters; every other byte b becomes the lone surrogate
// U+DC00 + b, which no UTF-8 text yields.
QString argumentText(std::string_view bytes);

// The bytes argumentText was made from.
std::string argumentBytes(const QString& text);

}  // namespace tc::cli
