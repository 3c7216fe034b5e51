// Fields of the command line's tab-separated output: one line per record, whatever the
// bytes of a field hold.
#pragma once

#include <string>
#include <string_view>

namespace tc::cli {

// How CR is written: as the line break it stands for (CR LF, LF and a lone CR all "\n":
// texts of table information), or byte for byte (CR "\r", LF "\n": names that must be
// read back exactly).
enum class CrLf { OneLineBreak, ByteForByte };

// A backslash becomes \\, a tab \t, LF \n and CR as crLf says; every other byte stays as
// it is.
std::string escapeField(std::string_view text, CrLf crLf);

// The same, appended to out.
void appendEscapedField(std::string& out, std::string_view text, CrLf crLf);

}  // namespace tc::cli
