// The web addresses the About box and the links dialog open.
#pragma once

#include <string>

#include "core/version.h"

namespace tc::weblinks {

// The program's own pages: empty while it has no web site (kHomePage), and a link without
// an address is not shown.
inline std::string tablecrateHome() { return kHomePage; }
inline std::string tableRatings() {
    const std::string home = kHomePage;
    return home.empty() ? home : home + "/ratings";
}

inline constexpr const char* kVisualPinball = "https://github.com/vpinball/vpinball";
inline constexpr const char* kFuturePinball = "https://www.futurepinball.com";
inline constexpr const char* kVPinMame = "https://github.com/vpinball/pinmame";
inline constexpr const char* kVPForum = "https://www.vpforums.org";
inline constexpr const char* kFuturePinballForum = "https://www.pinsimdb.org";
inline constexpr const char* kIRPinball = "http://www.irpinball.com";
inline constexpr const char* kVPOriginals = "https://vpuniverse.com";
inline constexpr const char* kPinballNirvana = "https://www.pinballnirvana.com";

}  // namespace tc::weblinks
