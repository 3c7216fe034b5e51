#include "vpsdb/vpsimport.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/replacetogether.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/progress.h"

namespace tc {

namespace {

enum class TableFamily { VisualPinball, FuturePinball, Other };

TableFamily familyOfFormat(const std::string& format) {
    std::string upper = asciiUpper(format);
    if (upper == "VPX" || upper == "VP9") return TableFamily::VisualPinball;
    if (upper == "FP") return TableFamily::FuturePinball;
    return TableFamily::Other;
}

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

std::string linksLine(const std::string& searchName, const VpsGame& game, const VpsTableFile& file) {
    std::string line = searchName + "\\" + orUnknown(file.version) + "\\" +
                       orUnknown(joined(file.authors, ", ")) + "\\" + game.ipdbUrl;
    for (const std::string& url : file.urls) line += "\\" + url;
    return line + "\r\n";
}

// The files to replace, with what they held before, so that a failure half way puts
// everything back.
class FileReplacement {
public:
    void add(const std::string& path, std::string content) {
        Target target{path, std::move(content), false, {}};
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            if (!readFileBytes(path, target.previous)) throw fileOpenError(path);
            target.existed = true;
        }
        targets_.push_back(std::move(target));
    }

    void commit() {
        for (const Target& target : targets_)
            if (target.existed) writeFileAtomic(target.path + ".bak", target.previous);
        replaceFilesTogether(filesToReplace());
    }

private:
    struct Target {
        std::string path;
        std::string content;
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

}  // namespace

std::string vpsTableType(const VpsGame& game) {
    if (asciiLower(game.manufacturer) == "original") return "Original";
    if (asciiUpper(game.type) == "SS" && game.hasRomFiles) return "VPinMame";
    return "Historic";
}

std::string vpsSearchName(const VpsGame& game) {
    std::string details = game.manufacturer;
    if (!game.year.empty()) details += (details.empty() ? "" : " ") + game.year;
    return details.empty() ? game.name : game.name + " (" + details + ")";
}

VpsDatabaseFiles buildTableDatabase(const VpsDatabase& database) {
    VpsDatabaseFiles files;
    VpsImportCounts& counts = files.counts;
    counts.skippedItems = database.skippedItems;
    std::vector<const VpsTableFile*> order;
    for (const VpsGame& game : database.games) {
        ++counts.games;
        const std::string searchName = vpsSearchName(game);
        const std::string tableType = vpsTableType(game);
        // A file identified by the game's name gets the game's first line: the newest VPX
        // release, the format nearly every table file has; then the other formats.
        order.clear();
        for (const VpsTableFile& file : game.tableFiles) order.push_back(&file);
        std::stable_sort(order.begin(), order.end(), [](const VpsTableFile* a, const VpsTableFile* b) {
            bool aVpx = asciiUpper(a->format) == "VPX";
            bool bVpx = asciiUpper(b->format) == "VPX";
            if (aVpx != bVpx) return aVpx;
            return a->updatedAt > b->updatedAt;
        });
        std::vector<std::string> formatsGiven;  // the formats whose newest file is written
        for (const VpsTableFile* file : order) {
            TableFamily family = familyOfFormat(file->format);
            if (family == TableFamily::Other) {
                ++counts.otherFormats;
                continue;
            }
            std::string format = asciiUpper(file->format);
            bool latest = std::find(formatsGiven.begin(), formatsGiven.end(), format) == formatsGiven.end();
            if (latest) formatsGiven.push_back(format);
            std::string line = databaseLine(game, *file, searchName, tableType, latest, family);
            if (family == TableFamily::FuturePinball) {
                files.fpDatabase += line;
                ++counts.fpLines;
            } else {
                files.vpDatabase += line;
                ++counts.vpLines;
            }
            files.links += linksLine(searchName, game, *file);
        }
    }
    return files;
}

VpsImportCounts importVpsDatabase(std::string_view bytes, const std::string& sourceName,
                                  const std::string& outputDir, const std::string& stamp,
                                  ProgressSink& progress) {
    progress.stepProgress();
    VpsDatabase database = parseVpsDatabase(bytes, sourceName);
    progress.stepProgress();
    VpsDatabaseFiles files = buildTableDatabase(database);
    progress.stepProgress();

    // An import cut short before is undone first: its files are not what is replaced now.
    undoUnfinishedReplacement(outputDir);
    FileReplacement replacement;
    replacement.add(outputDir + kVpDatabaseFile, std::move(files.vpDatabase));
    replacement.add(outputDir + kFpDatabaseFile, std::move(files.fpDatabase));
    replacement.add(outputDir + kVpsLinksFile, std::move(files.links));
    replacement.commit();

    const std::string stampPath = outputDir + kVpsStampFile;
    if (stamp.empty()) {
        std::error_code error;
        std::filesystem::remove(stampPath, error);
    } else {
        writeFileAtomic(stampPath, stamp);
    }
    progress.stepProgress();
    return files.counts;
}

VpsImportCounts importVpsFile(const std::string& path, const std::string& outputDir, ProgressSink& progress) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) throw fileOpenError(path);
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    return importVpsDatabase(bytes, name, outputDir, "", progress);
}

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
