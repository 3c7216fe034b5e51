// The versions of one game that the database holds, and which of them a table file is: the
// version written in its name, else the version its table information gives, else the
// release dates against the file's date. A file whose version no line of its game has
// keeps its own version.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tabledb.h"

namespace tc {

// Per imported table file, its format and release day: "Tablecrate.vpsversions" beside the
// databases, one line per file: format \ search name \ release day ("YYYY-MM-DD" or "?").
inline constexpr const char* kTableReleasesFile = "Tablecrate.vpsversions";

struct TableRelease {
    std::string format;  // "VPX", "VP9", "FP", ...
    long long day = 0;   // days since 1970-01-01; 0: unknown
};

class TableReleases {
public:
    // Reads programDir + kTableReleasesFile; a missing file gives none, a damaged line is
    // passed over.
    void read(const std::string& programDir);
    void parse(std::string_view content);
    // The release of the line with this search name in the family's database.
    const TableRelease* find(Family family, std::string_view searchname) const;
    bool empty() const { return vp_.empty() && fp_.empty(); }

    // The file's line for one table file; updatedAtMs: milliseconds since 1970, 0 unknown.
    static std::string line(const std::string& format, const std::string& searchname, long long updatedAtMs);

private:
    std::unordered_map<std::string, TableRelease> vp_;
    std::unordered_map<std::string, TableRelease> fp_;
};

// A version written somewhere: "v1.3", "Ver. 2", "1.0d", "2.0.2". marked: it follows "v",
// "ver" or "version"; unmarked versions are numbers with a dot.
struct VersionMention {
    std::string text;  // as written, without the mark
    bool marked = false;
};

// The versions written in a text, in order. A year ("2019.1") and the simulator's own
// version after "VPX" or "VP" ("VPX 10.7") are none. wholeNumber: a text that is no more
// than a number ("2", "v3") is a version too (a version field, not a file name).
std::vector<VersionMention> versionMentions(std::string_view text, bool wholeNumber = false);

// A version in the form two spellings of it share: "V2.0", "2", "2.0.0" -> "2"; "1.0D" ->
// "1d"; empty when the text holds no version.
std::string comparableVersion(std::string_view version);

// Orders two versions by their numbers ("1.10" after "1.9", "1.0d" after "1.0"): below 0
// when a is older, 0 when they are the same version, above 0 when a is newer. Nothing
// (std::nullopt) when either holds no version.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

// The lines of each game of a database: the lines with a search text (not a CRC) that share
// name, type, maker and year.
class GameVersions {
public:
    void build(const TableList& database);
    // The lines of the entry's game in list order; none for an entry not in the database
    // it was built from or identified by CRC.
    const std::vector<TableNode*>* of(const TableRecord& entry) const;

    static std::string gameKey(const TableRecord& entry);

private:
    std::unordered_map<std::string, std::vector<TableNode*>> games_;
};

struct VersionChoice {
    TableNode* entry = nullptr;  // the line of the file's version, or of its game
    std::string ownVersion;      // not empty: the file's version, which no line of the game has
};

// What the choice knows of the table file.
struct VersionedFile {
    std::string_view fileName;  // with its extension
    long long modified = 0;     // seconds since 1970; 0 unknown
    Family family = Family::VisualPinball;
    // The version the file's table information gives; asked only when the name settles
    // nothing and the game has several lines. May be empty.
    std::function<std::string()> versionInside;
};

// Which line of the game of `identified` (found by the file's name) the file is.
VersionChoice chooseTableVersion(const GameVersions& games, TableNode* identified, const VersionedFile& file,
                                 const TableReleases& releases);

// A found table of a version no line has: the version the file gives, and no authors (the
// line's are another version's); not the latest.
void takeOwnVersion(TableRecord& found, const std::string& version);

}  // namespace tc
