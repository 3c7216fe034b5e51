// Version texts of the emulator: the eight-digit version taken from the library's file
// name, and the label of the information window made from it.
#pragma once

#include <string>
#include <string_view>

#include "core/message.h"

namespace tc {

namespace msg {
inline constexpr Message RSversionUnknown{"RSversionUnknown", "unknown"};
}

// "libpinmame.so.3.6" gives "03060000", "libpinmame.so.3.6.1" "03060001" (the third number
// counts as the revision), "libpinmame-3.6.so" "03060000". Empty when the name carries
// no version, or one that does not fit (more than three numbers, a number above 99).
std::string versionFromLibraryName(std::string_view fileName);

// "VPinMame Version: " + major + "." + minor + beta part + revision part, from the
// eight-digit version (a shorter text gives its parts as far as it goes; an empty one
// "unknown").
std::string versionLabelText(const std::string& version);

}  // namespace tc
