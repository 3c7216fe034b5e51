/*
 * Writes a field so that no tab or line break of its own is left in it. The work is done in one
 * pass that appends to the caller's string; escapeField() wraps it for a fresh one.
 */
#include "cli/escape.h"

namespace tc::cli {

std::string escapeField(std::string_view text, CrLf crLf) {
    std::string out;
    out.reserve(text.size());
    appendEscapedField(out, text, crLf);
    return out;
}

void appendEscapedField(std::string& out, std::string_view text, CrLf crLf) {
    // Runs of plain bytes are copied whole: most fields hold none of the four.
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n' && c != '\t' && c != '\\') continue;
        out.append(text, plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '\r':
                if (crLf == CrLf::ByteForByte) {
                    out += "\\r";
                    break;
                }
                out += "\\n";
                // Steps over the LF of a CR LF so the pair gives one break: in "a", CR, LF, "b"
                // the index moves to 2 and copying goes on at 3.
                if (i + 1 < text.size() && text[i + 1] == '\n') plainFrom = ++i + 1;
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
        }
    }
    out.append(text, plainFrom, text.size() - plainFrom);
}

}  // namespace tc::cli
