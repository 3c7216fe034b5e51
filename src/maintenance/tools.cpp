/*
 * Checksums the table files of a directory, counts what the databases hold, and fills unknown
 * fields of a database file from the found tables. No state is kept between calls: lists, settings
 * and the progress sink come from the caller. The functions that write a file collect its whole
 * text in memory and write it in one step at the end, so a failure while reading leaves the target
 * alone. The replacement edits the raw lines of the file, uses the loaded lists only for matching,
 * and reloads them afterwards so that lists and file agree.
 */
#include "maintenance/tools.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/atomicfile.h"
#include "core/collectionsettings.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablelists.h"
#include "core/text.h"
#include "matching/crc.h"
#include "matching/progress.h"
#include "matching/walk.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Closes the progress display on every way out of the scope, also when a file error throws. It is
// created right after startProgress, and the sink must outlive it.
struct CloseProgressAtEnd {
    ProgressSink& progress;
    ~CloseProgressAtEnd() { progress.closeProgress(); }
};

bool isUnknownValue(const std::string& value) { return value.empty() || value == "?"; }

// The found table's value, or "-" when it knows no more than the database.
const std::string& knownOrDash(const std::string& value) {
    // Static because the function returns a reference: a local dash would be gone before the
    // caller reads it. In the other case the result refers to the argument and must not outlive
    // it.
    static const std::string dash = "-";
    return isUnknownValue(value) ? dash : value;
}

// The line with its unneeded "?" fields filled from the found table.
std::string filledLine(const std::string& line, const TableRecord& parsed, const TableRecord& found) {
    std::string result = line;
    // An empty or "?" field takes the found table's value: a year "?" becomes "1992" when the
    // found table says 1992, and "-" when it does not know either. A field that holds anything
    // else, "-" included, stays as it is.
    const std::pair<int, const std::string TableRecord::*> textFields[] = {{2, &TableRecord::version},
                                                                           {4, &TableRecord::authors},
                                                                           {5, &TableRecord::year},
                                                                           {6, &TableRecord::company},
                                                                           {7, &TableRecord::tabletype}};
    for (const auto& [fieldNumber, member] : textFields)
        if (isUnknownValue(parsed.*member)) setField(result, fieldNumber, knownOrDash(found.*member), '\\');
    // The first picture's own name is not copied. Found pictures "a.jpg" and "b.jpg" give
    // "?/b.jpg"; a found table whose first picture is unknown gives "-".
    if (parsed.pictures[0] == "?") {
        std::string pictures = "-";
        if (!isUnknownValue(found.pictures[0])) {
            pictures = "?";
            for (std::size_t i = 1; i < found.pictures.size(); ++i)
                if (!found.pictures[i].empty()) pictures += "/" + found.pictures[i];
        }
        setField(result, 8, pictures, '\\');
    }
    // The "?" stays when the found table names a rules file and becomes "-" when it does not.
    // Unlike the text fields above, an empty field is left empty.
    if (parsed.rulesname == "?") setField(result, 9, isUnknownValue(found.rulesname) ? "-" : "?", '\\');
    return result;
}

}  // namespace

int writeCrcList(const std::string& directory, const TableList* knownEntries, ProgressSink& progress) {
    const std::string dir = withTrailingSlash(directory);
    // Holds views into the entries' own strings, so the list must not change while the files are
    // checked. Without a list the set stays empty and each file gets a line.
    std::unordered_set<std::string_view> known;
    if (knownEntries)
        for (const TableRecord& entry : *knownEntries)
            if (!entry.useronly) known.insert(entry.searchname);
    DirectoryListing listing = listDirectory(dir, false);
    BusyCursor busy;
    progress.startProgress(static_cast<int>(listing.tableFiles.size()), "");
    CloseProgressAtEnd closeAtEnd{progress};
    std::string content;
    int written = 0;
    for (const std::string& name : listing.tableFiles) {
        progress.stepProgress();
        std::string crc = fileCrcText(dir + name);
        if (known.count(crc)) continue;
        content += crc + " " + name + "\r\n";
        ++written;
    }
    writeFileAtomic(dir + kCrcListFile, content);
    return written;
}

std::string statisticsText(const TableLists& lists) {
    std::string text;
    auto describe = [&](const TableList& database, const char* fileName) {
        std::unordered_set<std::string> tables;
        int checksumEntries = 0;
        for (const TableRecord& entry : database) {
            // Two versions of one game share name and type, so they count as one table here but as
            // two versions below if both have a checksum as search name.
            tables.insert(asciiLower(entry.name + entry.tabletype));
            if (!entry.searchname.empty() && entry.searchname[0] == '$') ++checksumEntries;
        }
        text += std::string(fileName) + " contains information about " + std::to_string(tables.size()) +
                " unique tables and " + std::to_string(checksumEntries) + " versions.\r\n";
    };
    describe(lists.vpDatabase, kVpDatabaseFile);
    describe(lists.fpDatabase, kFpDatabaseFile);
    return text;
}

std::string replaceUnneededQuestionMarks(TableLists& lists, const CollectionSettings& settings, Family family,
                                         ProgressSink& progress) {
    const std::string path =
        settings.path(family == Family::FuturePinball ? kFpDatabaseFile : kVpDatabaseFile);
    if (!fileExists(path)) return "Error: File " + path + " not found!";
    BusyCursor busy;
    const TableList& database = lists.database(family);
    progress.startProgress(static_cast<int>(database.size()), tr(msg::RScheckingTablecrateDat));
    CloseProgressAtEnd closeAtEnd{progress};

    std::string original;
    if (!readFileBytes(path, original)) throw fileOpenError(path);
    // The copy is written before the database file is touched; if it fails, the exception ends the
    // run with the original in place.
    writeFileAtomic(path + ".bak", original);

    // A found table fills only the line it is: a file of a version no line has carries the
    // search name of its game's line with a version of its own (a checksum is always its line).
    std::unordered_map<std::string_view, const TableRecord*> entryBySearchname;
    // emplace keeps the first entry where a search name occurs twice.
    for (const TableRecord& entry : database) entryBySearchname.emplace(entry.searchname, &entry);
    std::unordered_map<std::string_view, const TableRecord*> foundBySearchname;
    for (const TableRecord& table : lists.found(family)) {
        auto entry = entryBySearchname.find(table.searchname);
        const bool byName = !table.searchname.empty() && table.searchname[0] != '$';
        // Example: the game's line has version 1.0 and the found file, matched by name, has 1.2.
        // Filling the line from that file would mix two versions, so the file is passed over.
        if (byName && entry != entryBySearchname.end() && entry->second->version != table.version) continue;
        foundBySearchname.emplace(table.searchname, &table);
    }

    std::string content;
    content.reserve(original.size() + original.size() / 8);
    std::string changes;
    forEachLine(original, [&](std::string_view lineView) {
        progress.stepProgress();
        std::string line(lineView);
        std::unique_ptr<TableNode> parsed(parseDatabaseLine(line, settings.typeLists));
        auto found = foundBySearchname.find(parsed->info.searchname);
        if (found != foundBySearchname.end()) {
            std::string filled = filledLine(line, parsed->info, *found->second);
            if (filled != line) {
                changes += line + "\r\nhas been replaced by\r\n" + filled + "\r\n\r\n";
                line = std::move(filled);
            }
        }
        content += line;
        content += "\r\n";
    });
    writeFileAtomic(path, content);
    // Must come after the last use of the maps above, whose keys and pointers refer to the lists
    // being reloaded.
    loadDatabases(lists, settings);
    if (changes.empty()) return "Nothing found.";
    return changes + "\r\n\r\nNOW RESTART TABLECRATE WITHOUT CHANGING THE DAT!";
}

}  // namespace tc
