#include "core/favourites.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/atomicfile.h"
#include "core/collectionsettings.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/programdirlock.h"
#include "core/tablelists.h"
#include "core/text.h"
#include "core/version.h"

namespace tc {

namespace {}  // namespace

std::string favouritesFile(const std::string& programDir, Family family) {
    return programDir +
           (family == Family::FuturePinball ? "Tablecrate.FPfavourites" : "Tablecrate.favourites");
}

std::string ratingsFile(const std::string& programDir, Family family) {
    return programDir +
           (family == Family::FuturePinball ? "Tablecrate.FPuserratings" : "Tablecrate.userratings");
}

void addFavourite(const std::string& programDir, const std::string& name, Family family) {
    const std::string path = favouritesFile(programDir, family);
    ProgramDirLock lock(programDir);
    // The first line is the format's header: a new or empty file gets it before the name.
    const long long size = fileSizeOf(path);
    if (size <= 0) {
        writeFileAtomic(path, std::string(kFileFormatVersion) + "\r\n" + name + "\r\n");
        return;
    }
    appendToFile(path, name + "\r\n");
}

void removeFavourite(const std::string& programDir, const std::string& name, Family family) {
    const std::string path = favouritesFile(programDir, family);
    ProgramDirLock lock(programDir);
    if (!fileExists(path)) return;
    std::vector<std::string> lines;
    if (!readLines(path, lines)) throw fileOpenError(path);
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (auto& line : lines)
        if (line != name) kept.push_back(std::move(line));
    writeFileAtomic(path, joinLinesCrlf(kept));
}

void saveRating(const std::string& programDir, const std::string& name, const std::string& tabletype,
                int rating, Family family) {
    const std::string path = ratingsFile(programDir, family);
    const std::string entry = name + "\\" + tabletype + "\\" + std::to_string(rating);
    std::vector<std::string> kept;
    ProgramDirLock lock(programDir);
    if (fileExists(path)) {
        std::vector<std::string> lines;
        if (!readLines(path, lines)) throw fileOpenError(path);
        for (auto& line : lines)
            if (!(getField(line, 1, '\\') == name && getField(line, 2, '\\') == tabletype))
                kept.push_back(std::move(line));
    }
    kept.push_back(entry);
    writeFileAtomic(path, joinLinesCrlf(kept));
}

namespace {

// Reads a favourites or ratings file; one that exists but cannot be read is left out
// (false) and noted for the report of the pass, which goes on without it.
bool readUserListFile(TableLists& lists, const std::string& path, std::vector<std::string>& lines) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (readLines(path, lines)) return true;
    lists.unreadableDataFiles.push_back(
        formatText(tr(msg::RSfavouritesUnreadable), {fileOpenError(path).what()}));
    return false;
}

void applyFamily(TableLists& lists, const CollectionSettings& settings, Family family) {
    TableList& found = lists.found(family);
    TableList& database = lists.database(family);
    std::vector<std::string> lines;
    const std::string favourites = favouritesFile(settings.programDir, family);
    if (readUserListFile(lists, favourites, lines)) {
        if (settings.typeLists) settings.typeLists->addTableType("Favourite");
        // names are few, tables many: one pass over the tables with a set of names
        std::vector<std::string> names(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
        std::sort(names.begin(), names.end());
        for (TableRecord& t : found)
            if (std::binary_search(names.begin(), names.end(), t.name)) t.favourite = 1;
    }
    const std::string ratings = ratingsFile(settings.programDir, family);
    if (readUserListFile(lists, ratings, lines)) {
        // later lines win, as applying them in file order does
        std::map<std::pair<std::string, std::string>, std::uint8_t> byTable;
        for (const auto& line : lines)
            byTable[{getField(line, 1, '\\'), getField(line, 2, '\\')}] =
                static_cast<std::uint8_t>(leadingNumber(getField(line, 3, '\\')));
        auto apply = [&](TableList& list) {
            for (TableRecord& t : list) {
                auto it = byTable.find({t.name, t.tabletype});
                if (it != byTable.end()) t.rating = it->second;
            }
        };
        apply(found);
        if (settings.adminMode) apply(database);
    }
}

}  // namespace

void applyFavouritesAndRatings(TableLists& lists, const CollectionSettings& settings) {
    applyFamily(lists, settings, Family::VisualPinball);
    applyFamily(lists, settings, Family::FuturePinball);
}

}  // namespace tc
