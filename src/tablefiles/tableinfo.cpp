/*
 * Reads the texts, custom fields and screenshot out of a table's compound file into a
 * TableInformation. The entry overload works out whether to skip extraction, the path overload
 * checks and opens the file, and the root overload opens the family's storage and visits its
 * elements. readInfoElement sorts each stream into a field by name and passes "Table Data" on to
 * readTableData, which goes through its tagged chunks. The record carries the family through these
 * steps, so it is set before the first element is visited.
 */
#include "tablefiles/tableinfo.h"

#include <cstring>

#include "core/text.h"
#include "tablefiles/docfile.h"
#include "tablefiles/iffreader.h"
#include "tablefiles/tabletext.h"

namespace tc {

namespace {

const char* const kVpStorage = "TableInfo";
const char* const kFpStorage = "Future Pinball";
const char* const kTableData = "Table Data";
const char* const kScreenshot = "Screenshot";

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

ImageFormat detectImageFormat(std::string_view bytes) {
    if (bytes.empty()) return ImageFormat::None;
    if (startsWith(bytes, "\xFF\xD8\xFF")) return ImageFormat::Jpeg;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) return ImageFormat::Png;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return ImageFormat::Gif;
    // Two letters are weak evidence, so a minimum length is asked for as well: the ten-byte text
    // "BM is here" comes out as Unknown.
    if (startsWith(bytes, "BM") && bytes.size() >= 26) return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

const char* imageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::None:
            return "";
        case ImageFormat::Jpeg:
            return "JPEG";
        case ImageFormat::Png:
            return "PNG";
        case ImageFormat::Bmp:
            return "BMP";
        case ImageFormat::Gif:
            return "GIF";
        case ImageFormat::Unknown:
            break;
    }
    return "unknown";
}

std::vector<std::string> TableInformation::customFieldNames() const {
    std::vector<std::string> names;
    // Names sit at the even positions, since readInfoElement appends a name and its text together:
    // {"Year", "1992", "Type", "SS"} gives "Year" and "Type".
    for (std::size_t i = 0; i < customFields.size(); i += 2) names.push_back(customFields[i]);
    return names;
}

// Searches names and texts alike, in steps of one. With {"Maker", "Year", "Year", "1992"}, "year"
// matches position 1 and returns position 2, "Year"; customFieldValue, which looks at names only,
// finds "1992" for "YEAR".
std::string TableInformation::customFieldText(std::string_view name) const {
    std::string wanted = asciiUpper(name);
    for (std::size_t i = 0; i < customFields.size(); ++i)
        if (asciiUpper(customFields[i]) == wanted)
            return i + 1 < customFields.size() ? customFields[i + 1] : std::string();
    return {};
}

// Only the stored name is upper-cased, so upperName must already be in capitals or nothing
// matches. An empty optional means no such name; a field stored without text gives an empty
// string.
std::optional<std::string> TableInformation::customFieldValue(std::string_view upperName) const {
    for (std::size_t i = 0; i + 1 < customFields.size(); i += 2)
        if (asciiUpper(customFields[i]) == upperName) return customFields[i + 1];
    return std::nullopt;
}

// The pointers lead into this object, so they hold only as long as it lives, and a copy's list has
// to be fetched from the copy.
std::vector<std::pair<const char*, const std::string*>> TableInformation::standardFields() const {
    return {{"TableName", &tableName},       {"AuthorName", &authorName},
            {"TableVersion", &tableVersion}, {"ReleaseDate", &releaseDate},
            {"AuthorEmail", &authorEmail},   {"AuthorWebSite", &authorWebSite},
            {"TableBlurb", &tableBlurb},     {"TableDescription", &tableDescription},
            {"TableRules", &tableRules}};
}

void readTableData(std::string data, bool skipExtraction, TableInformation& info) {
    TIFFReader reader(std::move(data));
    while (reader.nextChunk()) {
        switch (reader.tag()) {
            case kFpTagRules:
                // Leaves the switch, not the loop: the chunks after the rules are still read.
                if (skipExtraction) break;
                // The integer ahead of the string is read and dropped so that readString starts at
                // the text.
                reader.readInt32();
                info.tableRules = std::string(kFpRulesNote) + reader.readString();
                break;
            case kFpTagAuthor:
                info.authorName = reader.readString();
                break;
            case kFpTagWebSite:
                info.authorWebSite = reader.readString();
                break;
            case kFpTagName:
                info.tableName = reader.readString();
                break;
            case kFpTagEmail:
                info.authorEmail = reader.readString();
                break;
            case kFpTagVersion:
                info.tableVersion = reader.readString();
                break;
            case kFpTagDescription:
                info.tableDescription = reader.readString();
                break;
            case kFpTagReleaseDate:
                info.releaseDate = reader.readString();
                break;
            default:
                break;
        }
    }
}

bool readInfoElement(TableInformation& info, bool skipExtraction, const std::string& name, int type,
                     TDocFileStorage& storage) {
    if (type != STGTY_STREAM) return true;
    std::unique_ptr<TDocFileStream> stream = storage.openStream(name, kReadShared);
    // A missing, failing or empty stream does not stop the reading: its text just stays empty, and
    // a custom field still gets its name.
    bool usable = stream && stream->lastError.empty() && stream->size() > 0;

    // Only a Visual Pinball table's streams are texts.
    std::string text;
    if (!info.isFuturePinball() && usable && name != kScreenshot && name != kTableData) {
        std::string bytes;
        stream->readToEnd(bytes);
        text = textFromUtf16le(bytes);
    }

    if (name == kTableData) {
        std::string data;
        if (usable) stream->readToEnd(data);
        readTableData(std::move(data), skipExtraction, info);
        return false;
    }

    if (name == "TableName")
        info.tableName = text;
    else if (name == "AuthorName")
        info.authorName = text;
    else if (name == "TableBlurb")
        info.tableBlurb = text;
    else if (name == "TableRules") {
        if (!skipExtraction) info.tableRules = text;
    } else if (name == "AuthorEmail")
        info.authorEmail = text;
    else if (name == "ReleaseDate")
        info.releaseDate = text;
    else if (name == "TableVersion")
        info.tableVersion = text;
    else if (name == "AuthorWebSite")
        info.authorWebSite = text;
    else if (name == "TableDescription")
        info.tableDescription = text;
    else if (name == kScreenshot) {
        if (!skipExtraction && usable) {
            info.screenshotRead = true;
            info.screenshot.clear();
            // A failed read must not leave half a picture; once emptied, the data is classed as
            // None while screenshotRead stays true.
            if (!stream->readToEnd(info.screenshot)) info.screenshot.clear();
            info.screenshotFormat = detectImageFormat(info.screenshot);
        }
    } else if (!info.isFuturePinball()) {
        info.customFields.push_back(storageText(name));  // element names are UTF-8
        // Appended even when empty, because name and text must stay in pairs for the loops that
        // step by two.
        info.customFields.push_back(text);
    }
    return true;
}

TableInfoStatus readTableInformation(TDocFileStorage& root, Family family, bool skipExtraction,
                                     TableInformation& info) {
    // Starts afresh, since this overload can also be called directly; on NoInformationStorage the
    // record is empty except for the family.
    info = TableInformation{};
    info.family = family;
    std::unique_ptr<TDocFileStorage> storage =
        root.openStorage(family == Family::FuturePinball ? kFpStorage : kVpStorage, kReadShared);
    if (!storage) return TableInfoStatus::NoInformationStorage;
    storage->enumerateElements([&](const std::string& name, int type) {
        return readInfoElement(info, skipExtraction, name, type, *storage);
    });
    // The single-line texts become fields of the table's entry: one far too long for any
    // view is cut as the databases' fields are.
    for (std::string* field : {&info.tableName, &info.authorName, &info.tableVersion, &info.releaseDate,
                               &info.authorEmail, &info.authorWebSite})
        capField(*field);
    // Steps over names only; the custom texts, like blurb, description and rules, are not cut
    // here.
    for (std::size_t i = 0; i < info.customFields.size(); i += 2) capField(info.customFields[i]);
    return TableInfoStatus::Read;
}

TableInfoStatus readTableInformation(const std::string& filePath, Family family, bool skipExtraction,
                                     TableInformation& info) {
    info = TableInformation{};
    info.family = family;
    // Asked before opening, so that a file of another kind is told apart from a compound file that
    // fails to open.
    if (!isStorageFile(filePath)) return TableInfoStatus::NotStorageFile;
    std::unique_ptr<TDocFileStorage> root = openStorageFile(filePath, kReadShared);
    if (!root) return TableInfoStatus::CannotOpen;
    return readTableInformation(*root, family, skipExtraction, info);
}

TableInfoStatus readTableInformation(const TableRecord& entry, bool quiet, bool suppressExtraction,
                                     TableInformation& info) {
    return readTableInformation(entry.filepath, entry.family, extractionSkipped(quiet, suppressExtraction),
                                info);
}

}  // namespace tc
