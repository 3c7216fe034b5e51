#include "editing/takeover.h"

#include <filesystem>
#include <system_error>

#include "core/atomicfile.h"
#include "core/collectionsettings.h"
#include "core/text.h"
#include "editing/edit.h"
#include "editing/savebatch.h"

namespace tc {

namespace {

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A new installation has no media directories yet: they are made on the first write.
void writeMediaFile(const std::string& path, std::string content, SaveBatch* batch) {
    if (batch) {
        batch->putFile(path, std::move(content));
        return;
    }
    std::error_code ignored;  // a directory that cannot be made shows in the write
    std::filesystem::create_directories(directoryOf(path), ignored);
    writeFileAtomic(path, content);
}

}  // namespace

std::string takeOverBaseName(std::string_view name, std::string_view version) {
    std::string base;
    base.reserve(name.size() + version.size());
    base.append(name).append(version);
    for (char& c : base) switch (c) {
            case '"':
            case '*':
            case '/':
            case ':':
            case '<':
            case '>':
            case '?':
            case '\\':
            case '|':
                c = ' ';
                break;
            default:
                break;
        }
    return base;
}

std::string yearFromReleaseDate(std::string_view releaseDate) {
    // One blank per character: a character of several UTF-8 bytes is one blank too.
    bool utf8 = isValidUtf8(releaseDate);
    std::string digits;
    digits.reserve(releaseDate.size());
    for (unsigned char c : releaseDate) {
        if (utf8 && isUtf8Continuation(c)) continue;
        digits += (c >= '0' && c <= '9') ? static_cast<char>(c) : ' ';
    }
    std::size_t start = 0;
    while (start < digits.size()) {
        std::size_t end = digits.find(' ', start);
        if (end == std::string::npos) end = digits.size();
        if (end == start) return {};
        if (end - start == 4) return digits.substr(start, 4);
        start = end + 1;
    }
    return {};
}

std::string rulesFileContent(std::string_view rules) {
    std::string out;
    out.reserve(rules.size() + rules.size() / 32 + 2);
    std::size_t i = 0;
    while (i < rules.size()) {
        std::size_t end = rules.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.append(rules.substr(i)).append("\r\n");
            break;
        }
        out.append(rules.substr(i, end - i)).append("\r\n");
        i = end + 1;
        if (rules[end] == '\r' && i < rules.size() && rules[i] == '\n') ++i;
    }
    return out;
}

std::string webSiteAddress(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.empty()) return {};
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return {};
    std::string lower = asciiLower(text);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return text.size() > (lower[4] == 's' ? 8u : 7u) ? std::string(text) : std::string();
    char first = text.front();
    bool letterOrDigit =
        (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
    if (!letterOrDigit) return {};
    // A scheme ("name:") other than http and https is refused; "host:port" is a host.
    std::size_t colon = text.find(':');
    std::size_t slash = text.find_first_of("/?#");
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        std::string_view port = text.substr(
            colon + 1, slash == std::string_view::npos ? std::string_view::npos : slash - colon - 1);
        if (port.empty()) return {};
        for (char c : port)
            if (c < '0' || c > '9') return {};
    }
    if (text.find('\\') != std::string_view::npos) return {};
    return "http://" + std::string(text);
}

TakeOverStatus takeOverInformation(const std::string& programDir, const TableInformation& info, int mode,
                                   TableRecord& entry, const ImageConverter& converter, SaveBatch* batch) {
    bool everything = mode == takeOverEverything;
    if (everything) {
        if (info.tableName.empty()) return TakeOverStatus::NoTableName;
        entry.name = info.tableName;
        if (!info.tableVersion.empty()) entry.version = info.tableVersion;
        if (!info.authorName.empty()) entry.authors = info.authorName;
        if (!info.releaseDate.empty()) {
            std::string year = yearFromReleaseDate(info.releaseDate);
            if (!year.empty()) entry.year = year;
        }
    }

    std::string base = takeOverBaseName(info.tableName, info.tableVersion);
    if (!info.tableRules.empty()) {
        std::string path = programDir + (info.isFuturePinball() ? "FPRules/" : "Rules/") + base + ".txt";
        writeMediaFile(path, rulesFileContent(info.tableRules), batch);
        entry.rulesfile = path;
        entry.rulesname = base;
    }

    if (info.screenshotRead) {
        JpegResult jpeg = converter.toJpeg(info.screenshot);
        if (jpeg.status == JpegResult::Ok)
            writeMediaFile(
                programDir + (info.isFuturePinball() ? "FPScreenshots/" : "Screenshots/") + base + ".jpg",
                std::move(jpeg.data), batch);
        if (jpeg.status != JpegResult::CannotConvert) entry.pictures[0] = base + ".jpg";
    }

    if (everything) {
        const std::vector<std::string>& custom = info.customFields;
        struct Target {
            const char* name;
            std::string* field;
            bool done = false;
        } targets[] = {
            {"COMPANYNAME", &entry.company}, {"COMPANYYEAR", &entry.year}, {"TABLETYPE", &entry.tabletype}};
        for (std::size_t i = 0; i < custom.size(); i += 2) {
            std::string upper = asciiUpper(custom[i]);
            for (Target& target : targets)
                if (!target.done && upper == target.name) {
                    *target.field = i + 1 < custom.size() ? cappedField(custom[i + 1]) : std::string();
                    target.done = true;
                }
        }
    }
    return TakeOverStatus::Done;
}

TakeOverStatus takeOver(MatchCaches& caches, const CollectionSettings& settings, TableNode* entry,
                        const TableInformation& info, int mode, const ImageConverter& converter,
                        SaveBatch* batch) {
    if (!entry) return TakeOverStatus::NoTableName;
    TakeOverStatus status =
        takeOverInformation(settings.programDir, info, mode, entry->info, converter, batch);
    if (status != TakeOverStatus::Done) return status;
    EditState edit{entry, entry->info.latest, entry->info.family};
    saveEditedEntry(caches, settings, edit, editFieldsFrom(entry->info), batch);
    return status;
}

}  // namespace tc
