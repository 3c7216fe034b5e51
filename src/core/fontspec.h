// A font as the configuration keeps it and the font dialog chooses it.
#pragma once

#include <string>

namespace tc {

// Font of the table views and the rules text of the main window.
struct FontSpec {
    std::string name = "DejaVu Sans";
    int size = 9;                 // points
    long long color = -16777208;  // the platform's colour value; negative: system colour (window text)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec&) const = default;
};

}  // namespace tc
