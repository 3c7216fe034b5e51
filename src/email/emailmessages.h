// Messages of sending that a language file may replace (section "Misc").
#pragma once

#include "core/message.h"

namespace tc::msg {

inline constexpr Message RSinvalidRecipient{
    "RSinvalidRecipient",
    "Error: \"%s\" is not a valid email address.\r\nSeparate several addresses by commas."};
inline constexpr Message RSnoRecipient{"RSnoRecipient", "Error: No recipient given!"};
inline constexpr Message RSinvalidSender{"RSinvalidSender",
                                         "Error: Your email address \"%s\" is not a valid email address."};

}  // namespace tc::msg
