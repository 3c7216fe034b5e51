// Messages of sending that a language file may replace (section "Misc").
#pragma once

#include "core/message.h"

namespace tc::msg {

inline constexpr Message RSinvalidRecipient{
    "RSinvalidRecipient",
    "Error: \"%s\" is not a valid email address.\r\nSeparate several addresses by commas."};
inline constexpr Message RSnoRecipient{"RSnoRecipient", "Error: No recipient given!"};
// A login configured, and the server offers no encryption.
inline constexpr Message RSloginNeedsEncryption{
    "RSloginNeedsEncryption",
    "The mail server \"%s\" offers no encryption (STARTTLS), so your login and password were not sent "
    "and no email went out.\r\nUse the server's encrypted port (465, or 587 with STARTTLS). For a server "
    "of your own on this computer or your home network, check \"Allow login without encryption\" in the "
    "email settings."};
inline constexpr Message RSinvalidSender{"RSinvalidSender",
                                         "Error: Your email address \"%s\" is not a valid email address."};

}  // namespace tc::msg
