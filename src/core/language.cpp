/*
 * Parses INI language packs, looks up texts in them and fills values into message formats. parse
 * stores section and key names in lower case and value lowers its arguments the same way, so the
 * two must change together. The window lookups build a dotted key and pass it on to value;
 * translateMessage looks in "Misc" and falls back on the English text. Its two-argument form uses
 * the pack set with setCurrentLanguageFile; until one is set, the texts stay English.
 */
#include "core/language.h"

#include <vector>

#include "core/fileops.h"
#include "core/text.h"

namespace tc {

namespace {

std::string trimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// Borrowed pointer: the pack must stay alive until another one or null is set here.
const LanguageFile* g_current = nullptr;

}  // namespace

LanguageFile LanguageFile::parse(std::string_view content) {
    LanguageFile file;
    std::map<std::string, std::string>* section = nullptr;
    for (const std::string& raw : splitLines(content)) {
        std::string line = trimBlanks(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // "[Misc]" has close 5, so 4 characters are taken from position 1; without "]" the
            // rest of the line is the name.
            std::string name = trimBlanks(
                std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated heading goes on filling the same map. The pointer stays good because
            // std::map does not move its entries when others are added.
            section = &file.sections_[asciiLower(name)];
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || !section) continue;
        std::string key = asciiLower(trimBlanks(std::string_view(line).substr(0, eq)));
        // The first of two equal keys wins. The line is split at its first "=", so a value may
        // hold more of them.
        section->try_emplace(key, trimBlanks(std::string_view(line).substr(eq + 1)));
    }
    return file;
}

std::optional<std::string> LanguageFile::value(std::string_view section, std::string_view key) const {
    auto s = sections_.find(asciiLower(section));
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.find(asciiLower(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

std::optional<std::string> LanguageFile::nonEmpty(std::string_view section, const std::string& key) const {
    auto v = value(section, key);
    // "key=" counts as absent, so the caller can keep its own text.
    if (v && v->empty()) return std::nullopt;
    return v;
}

std::optional<std::string> LanguageFile::windowCaption(std::string_view window) const {
    return nonEmpty(window, std::string(window) + ".Caption");
}

std::optional<std::string> LanguageFile::componentCaption(std::string_view window,
                                                          std::string_view component) const {
    return nonEmpty(window, std::string(window) + "." + std::string(component) + ".Caption");
}

std::optional<std::string> LanguageFile::componentHint(std::string_view window,
                                                       std::string_view component) const {
    return nonEmpty(window, std::string(window) + "." + std::string(component) + ".Hint");
}

std::optional<std::string> LanguageFile::componentLine(std::string_view window, std::string_view component,
                                                       int n) const {
    // Asks value and not nonEmpty, since an empty line is a valid translation here.
    auto v = value(window,
                   std::string(window) + "." + std::string(component) + ".lines[" + std::to_string(n) + "]");
    if (v && *v == "fsdef") return std::nullopt;
    return v;
}

std::optional<std::string> LanguageFile::componentItem(std::string_view window, std::string_view component,
                                                       int n) const {
    return nonEmpty(window,
                    std::string(window) + "." + std::string(component) + ".items[" + std::to_string(n) + "]");
}

std::unique_ptr<LanguageFile> openLanguageFile(const std::string& programDir, const std::string& fileName) {
    std::string content;
    const std::string path = programDir + fileName;
    // A file that exists but cannot be read gives null just as an absent one. The directory is put
    // in front as it stands, so it must end with "/".
    if (!fileExists(path) || !readFileBytes(path, content, kMaxNameListFileBytes)) return nullptr;
    return std::make_unique<LanguageFile>(LanguageFile::parse(content));
}

void setCurrentLanguageFile(const LanguageFile* file) { g_current = file; }
const LanguageFile* currentLanguageFile() { return g_current; }

std::string translateMessage(std::string_view english, std::string_view key) {
    return translateMessage(g_current, english, key);
}

std::string translateMessage(const LanguageFile* file, std::string_view english, std::string_view key) {
    if (!file || key.empty()) return std::string(english);
    // Absent and empty values both become empty here and end in the English text.
    std::string value = file->value("Misc", key).value_or(std::string());
    static constexpr std::string_view marker = "*|*";
    if (value.find(marker) != std::string::npos) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (;;) {
            // "a*|*b" gives "a" first and then, with start moved to 1 + 3 = 4, "b".
            std::size_t at = value.find(marker, start);
            pieces.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + marker.size();
        }
        // Empty pieces at the start add no line break of their own; the break before the
        // last piece is always added.
        std::string joined;
        // "a*|**|*b" keeps both breaks; "*|**|*b" keeps just the one before the last piece; "*|*"
        // alone gives a single break, not the English text.
        bool started = false;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            bool last = i + 1 == pieces.size();
            if (last) {
                joined += "\r\n";
            } else if (started) {
                joined += "\r\n";
            }
            joined += pieces[i];
            if (!pieces[i].empty()) started = true;
        }
        return joined;
    }
    return value.empty() ? std::string(english) : value;
}

std::string formatText(std::string_view format, std::initializer_list<std::string> values) {
    std::string out;
    out.reserve(format.size() + 32);
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char d = format[i + 1];
            if (d == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((d == 's' || d == 'd') && next != values.end()) {
                // Values go in as they are and are not searched for markers, so a file name
                // holding "%s" stays whole. "%d" takes ready text too. "%s of %s" with the one
                // value "3" gives "3 of %s".
                out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tc
