// Texts stored inside table files, turned into the program's stored 8-bit form (text.h:
// Windows-1252 when every character fits, else UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace tc {

// A text of 16-bit little-endian characters, as Visual Pinball stores its table
// information. Zero characters are dropped, a lone surrogate becomes U+FFFD and a last odd
// byte counts as one 8-bit character.
std::string textFromUtf16le(std::string_view bytes);

// A string of unknown width (Future Pinball's chunk strings): read as 16-bit characters
// when its length is even and zero bytes occur before its end (8-bit text holds none
// there); otherwise as 8-bit text with any zero bytes dropped.
std::string textFromTableString(std::string_view bytes);

}  // namespace tc
