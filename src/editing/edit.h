// Editing a found table's information: the edit dialog's fields, the user's own database
// line built from them, the rewrite of the user file ("Tablecrate.userdat" or
// "Tablecrate.FPuserdat") and the entry, match cache and type lists brought up to date.
// The windows only show and collect the fields; everything written is decided here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/messages.h"
#include "core/tabledb.h"

namespace tc {

struct CollectionSettings;
struct MatchCaches;
class SaveBatch;

// The texts of the edit dialog (stored bytes).
struct EditFields {
    std::string name;
    std::string version;
    std::string authors;
    std::string year;
    std::string company;
    std::string tabletype;
    std::string screenshot;
    std::string flyer1;
    std::string flyer2;
    std::string flyer3;
    std::string rules;

    bool operator==(const EditFields&) const = default;
};

// What the dialog remembers between filling and saving.
struct EditState {
    TableNode* editedEntry = nullptr;
    std::uint8_t latest = 0;                // written back unchanged
    Family family = Family::VisualPinball;  // chooses the user file
    bool isFuturePinball() const { return family == Family::FuturePinball; }
};

// The fields as the dialog is filled from a found table: name and version as they are,
// every other field empty when it is exactly "?" or "-".
EditFields editFieldsFrom(const TableRecord& entry);

// The fields taken from a database entry chosen in "Get information of table ": the
// version empty; authors, year, company and type empty only when exactly "?" (a "-" is
// kept); pictures and rules search name as they are.
EditFields editFieldsFromDatabase(const TableRecord& entry);

// The text of a database entry in "Get information of table ": name + " (" + type + ")".
std::string tableChoiceText(const TableRecord& entry);
// The choices of a database list in list order, each text once (compared without regard to
// case); the dialog's box sorts them.
std::vector<std::string> tableChoices(const TableList& database);
// The first database entry whose choice text equals text exactly; none when there is none.
const TableRecord* findTableChoice(const TableList& database, std::string_view text);

// The fixed choice lists of the company, type and year boxes.
const std::vector<std::string>& companyChoices();
const std::vector<std::string>& typeChoices();
// currentYear, then each year before it down to 1920; empty before 1920.
std::vector<std::string> yearChoices(int currentYear);
int currentYear();

// The caption: "Edit Table Information" + " (" + the table file's name + ")".
std::string editCaption(const TableRecord& entry);

// The key of the user line: the entry's search name when it is a CRC text ("$..."),
// otherwise the CRC text of its table file (throws FileError when that cannot be read).
std::string userLineKey(const TableRecord& entry);

// The user database line of the fields, separated by "\": name, version, key, authors,
// year, company, type, screenshot[/flyer...], rules, "y" or "n"; every empty field from the
// key on written as "?" (the version stays empty). A field cannot carry the separator "\" nor a line break:
// those become "/" and a blank.
std::string buildUserLine(const EditFields& fields, const std::string& key, bool latest);

// A field text made fit for a database line ("\" -> "/", line breaks and tabs -> blank).
std::string lineSafeText(std::string_view text);
// True when any field holds a character the line cannot carry as typed.
bool hasLineBreakingText(const EditFields& fields);

// The user file of a family in the program directory.
std::string userFilePath(const std::string& programDir, Family family);

// Rewrites the family's user file: the line whose key (field 3) equals key is replaced by
// line when write, dropped otherwise; when no line had the key and write, line is
// appended. A missing file is created with the line when write; otherwise nothing happens.
// Later lines with the same key are dropped, so the key stays unique. The rewrite is atomic;
// throws FileError naming the file when it cannot be read or written (the old file is then
// untouched).
void writeUserLine(const std::string& programDir, const std::string& key, const std::string& line,
                   Family family, bool write);

// A user file's content with lines put in as writeUserLine puts them one after the other:
// each (key, line) replaces the first line with its key and drops the later ones, or is
// appended in order when no line has its key. Every line ends with CR LF. Each key once.
std::string userFileWithLines(std::string_view content,
                              const std::vector<std::pair<std::string, std::string>>& keyedLines);

// Looks in directory for "*.txt", then "*.jpg", then "*.rtf" files; the first whose full
// path contains the entry's rules search name (without regard to case) becomes its rules
// file. False (and rulesfile unchanged) when none does.
bool findRulesFile(TableRecord& entry, const std::string& directory);

// The directory part of a table file's path, ending with "/", and its file name.
std::string directoryOf(const std::string& path);

// The save of the dialog for a table name that is not empty: the user line written, the
// type added to the shown types (settings.typeLists) when neither list holds it, the entry
// updated, its rules file looked up, and the family's match cache told the new key. Returns the key.
// Throws FileError (CRC of the table file, user file) before anything is changed.
// With a batch (a matching pass), the user line and the rules file lookups go through it
// and the user file is written when the batch is.
std::string saveEditedEntry(MatchCaches& caches, const CollectionSettings& settings, const EditState& edit,
                            const EditFields& fields, SaveBatch* batch = nullptr);

// The delete of the dialog (an empty table name, confirmed): the user line with the
// entry's key removed, the match removed from the family's cache and the cache written and
// read again. The caller then reloads the databases and matches again.
void deleteUserEntry(MatchCaches& caches, const std::string& programDir, const EditState& edit);

}  // namespace tc
