// Reading the table information that authors store inside their table files: the texts,
// the free custom fields and the screenshot of a Visual Pinball table (storage
// "TableInfo"), the texts of a Future Pinball table (storage "Future Pinball", stream
// "Table Data"). The result is a plain record that the information dialog shows and the
// take-over copies into the table's entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tabledb.h"

namespace tc {

class TDocFileStorage;

enum class ImageFormat { None, Jpeg, Png, Bmp, Gif, Unknown };

// The image format of a picture file's content, by its first bytes.
ImageFormat detectImageFormat(std::string_view bytes);
// "JPEG", "PNG", "BMP", "GIF", "unknown"; empty for None.
const char* imageFormatName(ImageFormat format);

// Everything a read found. Texts are stored bytes (text.h).
struct TableInformation {
    Family family = Family::VisualPinball;  // read as a table of this family
    bool isFuturePinball() const { return family == Family::FuturePinball; }

    std::string tableName;
    std::string authorName;
    std::string tableVersion;
    std::string releaseDate;
    std::string authorEmail;
    std::string authorWebSite;
    std::string tableBlurb;
    std::string tableDescription;
    std::string tableRules;

    // Custom fields (Visual Pinball only) in the order read: a name, then its text, then the
    // next name...
    std::vector<std::string> customFields;

    // A non-empty "Screenshot" stream was read: the screenshot label is enabled, even when
    // the bytes are no picture.
    bool screenshotRead = false;
    std::string screenshot;  // the stream's bytes: the picture's original file
    ImageFormat screenshotFormat = ImageFormat::None;

    // The custom field names in the order read.
    std::vector<std::string> customFieldNames() const;
    // What the dialog shows for a chosen custom field name: the item after the first item
    // equal to it without regard to case (at any position); empty when there is none.
    std::string customFieldText(std::string_view name) const;
    // The text of the first custom field whose name, upper-cased (a to z), equals name
    // ("COMPANYNAME", "COMPANYYEAR", "TABLETYPE" for the take-over); none when no name does.
    std::optional<std::string> customFieldValue(std::string_view upperName) const;

    // The nine standard fields with their stream names, in the order "tablecrate-cli info"
    // prints them: TableName, AuthorName, TableVersion, ReleaseDate, AuthorEmail,
    // AuthorWebSite, TableBlurb, TableDescription, TableRules.
    std::vector<std::pair<const char*, const std::string*>> standardFields() const;
};

enum class TableInfoStatus {
    Read,                  // the information storage was read (it may have been empty)
    NotStorageFile,        // the file is no compound file (or is missing)
    CannotOpen,            // the compound file could not be opened
    NoInformationStorage,  // it has no "TableInfo" / "Future Pinball" storage
};

// The rules text of a Future Pinball table begins with this note.
inline constexpr const char* kFpRulesNote =
    "Note: Future Pinball table rules are compressed and can not be read correctly by "
    "Tablecrate. Hopefully this will be fixed with the next Future Pinball version. However, "
    "some parts are readable, so here is the result:\r\n\r\n";

// Future Pinball "Table Data" tags that are read.
inline constexpr std::uint32_t kFpTagRules = 0xAAADB6AC;
inline constexpr std::uint32_t kFpTagAuthor = 0xAABEB6AC;
inline constexpr std::uint32_t kFpTagWebSite = 0xACA8B6AC;
inline constexpr std::uint32_t kFpTagName = 0xB1ABB6AC;
inline constexpr std::uint32_t kFpTagEmail = 0xB2BAB6AC;
inline constexpr std::uint32_t kFpTagVersion = 0xBAA9B6AC;
inline constexpr std::uint32_t kFpTagDescription = 0xBABBB6AC;
inline constexpr std::uint32_t kFpTagReleaseDate = 0xBBADB6AC;

// Whether rules and screenshot are read: not in a quiet read (the matching pass) while the
// user suppresses automatic extraction.
inline bool extractionSkipped(bool quiet, bool suppressExtraction) { return quiet && suppressExtraction; }

// Reads the table file entry.filepath as Visual Pinball or, when entry.isFuturePinball(), Future Pinball
// table. info is emptied first and holds what was read. Shows nothing: an interactive
// caller shows "No table information available." for any status but Read.
TableInfoStatus readTableInformation(const TableRecord& entry, bool quiet, bool suppressExtraction,
                                     TableInformation& info);
TableInfoStatus readTableInformation(const std::string& filePath, Family family, bool skipExtraction,
                                     TableInformation& info);
// The same on an open root storage.
TableInfoStatus readTableInformation(TDocFileStorage& root, Family family, bool skipExtraction,
                                     TableInformation& info);

// One element of the information storage (the enumeration's visitor). False ends the
// enumeration: after "Table Data".
bool readInfoElement(TableInformation& info, bool skipExtraction, const std::string& name, int type,
                     TDocFileStorage& storage);

// Parses a Future Pinball "Table Data" stream into info.
void readTableData(std::string data, bool skipExtraction, TableInformation& info);

}  // namespace tc
