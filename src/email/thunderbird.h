// The user's default mail account from a Thunderbird profile: the default identity's
// address and its outgoing server (host, port, user name) as prefs.js holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tc {

struct MailAccount {
    std::string address;
    std::string smtpHost;
    std::string smtpPort;  // empty when the profile keeps the default
    std::string username;  // empty when the server needs no login
};

// The account of the default identity in a prefs.js text; none when it names no
// outgoing server host.
std::optional<MailAccount> defaultAccountFromPrefs(std::string_view prefsJs);

// The default profile's directory of a Thunderbird directory (the one holding
// profiles.ini); empty when there is none.
std::string defaultThunderbirdProfile(const std::string& thunderbirdDir);

// The default account of the user's Thunderbird (~/.thunderbird, or the snap and flatpak
// places), home being the user's home directory; none when nothing is found.
std::optional<MailAccount> thunderbirdDefaultAccount(const std::string& home);

}  // namespace tc
