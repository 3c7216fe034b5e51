// Operations on separated texts such as database lines ("\") and picture lists ("/").
#pragma once

#include <string>
#include <string_view>

namespace tc {

// 0 for an empty text, otherwise the number of separators plus 1.
int countFields(std::string_view text, char separator);

// Field n (1-based); empty when the text has fewer than n fields.
std::string getField(std::string_view text, int n, char separator);

// Replaces field n in place; the text is unchanged when it has fewer than n fields.
void setField(std::string& text, int n, std::string_view value, char separator);

// Whether part occurs in whole, letters a to z compared without regard to case. An empty
// part fits nothing.
bool containsText(std::string_view part, std::string_view whole);

}  // namespace tc
