// Language packs: the INI file that replaces window texts and run-time messages.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/message.h"

namespace tc {

// One language file held in memory: sections of key=value lines. Lines, section names,
// keys and values are trimmed of blanks; section and key names compare without regard
// to case; lines beginning with ";" are comments.
class LanguageFile {
public:
    static LanguageFile parse(std::string_view content);

    // The value of key in section; none when the key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Window texts: the section is the window's instance name.
    // window + ".Caption", used when not empty.
    std::optional<std::string> windowCaption(std::string_view window) const;
    // window + "." + component + ".Caption" / ".Hint", used when not empty.
    std::optional<std::string> componentCaption(std::string_view window, std::string_view component) const;
    std::optional<std::string> componentHint(std::string_view window, std::string_view component) const;
    // window + "." + component + ".lines[n]": used when present ("" empties the line),
    // the value "fsdef" counts as absent.
    std::optional<std::string> componentLine(std::string_view window, std::string_view component,
                                             int n) const;
    // window + "." + component + ".items[n]", used when not empty.
    std::optional<std::string> componentItem(std::string_view window, std::string_view component,
                                             int n) const;

private:
    std::optional<std::string> nonEmpty(std::string_view section, const std::string& key) const;
    // lower-case section -> lower-case key -> value
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The language file programDir + fileName, or none when it does not exist.
std::unique_ptr<LanguageFile> openLanguageFile(const std::string& programDir, const std::string& fileName);

// The language file that translateMessage uses (none: English). Not owned.
void setCurrentLanguageFile(const LanguageFile* file);
const LanguageFile* currentLanguageFile();

// The text to show for a message: the pack's value in section "Misc" ("*|*" are line
// breaks), else the English text.
std::string translateMessage(std::string_view english, std::string_view key);
std::string translateMessage(const LanguageFile* file, std::string_view english, std::string_view key);
inline std::string tr(const Message& message) { return translateMessage(message.english, message.key); }

}  // namespace tc

namespace tc {

// Puts values in place of "%s" and "%d" in order ("%%" is a percent sign); a format with
// fewer markers ignores the extra values, one with more leaves the rest as they are. Safe
// for translated formats of any content.
std::string formatText(std::string_view format, std::initializer_list<std::string> values);

}  // namespace tc
