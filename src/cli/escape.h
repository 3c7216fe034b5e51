// Fields of the command line's tab-separated output: one line per record, whatever the
// bytes of a field hold.
#pragma once

#include <string>
#include <string_view>

namespace tc::cli {

// How a CR followed by LF is written: as the one line break it stands for ("\n", table
// information texts) or byte for byte ("\r\n", names that must be read back exactly).
enum class CrLf { OneLineBreak, ByteForByte };

// A backslash becomes \\, a tab \t, LF \n and CR \r (CR LF as crLf says); every other
// byte stays as it is.
std::string escapeField(std::string_view text, CrLf crLf);

}  // namespace tc::cli
