/*
 * Turns the community's game list into a Visual Pinball and a Future Pinball database, with a
 * links file, a releases file and a record of digests beside them. importVpsFile reads a local
 * file and hands its bytes to importVpsDatabase, which keeps a fixed order: parse, build
 * everything in memory, refuse an empty result, undo an unfinished replacement, ask about
 * databases that no import wrote, then replace the changed files together. The stamp file follows
 * last. Replaced databases are first kept as dated backups, of which the oldest are removed.
 */
#include "vpsdb/vpsimport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/replacetogether.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/progress.h"
#include "matching/tableversions.h"

namespace tc {

namespace {

enum class TableFamily { VisualPinball, FuturePinball, Other };

// Letter case does not matter. VPX and VP9 share one database; an empty or unknown format is
// Other, which buildTableDatabase counts but does not write.
TableFamily familyOfFormat(const std::string& format) {
    std::string upper = asciiUpper(format);
    if (upper == "VPX" || upper == "VP9") return TableFamily::VisualPinball;
    if (upper == "FP") return TableFamily::FuturePinball;
    return TableFamily::Other;
}

// Keeps a field of a line from being empty.
std::string orUnknown(const std::string& text) { return text.empty() ? std::string("?") : text; }

std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string result;
    for (const std::string& text : texts) {
        if (!result.empty()) result += separator;
        result += text;
    }
    return result;
}

// Fields 1 to 10 of a database line; a Visual Pinball line gets the empty mark field and
// the closing separator of the database file's shape.
std::string databaseLine(const VpsGame& game, const VpsTableFile& file, const std::string& searchName,
                         const std::string& tableType, bool latest, TableFamily family) {
    const std::string authors = joined(file.authors, ", ");
    std::string line = game.name;
    for (const std::string* field :
         {&file.version, &searchName, &authors, &game.year, &game.manufacturer, &tableType}) {
        line += '\\';
        line += orUnknown(*field);
    }
    line += "\\?\\?\\";
    line += latest ? "y" : "n";
    if (family == TableFamily::VisualPinball) line += "\\\\";
    line += "\r\n";
    return line;
}

// Search name, version, authors, IPDB address, then one field per download address. The IPDB field
// may be empty but is still written, so the downloads start at field 5 in each line.
std::string linksLine(const std::string& searchName, const VpsGame& game, const VpsTableFile& file) {
    std::string line = searchName + "\\" + orUnknown(file.version) + "\\" +
                       orUnknown(joined(file.authors, ", ")) + "\\" + game.ipdbUrl;
    for (const std::string& url : file.urls) line += "\\" + url;
    return line + "\r\n";
}

// The files to replace, with what they held before, so that a failure half way puts
// everything back. The databases' previous contents are kept as dated copies.
class FileReplacement {
public:
    // A Database gets a dated backup before it is replaced; a SideFile does not.
    enum Kind { Database, SideFile };

    // Reads the present content at once. commit needs it for the backup and to tell whether the
    // file changes at all.
    void add(const std::string& path, std::string content, Kind kind) {
        Target target{path, std::move(content), kind, false, {}};
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            // A file that exists but cannot be read stops the import here, before anything is
            // replaced; going on would lose its content without a backup.
            if (!readFileBytes(path, target.previous)) throw fileOpenError(path);
            target.existed = true;
        }
        targets_.push_back(std::move(target));
    }

    // Backups come first: if one cannot be written, the exception leaves the files themselves
    // untouched.
    void commit() {
        const std::time_t now = std::time(nullptr);
        for (const Target& target : targets_)
            if (target.kind == Database && target.existed && target.previous != target.content)
                keepDatedBackup(target.path, target.previous, now);
        // The databases only fit together: replaced as one change, undone as one after a kill.
        std::vector<FileContent> changed;
        // Files that already hold the new content are left alone. A missing file is created even
        // when its new content is empty, as the Future Pinball database is when the list has no
        // such table.
        for (const Target& target : targets_)
            if (!target.existed || target.previous != target.content)
                changed.push_back({target.path, target.content});
        if (!changed.empty()) replaceFilesTogether(changed);
    }

private:
    struct Target {
        std::string path;
        std::string content;
        Kind kind;
        // Tells a missing file from an empty one; previous is empty for both.
        bool existed;
        std::string previous;
    };

    // The databases only fit together: replaced as one change, undone as one after a kill.
    std::vector<FileContent> filesToReplace() const {
        std::vector<FileContent> files;
        for (const Target& target : targets_) files.push_back({target.path, target.content});
        return files;
    }

    std::vector<Target> targets_;
};

// Lower-case hex digits. databasesNotImported compares the digests as text, so the record and the
// check must both use this function.
std::string sha256Hex(std::string_view content) {
    return QCryptographicHash::hash(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The record of what an import wrote: one line per database, file name \ SHA-256.
std::string writtenRecord(const std::string& vpDatabase, const std::string& fpDatabase) {
    return std::string(kVpDatabaseFile) + "\\" + sha256Hex(vpDatabase) + "\r\n" + kFpDatabaseFile + "\\" +
           sha256Hex(fpDatabase) + "\r\n";
}

// The line's search name: the first of the texts that no line of the family has yet (letter
// case aside, as the search and the database check compare).
class SearchNames {
public:
    // Builds longer and longer names and takes the first free one. For "Abc (X 1990)", version
    // 1.0, format VPX and author Ann the tries are "Abc (X 1990)" (first line of the game only),
    // then with " 1.0", with " 1.0 VPX" and with " 1.0 VPX Ann".
    std::string unique(const std::string& gameName, bool gameFirstLine, const VpsTableFile& file) {
        std::vector<std::string> tries;
        if (gameFirstLine) tries.push_back(gameName);
        std::string name = gameName;
        for (const std::string& part : {file.version, asciiUpper(file.format)}) {
            if (part.empty() || part.size() > kLongestPart) continue;  // a damaged text makes no name
            name += " " + part;
            tries.push_back(name);
        }
        std::string authors = joined(file.authors, ", ");
        if (!authors.empty() && authors.size() <= kLongestPart) tries.push_back(name + " " + authors);
        for (const std::string& candidate : tries)
            if (taken_.insert(asciiUpper(candidate)).second) return candidate;
        // All tries were taken. The number follows the name without the authors, as in "Abc (X
        // 1990) 1.0 VPX (2)", and grows until a name is free; the set is finite, so the loop ends.
        for (int number = 2;; ++number) {
            std::string candidate = name + " (" + std::to_string(number) + ")";
            if (taken_.insert(asciiUpper(candidate)).second) return candidate;
        }
    }

private:
    static constexpr std::size_t kLongestPart = 40;
    std::unordered_set<std::string> taken_;
};

// "2024-05-01_12-00-00" in local time.
std::string backupTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// A dated copy of a file: baseName + "." + date and time (+ "_" + number for a second copy
// of the same second) + ".bak". Sorted by time, then number.
struct DatedBackup {
    // Fixed width with the year first, so comparing the texts compares the times.
    std::string stamp;
    // 1 stands for a name without a number; numbered copies start at 2.
    long number = 1;
    std::string path;
};

// Recognises just the names that keepDatedBackup makes, so that its clean-up does not delete other
// files beside the database. After "false" the backup may be half filled and must not be used.
bool readDatedBackupName(const std::string& fileName, const std::string& baseName, DatedBackup& backup) {
    const std::string_view bak = ".bak";
    const std::string_view pattern = "dddd-dd-dd_dd-dd-dd";
    // The length test comes first: it guarantees that the substr and the pattern loop below stay
    // within the name.
    if (fileName.size() < baseName.size() + 1 + pattern.size() + bak.size() ||
        !fileName.starts_with(baseName + ".") || !fileName.ends_with(bak))
        return false;
    std::string_view stamp(fileName);
    stamp = stamp.substr(baseName.size() + 1, stamp.size() - baseName.size() - 1 - bak.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (pattern[i] == 'd' ? !digit : stamp[i] != pattern[i]) return false;
    }
    // What follows the time is empty or "_" and a number: "2024-05-01_12-00-00_2" leaves "_2" and
    // gives number 2.
    std::string_view rest = stamp.substr(pattern.size());
    backup.stamp = std::string(stamp.substr(0, pattern.size()));
    backup.number = 1;
    if (rest.empty()) return true;
    // At most 9 characters, so 8 digits after the "_", which stol can hold in any long.
    if (rest.size() < 2 || rest.size() > 9 || rest[0] != '_' ||
        !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    backup.number = std::stol(std::string(rest.substr(1)));
    return true;
}

}  // namespace

// The paths of the dated copies of a file, oldest first. keepDatedBackup relies on that order,
// both for the newest copy and for what it removes.
std::vector<std::string> datedBackups(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string baseName = file.filename().string();
    std::vector<DatedBackup> found;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        DatedBackup backup;
        if (readDatedBackupName(item.path().filename().string(), baseName, backup)) {
            backup.path = item.path().string();
            found.push_back(std::move(backup));
        }
    }
    std::sort(found.begin(), found.end(), [](const DatedBackup& a, const DatedBackup& b) {
        // Copies of the same second are ordered by number, not by text, which would put "_10"
        // before "_2".
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    std::vector<std::string> backups;
    for (DatedBackup& backup : found) backups.push_back(std::move(backup.path));
    return backups;
}

void keepDatedBackup(const std::string& path, std::string_view previous, std::time_t when, int keep) {
    // An empty file holds nothing worth a copy, and a copy of it would push out an older, useful
    // one.
    if (previous.empty()) return;
    std::vector<std::string> backups = datedBackups(path);
    if (!backups.empty()) {
        std::string newest;
        // The newest copy already holds this content. Another one would add nothing and would use
        // up a place among the copies kept.
        if (readFileBytes(backups.back(), newest) && newest == previous) return;
    }
    const std::string stamp = backupTimeText(when);
    std::string name = path + "." + stamp + ".bak";
    // A second copy within the same second gets "_2", a third "_3", so an existing copy is not
    // overwritten.
    for (int number = 2; std::filesystem::exists(name); ++number)
        name = path + "." + stamp + "_" + std::to_string(number) + ".bak";
    writeFileAtomic(name, previous);
    // Read again so that the new copy counts towards the limit.
    backups = datedBackups(path);
    // Removes from the oldest end until keep copies remain: with 7 copies and keep 5, i runs over
    // 0 and 1. A keep of 0 or less counts as 1. A copy that cannot be removed is passed over and
    // does not fail the import.
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) < backups.size(); ++i) {
        std::error_code error;
        std::filesystem::remove(backups[i], error);
    }
}

// Names the databases that would be lost without having come from an import: the file has content,
// differs from its replacement, and its digest is not in the record. A database edited after an
// import has a new digest and is therefore named too.
std::vector<std::string> databasesNotImported(const std::string& outputDir, const std::string& vpDatabase,
                                              const std::string& fpDatabase) {
    std::string record;
    // The result is not needed: without a record the text stays empty, and each existing database
    // that differs from its replacement counts as not imported.
    readFileBytes(outputDir + kVpsWrittenFile, record);
    std::vector<std::string> foreign;
    for (const auto& [fileName, replacement] :
         {std::pair<const char*, const std::string*>{kVpDatabaseFile, &vpDatabase},
          {kFpDatabaseFile, &fpDatabase}}) {
        std::string content;
        if (!readFileBytes(outputDir + fileName, content) || content.empty() || content == *replacement)
            continue;
        const std::string digest = sha256Hex(content);
        bool written = false;
        forEachLine(record, [&](std::string_view line) {
            if (getField(line, 1, '\\') == fileName && getField(line, 2, '\\') == digest) written = true;
        });
        if (!written) foreign.push_back(fileName);
    }
    return foreign;
}

std::string vpsTableType(const VpsGame& game) {
    // Tested first, so an "Original" table keeps that type even when its game is "SS" and has ROM
    // files.
    if (asciiLower(game.manufacturer) == "original") return "Original";
    if (asciiUpper(game.type) == "SS" && game.hasRomFiles) return "VPinMame";
    return "Historic";
}

// Name with manufacturer and year: "Abc (X 1990)", with the year alone "Abc (1990)", with neither
// just "Abc".
std::string vpsSearchName(const VpsGame& game) {
    std::string details = game.manufacturer;
    if (!game.year.empty()) details += (details.empty() ? "" : " ") + game.year;
    return details.empty() ? game.name : game.name + " (" + details + ")";
}

// Works in memory and touches no file, so importVpsDatabase can still refuse the result.
VpsDatabaseFiles buildTableDatabase(const VpsDatabase& database) {
    VpsDatabaseFiles files;
    VpsImportCounts& counts = files.counts;
    counts.skippedItems = database.skippedItems;
    // Points into the database passed in, which must not change during the loop; sorting pointers
    // leaves its own order as it was.
    std::vector<const VpsTableFile*> order;
    // Names are unique within one family and across all games, so a search name may stand in both
    // databases.
    SearchNames vpNames;
    SearchNames fpNames;
    for (const VpsGame& game : database.games) {
        ++counts.games;
        const std::string searchName = vpsSearchName(game);
        const std::string tableType = vpsTableType(game);
        // A file identified by the game's name gets the game's first line: the newest VPX
        // release, the format nearly every table file has; then the other formats.
        order.clear();
        for (const VpsTableFile& file : game.tableFiles) order.push_back(&file);
        // VPX files come first, then the rest, newest first within each group; files with equal
        // times keep their order in the list. VPX of 2020, VP9 of 2023 and VPX of 2022 become VPX
        // 2022, VPX 2020, VP9 2023.
        std::stable_sort(order.begin(), order.end(), [](const VpsTableFile* a, const VpsTableFile* b) {
            bool aVpx = asciiUpper(a->format) == "VPX";
            bool bVpx = asciiUpper(b->format) == "VPX";
            if (aVpx != bVpx) return aVpx;
            return a->updatedAt > b->updatedAt;
        });
        std::vector<std::string> formatsGiven;  // the formats whose newest file is written
        bool vpFirst = true;
        bool fpFirst = true;
        for (const VpsTableFile* file : order) {
            TableFamily family = familyOfFormat(file->format);
            if (family == TableFamily::Other) {
                ++counts.otherFormats;
                continue;
            }
            std::string format = asciiUpper(file->format);
            // The sort puts the newest file of a format before its others, so the first one met is
            // the latest. In the example above the marks are y, n and y.
            bool latest = std::find(formatsGiven.begin(), formatsGiven.end(), format) == formatsGiven.end();
            if (latest) formatsGiven.push_back(format);
            const bool fp = family == TableFamily::FuturePinball;
            // A reference, so that clearing it below marks the right family: each family's first
            // line may take the plain game name.
            bool& first = fp ? fpFirst : vpFirst;
            const std::string lineName = (fp ? fpNames : vpNames).unique(searchName, first, *file);
            first = false;
            std::string line = databaseLine(game, *file, lineName, tableType, latest, family);
            if (fp) {
                files.fpDatabase += line;
                ++counts.fpLines;
            } else {
                files.vpDatabase += line;
                ++counts.vpLines;
            }
            // The links and releases carry the same unique name as the database line, which ties
            // the three together. Another name here would cut a table off from its links.
            files.links += linksLine(lineName, game, *file);
            files.releases += TableReleases::line(format, lineName, file->updatedAt);
        }
    }
    return files;
}

VpsImportCounts importVpsDatabase(std::string_view bytes, const std::string& sourceName,
                                  const std::string& outputDir, const std::string& stamp,
                                  ProgressSink& progress, const ReplaceQuestion& mayReplace) {
    progress.stepProgress();
    VpsDatabase database = parseVpsDatabase(bytes, sourceName);
    progress.stepProgress();
    VpsDatabaseFiles files = buildTableDatabase(database);
    progress.stepProgress();
    // An empty database would hide every table: refused before anything is touched.
    if (files.counts.games == 0)
        throw VpsFormatError(sourceName +
                             " holds no game: nothing was imported, the databases stay as they are.");
    if (files.counts.vpLines + files.counts.fpLines == 0)
        throw VpsFormatError(sourceName +
                             " holds no Visual Pinball or Future Pinball table: nothing was imported, the "
                             "databases stay as they are.");

    // An import cut short before is undone first: its files are not what is replaced now.
    undoUnfinishedReplacement(outputDir);
    // Must follow the undo, which may change the very files that are compared here.
    const std::vector<std::string> foreign =
        databasesNotImported(outputDir, files.vpDatabase, files.fpDatabase);
    // Without a question function, databases that no import wrote are not replaced.
    if (!foreign.empty() && !(mayReplace && mayReplace(foreign))) {
        std::string names;
        for (const std::string& name : foreign) names += (names.empty() ? "\"" : ", \"") + name + "\"";
        throw VpsImportDeclined("Nothing was imported: " + names +
                                (foreign.size() > 1 ? " hold databases" : " holds a database") +
                                " that no import wrote, kept as " +
                                (foreign.size() > 1 ? "they are." : "it is."));
    }

    // Must come before the std::move calls below, which leave the texts without their content.
    std::string record = writtenRecord(files.vpDatabase, files.fpDatabase);
    FileReplacement replacement;
    replacement.add(outputDir + kVpDatabaseFile, std::move(files.vpDatabase), FileReplacement::Database);
    replacement.add(outputDir + kFpDatabaseFile, std::move(files.fpDatabase), FileReplacement::Database);
    replacement.add(outputDir + kVpsLinksFile, std::move(files.links), FileReplacement::SideFile);
    replacement.add(outputDir + kTableReleasesFile, std::move(files.releases), FileReplacement::SideFile);
    // The record goes in with the databases as one change; replaced apart, it could describe
    // databases that are not there, and the next import would take its own for foreign.
    replacement.add(outputDir + kVpsWrittenFile, std::move(record), FileReplacement::SideFile);
    replacement.commit();

    // Only after the commit: a stamp remembered for a failed import would make fetchVpsDatabase
    // report "up to date" and skip the download.
    const std::string stampPath = outputDir + kVpsStampFile;
    // An import without a stamp says nothing about the web's version. The old stamp is removed, or
    // the next update could take the imported file for the current one.
    if (stamp.empty()) {
        std::error_code error;
        std::filesystem::remove(stampPath, error);
    } else {
        writeFileAtomic(stampPath, stamp);
    }
    progress.stepProgress();
    return files.counts;
}

VpsImportCounts importVpsFile(const std::string& path, const std::string& outputDir, ProgressSink& progress,
                              const ReplaceQuestion& mayReplace) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) throw fileOpenError(path);
    // The part after the last slash, or the whole path when it has none, for the error texts.
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // The empty stamp makes the next update download the database again.
    return importVpsDatabase(bytes, name, outputDir, "", progress, mayReplace);
}

// The counts of left out items are mentioned only above 0. With 2 skipped items and no other
// formats, the sentence ends in "; 2 damaged or repeated items left out.".
std::string importSummaryText(const VpsImportCounts& counts) {
    std::string text = std::to_string(counts.games) + " games imported: " + std::to_string(counts.vpLines) +
                       " Visual Pinball tables into \"" + kVpDatabaseFile + "\", " +
                       std::to_string(counts.fpLines) + " Future Pinball tables into \"" + kFpDatabaseFile +
                       "\"";
    if (counts.otherFormats > 0)
        text += "; " + std::to_string(counts.otherFormats) + " table files for other simulators left out";
    if (counts.skippedItems > 0)
        text += "; " + std::to_string(counts.skippedItems) + " damaged or repeated items left out";
    return text + ".";
}

}  // namespace tc
