#include "cli/escape.h"

namespace tc::cli {

std::string escapeField(std::string_view text, CrLf crLf) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (c) {
            case '\r':
                if (crLf == CrLf::ByteForByte) {
                    out += "\\r";
                    break;
                }
                out += "\\n";
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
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
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tc::cli
