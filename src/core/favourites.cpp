#include "core/favourites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// What ends the file's last line before an append: nothing when it ends with LF, the LF of
// a CR LF begun, else a whole CR LF (a last line without its end, from an editor).
std::string endOfLastLine(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};  // the append names the file when it cannot open it either
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
}

}  // namespace

std::string favouritesFile(const std::string& programDir, Family family) {
    return programDir +
           (family == Family::FuturePinball ? "Tablecrate.FPfavourites" : "Tablecrate.favourites");
}

std::string ratingsFile(const std::string& programDir, Family family) {
    return programDir +
           (family == Family::FuturePinball ? "Tablecrate.FPuserratings" : "Tablecrate.userratings");
}

std::string favouriteLine(const std::string& name) {
    std::string line = name.find_first_of("\r\n") == std::string::npos ? name : oneLineText(name);
    capField(line);
    return line;
}

std::string ratingField(const std::string& text) {
    std::string field = favouriteLine(text);
    std::replace(field.begin(), field.end(), '\\', '/');
    return field;
}

void addFavourite(const std::string& programDir, const std::string& name, Family family) {
    const std::string path = favouritesFile(programDir, family);
    ProgramDirLock lock(programDir, path);
    // The first line is the format's header: a new or empty file gets it before the name.
    const long long size = fileSizeOf(path);
    if (size <= 0) {
        writeFileAtomic(path, std::string(kFileFormatVersion) + "\r\n" + favouriteLine(name) + "\r\n");
        return;
    }
    // A last line without its end (a file edited by hand) keeps it: the name gets a line of its own.
    appendToFile(path, endOfLastLine(path) + favouriteLine(name) + "\r\n");
}

void removeFavourite(const std::string& programDir, const std::string& name, Family family) {
    const std::string path = favouritesFile(programDir, family);
    ProgramDirLock lock(programDir, path);
    if (!fileExists(path)) return;
    std::vector<std::string> lines;
    if (!readLines(path, lines, kMaxNameListFileBytes)) throw fileOpenError(path);
    const std::string removed = favouriteLine(name);
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    // The first line is the header, whatever it holds (a table named "302" keeps it).
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i] != removed) kept.push_back(std::move(lines[i]));
    writeFileAtomic(path, joinLinesCrlf(kept));
}

void saveRating(const std::string& programDir, const std::string& name, const std::string& tabletype,
                int rating, Family family) {
    const std::string path = ratingsFile(programDir, family);
    const std::string nameField = ratingField(name);
    const std::string typeField = ratingField(tabletype);
    const std::string entry = nameField + "\\" + typeField + "\\" + std::to_string(rating);
    std::vector<std::string> kept;
    ProgramDirLock lock(programDir, path);
    if (fileExists(path)) {
        std::vector<std::string> lines;
        if (!readLines(path, lines, kMaxNameListFileBytes)) throw fileOpenError(path);
        for (auto& line : lines)
            if (!(getField(line, 1, '\\') == nameField && getField(line, 2, '\\') == typeField))
                kept.push_back(std::move(line));
    }
    kept.push_back(entry);
    writeFileAtomic(path, joinLinesCrlf(kept));
}

namespace {

// Reads a favourites or ratings file; one that exists but cannot be read (or is far larger
// than such a list can be) is left out (false) and noted for the report of the pass,
// which goes on without it.
bool readUserListFile(TableLists& lists, const std::string& path, std::vector<std::string>& lines) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (readLines(path, lines, kMaxNameListFileBytes)) return true;
    lists.unreadableDataFiles.push_back(
        formatText(tr(msg::RSfavouritesUnreadable), {fileOpenError(path).what()}));
    return false;
}

// The name as the files hold it, without a copy for the names that need no change.
const std::string& asWritten(const std::string& text, std::string& changed,
                             std::string (*form)(const std::string&)) {
    if (text.size() <= kMaxFieldCharacters && text.find_first_of("\r\n\\") == std::string::npos) return text;
    changed = form(text);
    return changed;
}

void applyFamily(TableLists& lists, const CollectionSettings& settings, Family family) {
    TableList& found = lists.found(family);
    TableList& database = lists.database(family);
    std::vector<std::string> lines;
    std::string changedName;
    std::string changedType;
    const std::string favourites = favouritesFile(settings.programDir, family);
    if (readUserListFile(lists, favourites, lines)) {
        if (settings.typeLists) settings.typeLists->addTableType("Favourite");
        // names are few, tables many: one pass over the tables with a set of names
        std::vector<std::string> names(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
        for (std::string& name : names) capField(name);
        std::sort(names.begin(), names.end());
        for (TableRecord& t : found)
            if (std::binary_search(names.begin(), names.end(), asWritten(t.name, changedName, favouriteLine)))
                t.favourite = 1;
    }
    const std::string ratings = ratingsFile(settings.programDir, family);
    if (readUserListFile(lists, ratings, lines)) {
        // later lines win, as applying them in file order does
        std::map<std::pair<std::string, std::string>, std::uint8_t> byTable;
        for (const auto& line : lines)
            byTable[{cappedField(getField(line, 1, '\\')), cappedField(getField(line, 2, '\\'))}] =
                static_cast<std::uint8_t>(leadingNumber(getField(line, 3, '\\')));
        auto apply = [&](TableList& list) {
            for (TableRecord& t : list) {
                auto it = byTable.find({asWritten(t.name, changedName, ratingField),
                                        asWritten(t.tabletype, changedType, ratingField)});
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
