/*
 * Puts the information read from a table file into a collection entry and saves the result.
 * takeOver calls takeOverInformation, which drops placeholder texts, sets the entry's fields
 * according to the mode and writes the rules text and the screenshot. Then the user line is saved,
 * either with just the filled fields or through saveEditedEntry. With a SaveBatch the media files
 * and the line of filled fields are put there; without one they are written at once. The helpers
 * for file names, years, line ends and web addresses work on text alone and touch neither entry
 * nor disk.
 */
#include "editing/takeover.h"

#include <filesystem>
#include <system_error>

#include "core/atomicfile.h"
#include "core/collectionsettings.h"
#include "core/fileops.h"
#include "core/text.h"
#include "editing/edit.h"
#include "editing/savebatch.h"
#include "matching/matchcaches.h"
#include "matching/matches.h"

namespace tc {

namespace {

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A new installation has no media directories yet: they are made on the first write.
void writeMediaFile(const std::string& path, std::string content, SaveBatch* batch) {
    // With a batch a failed write shows up in the result of its write(); without one the error of
    // writeFileAtomic reaches the caller from here.
    if (batch) {
        batch->putFile(path, std::move(content));
        return;
    }
    std::error_code ignored;  // a directory that cannot be made shows in the write
    std::filesystem::create_directories(directoryOf(path), ignored);
    writeFileAtomic(path, content);
}

}  // namespace

// Nine characters that Windows does not allow in file names become blanks, one for one, and
// nothing is put between name and version: "Fire/Ice" and "1.2" give "Fire Ice1.2".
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

// Takes the first group of exactly four digits, every other character being a separator:
// "1.5.1998" gives "1998". Groups of other lengths are passed over. A separator at the start, or
// two in a row before such a group, ends the search with an empty result, so "May 1998" gives
// nothing.
std::string yearFromReleaseDate(std::string_view releaseDate) {
    // One blank per character: a character of several UTF-8 bytes is one blank too.
    bool utf8 = isValidUtf8(releaseDate);
    std::string digits;
    digits.reserve(releaseDate.size());
    for (unsigned char c : releaseDate) {
        // Without this skip a separator of three bytes would become three blanks and end the
        // search below as an empty group. In text that is not valid UTF-8 each byte counts as a
        // character.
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

// Ends every line with CR LF, including a last line that had no end: "a\nb" becomes "a\r\nb\r\n".
// Text that already ends in a line end gets no further one, and empty text stays empty.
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
        // CR LF is one line end; without this step it would leave an extra empty line. LF followed
        // by CR counts as two.
        if (rules[end] == '\r' && i < rules.size() && rules[i] == '\n') ++i;
    }
    return out;
}

// Returns the trimmed text as a web address, or empty when it cannot be taken as one. Text without
// a scheme gets the http prefix: "host:8080/x" is accepted, while "mailto:x" is refused because
// "x" is not a port number.
std::string webSiteAddress(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.empty()) return {};
    // A line break at the end is gone by now; one at the front or inside refuses the text.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return {};
    std::string lower = asciiLower(text);
    // The fifth character tells the two schemes apart. Text that consists of the prefix alone, 7
    // or 8 characters, gives an empty result.
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return text.size() > (lower[4] == 's' ? 8u : 7u) ? std::string(text) : std::string();
    char first = text.front();
    bool letterOrDigit =
        (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
    if (!letterOrDigit) return {};
    // A scheme ("name:") other than http and https is refused; "host:port" is a host.
    std::size_t colon = text.find(':');
    std::size_t slash = text.find_first_of("/?#");
    // A colon after the first "/", "?" or "#" belongs to what follows the host and is not checked.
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

namespace {

// What the authoring tools write into a new table's information, compared without regard
// to case and surrounding blanks.
constexpr std::string_view kPlaceholderTexts[] = {
    "table name",      "table author",  "author",       "author name", "authors",
    "version",         "table version", "release date", "date",        "e-mail",
    "email",           "author email",  "web site",     "website",     "author website",
    "author web site", "short blurb",   "blurb",        "description", "table description",
    "rules",           "table rules",   "untitled",     "new table",   "company",
    "company name",    "manufacturer",  "year",         "table type",  "type"};

// Only the exact "?" counts; where an empty field is to be filled too, the caller tests for that
// itself.
bool isUnknown(const std::string& field) { return field == "?"; }

}  // namespace

bool isPlaceholderText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    // The list is in lower case, so only the text needs folding. The whole text must match:
    // "Rules" is a placeholder, "Rules: 3 balls" is not.
    const std::string lower = asciiLower(text);
    for (std::string_view placeholder : kPlaceholderTexts)
        if (lower == placeholder) return true;
    return false;
}

TableInformation withoutPlaceholders(const TableInformation& info) {
    TableInformation real = info;
    for (std::string* text :
         {&real.tableName, &real.authorName, &real.tableVersion, &real.releaseDate, &real.authorEmail,
          &real.authorWebSite, &real.tableBlurb, &real.tableDescription, &real.tableRules})
        if (isPlaceholderText(*text)) text->clear();
    // Custom fields alternate between name and value, so the values sit at the odd positions. They
    // are emptied, not removed, which keeps the pairs aligned.
    for (std::size_t i = 1; i < real.customFields.size(); i += 2)
        if (isPlaceholderText(real.customFields[i])) real.customFields[i].clear();
    return real;
}

TakeOverStatus takeOverInformation(const std::string& programDir, const TableInformation& read, int mode,
                                   TableRecord& entry, const ImageConverter& converter, SaveBatch* batch) {
    const TableInformation info = withoutPlaceholders(read);
    const bool everything = mode == takeOverEverything;
    // In a mode that is neither of the two, put does nothing and the custom fields are skipped:
    // only the rules text and the screenshot are taken, whatever the entry holds.
    const bool fill = mode == takeOverUnknownFields;
    // Into a field: always when everything is taken over, else only where it is unknown.
    bool filled = false;
    auto put = [&](std::string& field, const std::string& text, bool unknown) {
        if (text.empty() || !(everything || (fill && unknown))) return;
        // Text equal to what the field holds does not count as filled, so a take-over that changes
        // nothing can end as NothingToFill.
        if (field != text) filled = true;
        field = text;
    };
    // Tested before the first change, so the entry is untouched on this return. A placeholder name
    // was emptied above and ends here too.
    if (everything && info.tableName.empty()) return TakeOverStatus::NoTableName;
    put(entry.name, info.tableName, isUnknown(entry.name) || entry.name.empty());
    put(entry.version, info.tableVersion, isUnknown(entry.version) || entry.version.empty());
    put(entry.authors, info.authorName, isUnknown(entry.authors));
    if (!info.releaseDate.empty())
        put(entry.year, yearFromReleaseDate(info.releaseDate), isUnknown(entry.year));

    // Built after the fields above, because without a read name it uses the entry's name and its
    // version, perhaps just filled: "Fire" with an unknown version and a read version "1.1" gives
    // "Fire1.1". The rules file and the screenshot share this name.
    const std::string base = info.tableName.empty() ? takeOverBaseName(entry.name, entry.version)
                                                    : takeOverBaseName(info.tableName, info.tableVersion);
    const bool noRules = entry.rulesname.empty() || isUnknown(entry.rulesname);
    if (!info.tableRules.empty() && (!fill || noRules)) {
        std::string path = programDir + (info.isFuturePinball() ? "FPRules/" : "Rules/") + base + ".txt";
        // Written before the two fields are set, so an error thrown here leaves them as they were.
        // With a batch the path is set before the file is on disk.
        writeMediaFile(path, rulesFileContent(info.tableRules), batch);
        entry.rulesfile = path;
        entry.rulesname = base;
        filled = true;
    }

    // Any name beginning with "?" counts as unknown, not just "?" itself; the test for empty must
    // come first, before the first character is read.
    const bool noScreenshot = entry.pictures[0].empty() || entry.pictures[0][0] == '?';
    if (info.screenshotRead && (!fill || noScreenshot)) {
        JpegResult jpeg = converter.toJpeg(info.screenshot);
        if (jpeg.status == JpegResult::Ok)
            writeMediaFile(
                programDir + (info.isFuturePinball() ? "FPScreenshots/" : "Screenshots/") + base + ".jpg",
                std::move(jpeg.data), batch);
        // Only Ok writes a file, but every status other than CannotConvert sets the picture's
        // name.
        if (jpeg.status != JpegResult::CannotConvert) {
            entry.pictures[0] = base + ".jpg";
            filled = true;
        }
    }

    if (everything || fill) {
        const std::vector<std::string>& custom = info.customFields;
        // unknown is fixed here, after the release date was used. When filling, a year taken from
        // the release date therefore keeps COMPANYYEAR out; when everything is taken over,
        // COMPANYYEAR replaces it.
        struct Target {
            const char* name;
            std::string* field;
            bool unknown;
            bool done = false;
        } targets[] = {{"COMPANYNAME", &entry.company, isUnknown(entry.company)},
                       {"COMPANYYEAR", &entry.year, isUnknown(entry.year)},
                       {"TABLETYPE", &entry.tabletype, isUnknown(entry.tabletype)}};
        for (std::size_t i = 0; i < custom.size(); i += 2) {
            std::string upper = asciiUpper(custom[i]);
            for (Target& target : targets)
                if (!target.done && upper == target.name) {
                    // A last name without a value reads as empty text.
                    const std::string text =
                        i + 1 < custom.size() ? cappedField(custom[i + 1]) : std::string();
                    // Unlike put, this stores empty text as well: a custom field that is present
                    // without a value clears the entry's field.
                    if (everything) {
                        *target.field = text;
                    } else {
                        put(*target.field, text, target.unknown);
                    }
                    // Set even when nothing was stored, so the first custom field of a name
                    // decides and later ones of the same name are ignored.
                    target.done = true;
                }
        }
    }
    return fill && !filled ? TakeOverStatus::NothingToFill : TakeOverStatus::Done;
}

namespace {

// The user line of a take-over that filled unknown fields of a database line: keyed by that
// line's search name, with the filled fields and "?" in every other (the database's stay).
void saveFilledFields(MatchCaches& caches, const CollectionSettings& settings, const TableRecord& before,
                      const TableRecord& entry, SaveBatch* batch) {
    // A field counts as filled when it differs from the copy made before the take-over: a version
    // that went from "?" to "1.1" is written as "1.1", an unchanged company as "?".
    auto filledOr = [](const std::string& now, const std::string& was) {
        return now != was ? now : std::string("?");
    };
    EditFields fields;
    // The name is written whether it changed or not.
    fields.name = entry.name;
    fields.version = filledOr(entry.version, before.version);
    fields.authors = filledOr(entry.authors, before.authors);
    fields.year = filledOr(entry.year, before.year);
    fields.company = filledOr(entry.company, before.company);
    fields.tabletype = filledOr(entry.tabletype, before.tabletype);
    fields.screenshot = filledOr(entry.pictures[0], before.pictures[0]);
    // takeOverInformation sets no flyers, so there is never a filled one to write.
    fields.flyer1 = fields.flyer2 = fields.flyer3 = "?";
    fields.rules = filledOr(entry.rulesname, before.rulesname);
    for (std::string* text : {&fields.name, &fields.version, &fields.authors, &fields.year, &fields.company,
                              &fields.tabletype, &fields.screenshot, &fields.rules})
        *text = lineSafeText(*text);

    const std::string& key = entry.searchname;
    const std::string line = buildUserLine(fields, key, entry.latest == 1);
    if (batch)
        batch->putUserLine(entry.family, key, line);
    else
        writeUserLine(settings.programDir, key, line, entry.family, true);
    if (fields.tabletype != "?" && settings.typeLists) settings.typeLists->addTableType(fields.tabletype);

    const std::string directory = directoryOf(entry.filepath);
    const std::string fileName = fileNameOf(entry.filepath);
    TMatches& cache = caches.opened(entry.family, settings.programDir);
    // The match is removed and recorded again so that it holds the version and name as they are
    // after the filling.
    cache.removeMatch(directory, fileName, key);
    cache.recordMatch(directory, fileName, key, fileDateTimeText(entry.filepath), entry.version, entry.name);
}

}  // namespace

TakeOverStatus takeOver(MatchCaches& caches, const CollectionSettings& settings, TableNode* entry,
                        const TableInformation& info, int mode, const ImageConverter& converter,
                        SaveBatch* batch) {
    if (!entry) return TakeOverStatus::NoTableName;
    // Copied before the call below, which changes entry->info in place; saveFilledFields needs the
    // old values to tell which fields were filled.
    const TableRecord before = entry->info;
    TakeOverStatus status =
        takeOverInformation(settings.programDir, info, mode, entry->info, converter, batch);
    // With either of the other results the entry's fields are as they were, so there is nothing to
    // save.
    if (status != TakeOverStatus::Done) return status;
    if (mode == takeOverUnknownFields) {
        saveFilledFields(caches, settings, before, entry->info, batch);
        return status;
    }
    // Any mode other than filling saves the whole entry, not just the fields that changed.
    EditState edit{entry, entry->info.latest, entry->info.family};
    saveEditedEntry(caches, settings, edit, editFieldsFrom(entry->info), batch);
    return status;
}

}  // namespace tc
