// The take-over of a table file's information: its texts copied into the table's entry,
// its rules written as a text file and its screenshot as a JPEG file beside the program,
// and the entry stored as the user's own database entry. The information dialog's button
// and the matching pass's automatic extraction both end here.
#pragma once

#include <string>
#include <string_view>

#include "core/message.h"
#include "core/messages.h"
#include "core/tabledb.h"
#include "tablefiles/imageconvert.h"
#include "tablefiles/tableinfo.h"

namespace tc {

struct CollectionSettings;
struct MatchCaches;
class SaveBatch;

enum TakeOverMode : int {
    takeOverEverything = 0,
    takeOverRulesAndScreenshot = 1,  // tables the database knows by their CRC
    // Tables the database knows by their name: the database's name, year, maker and type
    // stay; the file fills only what the database line leaves unknown ("?").
    takeOverUnknownFields = 2,
};

enum class TakeOverStatus {
    Done,
    NoTableName,    // everything was to be taken over, but the information names no table: nothing changed
    NothingToFill,  // takeOverUnknownFields: the file has nothing for the fields left unknown
};

// Whether a text is one that the authoring tools leave in a new table's information
// ("Table Name", "Version", "Table Author", "Release Date", ...): it says nothing of the
// table and is never taken over.
bool isPlaceholderText(std::string_view text);
// The information with every placeholder text emptied.
TableInformation withoutPlaceholders(const TableInformation& info);

// The name of the rules and screenshot files: name followed directly by version, each of
// " * / : < > ? \ | replaced by a blank.
std::string takeOverBaseName(std::string_view name, std::string_view version);

// The year in a release date: every character but the digits 0 to 9 read as a blank, the
// first blank-separated field of exactly four characters; the search ends at the first
// empty field. Empty when there is none ("12.03.2005" -> "2005", "March 12, 2005" -> "").
std::string yearFromReleaseDate(std::string_view releaseDate);

// The rules text as a text file: its lines (ended by CR LF, LF or CR) each followed by CR LF.
std::string rulesFileContent(std::string_view rules);

// Copies info into entry (the information dialog's fields: its name, version, authors,
// release date, rules, screenshot and custom fields), placeholder texts left out. In mode
// takeOverEverything the texts, the year and the custom fields COMPANYNAME, COMPANYYEAR
// and TABLETYPE; in mode takeOverUnknownFields the same, but only into fields that are
// "?" (the version also when empty), and rules and screenshot only where the entry has
// none ("?" or empty); in all modes the rules into programDir + "Rules/" (or "FPRules/") +
// base name + ".txt" and the screenshot into "Screenshots/" (or "FPScreenshots/") + base
// name + ".jpg" as JPEG data. The base name is the information's table name and version,
// or the entry's when the information names no table.
// A screenshot that is no picture is not written but still named; one the converter
// cannot turn into JPEG is neither written nor named. A missing media directory is created.
// Throws FileError when a file cannot be written; the entry then keeps what was copied
// until then. With a batch (a matching pass) the files are put into it instead.
TakeOverStatus takeOverInformation(const std::string& programDir, const TableInformation& info, int mode,
                                   TableRecord& entry, const ImageConverter& converter = imageConverter(),
                                   SaveBatch* batch = nullptr);

// The whole take-over without a window: takeOverInformation, then the entry saved as the
// edit dialog saves it (user line, type lists, rules file, match cache). In mode
// takeOverUnknownFields the user line is keyed by the entry's own search name and holds
// only what was filled ("?" elsewhere): it completes the database line instead of standing
// in for it, and no CRC of the table file is needed.
TakeOverStatus takeOver(MatchCaches& caches, const CollectionSettings& settings, TableNode* entry,
                        const TableInformation& info, int mode,
                        const ImageConverter& converter = imageConverter(), SaveBatch* batch = nullptr);

// The address "Go To Site" opens for the web site text of a table file: an http or https
// address as it is, a host name without a scheme ("www.example.org/tables") with "http://"
// in front. Empty for anything else (a file path, another scheme such as "file:"), which
// is not opened: the text comes from a table file and must not start a program.
std::string webSiteAddress(std::string_view text);

}  // namespace tc
