// The web addresses the About box and the links dialog open.
#pragma once

#include "core/messages.h"

namespace tc::weblinks {

inline constexpr const char* kTablecrateHome = TABLECRATE_HOME_PAGE;
inline constexpr const char* kTableRatings = TABLECRATE_HOME_PAGE "/ratings";
inline constexpr const char* kVisualPinball = "https://github.com/vpinball/vpinball";
inline constexpr const char* kFuturePinball = "https://www.futurepinball.com";
inline constexpr const char* kVPinMame = "https://github.com/vpinball/pinmame";
inline constexpr const char* kVPForum = "https://www.vpforums.org";
inline constexpr const char* kFuturePinballForum = "https://www.pinsimdb.org";
inline constexpr const char* kIRPinball = "http://www.irpinball.com";
inline constexpr const char* kVPOriginals = "https://vpuniverse.com";
inline constexpr const char* kPinballNirvana = "https://www.pinballnirvana.com";

}  // namespace tc::weblinks
