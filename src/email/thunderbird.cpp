/*
 * Reads a user's default mail account out of a Thunderbird profile. The search goes from the home
 * directory to a Thunderbird directory, through its profiles.ini to one profile, and on to that
 * profile's prefs.js, whose lines are parsed into a map of names and values. Account, identity and
 * server are then followed as a chain of keys in that map, each value forming part of the next
 * key. An empty string stands for a missing entry throughout.
 */
#include "email/thunderbird.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QString>
#include <filesystem>
#include <map>

#include "core/text.h"

namespace tc {

namespace {

using Prefs = std::map<std::string, std::string>;

// user_pref("name", value); lines: the name and the value (a string, number or boolean)
// are JSON literals, so the pair reads as a JSON array.
Prefs parsePrefs(std::string_view text) {
    Prefs prefs;
    static constexpr std::string_view opening = "user_pref(";
    forEachLine(text, [&](std::string_view line) {
        const std::size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string_view::npos || line.substr(begin, opening.size()) != opening) return;
        // The last ")" ends the call, so one inside a quoted value, as in "Mail (work)", stays
        // part of the value.
        const std::size_t close = line.rfind(')');
        if (close == std::string_view::npos || close < begin + opening.size()) return;
        const std::string_view inner = line.substr(begin + opening.size(), close - begin - opening.size());
        // The line user_pref("mail.smtpserver.smtp1.port", 587); becomes
        // ["mail.smtpserver.smtp1.port", 587] and is stored with the text "587".
        const QByteArray json = "[" + QByteArray(inner.data(), static_cast<qsizetype>(inner.size())) + "]";
        // Text that is no valid JSON gives an empty array, which the size test drops, so a
        // malformed line costs only itself.
        const QJsonDocument document = QJsonDocument::fromJson(json);
        const QJsonArray pair = document.array();
        if (pair.size() != 2 || !pair[0].isString()) return;
        const QJsonValue value = pair[1];
        std::string textValue;
        if (value.isString())
            textValue = value.toString().toStdString();
        else if (value.isDouble())
            textValue = std::to_string(value.toInteger());
        else if (value.isBool())
            textValue = value.toBool() ? "true" : "false";
        else
            return;
        // A name that occurs twice keeps its last value.
        prefs[pair[0].toString().toStdString()] = textValue;
    });
    return prefs;
}

// Callers can't tell an absent name from an empty value; both lead to the same fallbacks.
std::string pref(const Prefs& prefs, const std::string& name) {
    auto it = prefs.find(name);
    return it == prefs.end() ? std::string() : it->second;
}

// "account1, account2" gives "account1"; without a comma the whole text is the item.
std::string firstListItem(const std::string& list) {
    const std::size_t comma = list.find(',');
    std::string item = list.substr(0, comma);
    std::erase(item, ' ');
    return item;
}

}  // namespace

// With the account "account1", its identities "id1,id2" and the smtpServer "smtp1" of id1, the
// host comes from mail.smtpserver.smtp1.hostname. The identity's own server goes before the
// general default. Only the host is required: address, port and user name may come back empty.
std::optional<MailAccount> defaultAccountFromPrefs(std::string_view prefsJs) {
    const Prefs prefs = parsePrefs(prefsJs);
    std::string account = pref(prefs, "mail.accountmanager.defaultaccount");
    if (account.empty()) account = firstListItem(pref(prefs, "mail.accountmanager.accounts"));
    const std::string identity = firstListItem(pref(prefs, "mail.account." + account + ".identities"));
    if (identity.empty()) return std::nullopt;
    std::string server = pref(prefs, "mail.identity." + identity + ".smtpServer");
    if (server.empty()) server = pref(prefs, "mail.smtp.defaultserver");
    MailAccount result;
    result.address = pref(prefs, "mail.identity." + identity + ".useremail");
    result.smtpHost = pref(prefs, "mail.smtpserver." + server + ".hostname");
    result.smtpPort = pref(prefs, "mail.smtpserver." + server + ".port");
    result.username = pref(prefs, "mail.smtpserver." + server + ".username");
    if (server.empty() || result.smtpHost.empty()) return std::nullopt;
    return result;
}

std::string defaultThunderbirdProfile(const std::string& thunderbirdDir) {
    const std::string iniPath = thunderbirdDir + "/profiles.ini";
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(iniPath, error)) return {};
    QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
    auto resolve = [&](const QString& path, bool relative) {
        if (path.isEmpty()) return std::string();
        const bool absolute = path.startsWith(QLatin1Char('/'));
        return relative && !absolute ? thunderbirdDir + "/" + path.toStdString() : path.toStdString();
    };
    // The profile an installation uses ([Install...] Default=) wins over the one marked
    // Default=1, which older versions use.
    std::string marked;
    std::string first;
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        if (group.startsWith(QLatin1String("Install"))) {
            const std::string path = resolve(ini.value("Default").toString(), true);
            // The group is closed before either way out, because a following beginGroup would
            // otherwise nest inside it.
            ini.endGroup();
            if (!path.empty()) return path;
            continue;
        }
        if (group.startsWith(QLatin1String("Profile"))) {
            const std::string path =
                resolve(ini.value("Path").toString(), ini.value("IsRelative", 1).toInt() == 1);
            // Profile groups are only remembered here, since a later Install group still wins over
            // them.
            if (first.empty()) first = path;
            if (marked.empty() && ini.value("Default").toInt() == 1) marked = path;
        }
        ini.endGroup();
    }
    return marked.empty() ? first : marked;
}

// A place without a profile, with an unreadable prefs.js or without an outgoing host doesn't end
// the search; the next one is tried.
std::optional<MailAccount> thunderbirdDefaultAccount(const std::string& home) {
    if (home.empty()) return std::nullopt;
    for (const char* place : {"/.thunderbird", "/snap/thunderbird/common/.thunderbird",
                              "/.var/app/org.mozilla.Thunderbird/.thunderbird"}) {
        const std::string profile = defaultThunderbirdProfile(home + place);
        if (profile.empty()) continue;
        std::string prefs;
        if (!readFileBytes(profile + "/prefs.js", prefs)) continue;
        if (auto account = defaultAccountFromPrefs(prefs)) return account;
    }
    return std::nullopt;
}

}  // namespace tc
