// The rules text shown in the rules view: RTF converted to HTML (by unrtf when it is
// installed, otherwise as plain text with the control words stripped), any other file as
// plain text.
#pragma once

#include <string>
#include <string_view>

namespace tc {

struct RulesText {
    bool html = false;
    std::string text;  // UTF-8
};

// Throws FileError when the file cannot be read. The text is bounded for the view
// (boundedForView); rich text whose text would need that is shown as plain text.
RulesText loadRulesText(const std::string& path);

// A UTF-8 text as the rules view shows it: lines longer than 1000 bytes broken (after a
// blank near the end when there is one), and a text beyond 512 kB cut there, with the
// line "text shortened" at its end.
std::string boundedForView(std::string_view utf8);

// Whether the content is rich text ("{\rtf" at its start).
bool isRichText(std::string_view content);

// The visible text of RTF content: groups of fonts, colours, styles, pictures and other
// destinations dropped, \par as line breaks, \'hh and \u escapes decoded. UTF-8.
std::string stripRtf(std::string_view rtf);

// The HTML that unrtf makes of an RTF text; empty when unrtf is missing or fails.
std::string rtfToHtmlWithUnrtf(const std::string& rtf);

}  // namespace tc
