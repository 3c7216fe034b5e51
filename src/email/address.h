// E-mail addresses as sending accepts them: plain addresses (local part "@" domain, ASCII,
// no blanks, brackets, quotes or control characters), several separated by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tc {

// True for a plain address such as jo.smith+pins@mail.example.org.
bool isPlainAddress(std::string_view text);

// The addresses of a comma-separated list, trimmed of blanks; empty items are dropped.
std::vector<std::string> splitAddressList(std::string_view text);

}  // namespace tc
