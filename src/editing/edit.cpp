/*
 * Carries one edited table entry from the dialog's fields into the user file, the entry itself and
 * the match cache. On saving, the texts are cleaned and joined with a key to one line, which is
 * written or handed to the batch before the entry changes. The key ties the steps together: as
 * field 3 it finds the old line to replace or remove, and the cache records the table under it.
 * Deleting removes line and match, then reloads the cache.
 */
#include "editing/edit.h"

#include <ctime>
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
#include "core/programdirlock.h"
#include "core/text.h"
#include "editing/savebatch.h"
#include "matching/crc.h"
#include "matching/matchcaches.h"
#include "matching/matches.h"
#include "matching/walk.h"

namespace tc {

namespace {

// Only a value that is exactly "?" or "-" counts; "?" is also what buildUserLine() writes for an
// empty field, so an empty field comes back empty.
bool isMarker(const std::string& value) { return value == "?" || value == "-"; }

std::string unlessMarker(const std::string& value) { return isMarker(value) ? std::string() : value; }

std::string unlessUnknown(const std::string& value) { return value == "?" ? std::string() : value; }

}  // namespace

EditFields editFieldsFrom(const TableRecord& entry) {
    EditFields fields;
    fields.name = entry.name;
    fields.version = entry.version;
    fields.authors = unlessMarker(entry.authors);
    fields.year = unlessMarker(entry.year);
    fields.company = unlessMarker(entry.company);
    fields.tabletype = unlessMarker(entry.tabletype);
    fields.screenshot = unlessMarker(entry.pictures[0]);
    fields.flyer1 = unlessMarker(entry.pictures[1]);
    fields.flyer2 = unlessMarker(entry.pictures[2]);
    fields.flyer3 = unlessMarker(entry.pictures[3]);
    fields.rules = unlessMarker(entry.rulesname);
    return fields;
}

EditFields editFieldsFromDatabase(const TableRecord& entry) {
    EditFields fields;
    fields.name = entry.name;
    fields.authors = unlessUnknown(entry.authors);
    fields.year = unlessUnknown(entry.year);
    fields.company = unlessUnknown(entry.company);
    fields.tabletype = unlessUnknown(entry.tabletype);
    fields.screenshot = entry.pictures[0];
    fields.flyer1 = entry.pictures[1];
    fields.flyer2 = entry.pictures[2];
    fields.flyer3 = entry.pictures[3];
    fields.rules = entry.rulesname;
    return fields;
}

std::string tableChoiceText(const TableRecord& entry) { return entry.name + " (" + entry.tabletype + ")"; }

std::vector<std::string> tableChoices(const TableList& database) {
    std::vector<std::string> choices;
    std::unordered_set<std::string> seen;
    for (const TableRecord& entry : database) {
        std::string text = tableChoiceText(entry);
        // The set holds the lower-cased texts, the result the spelling met first, which
        // findTableChoice() can then find although it is case-sensitive.
        if (seen.insert(asciiLower(text)).second) choices.push_back(std::move(text));
    }
    return choices;
}

const TableRecord* findTableChoice(const TableList& database, std::string_view text) {
    // The 3 is the length of " (" and ")". Comparing lengths first spares building the text for
    // entries that cannot match: "Taxi" and "VPinMame" need 4 + 8 + 3 = 15 characters.
    for (const TableRecord& entry : database)
        if (entry.name.size() + entry.tabletype.size() + 3 == text.size() && tableChoiceText(entry) == text)
            return &entry;
    return nullptr;
}

const std::vector<std::string>& companyChoices() {
    static const std::vector<std::string> companies = {
        "Ace Novelty",
        "Astro Games",
        "Atari Inc.",
        "Bally Manufacturing Corporation",
        "Beverator",
        "Capcom",
        "Chicago Coin",
        "Codemasters",
        "D. Gottlieb and Co.",
        "Data East USA Inc.",
        "Digital Illusions",
        "Epic Megagames",
        "Game Plan Inc.",
        "Genco",
        "Inder of Spain",
        "Interflip of Spain",
        "JH Keeney and Co.",
        "Mills Novelty Co.",
        "Midway Mfg. Co., a subsidiary of WMS Industries, Inc.",
        "Peo Manufacturing",
        "Pinball Dreams",
        "Sega/Data East",
        "Sonic of Spain",
        "Stern Electronics Inc.",
        "Taito",
        "Tiger Electronics Inc.",
        "United",
        "Williams Electronics Inc.",
    };
    return companies;
}

const std::vector<std::string>& typeChoices() {
    static const std::vector<std::string> types = {"Computer Game Remake", "Historic", "Non Pinball Game",
                                                   "Original", "VPinMame"};
    return types;
}

std::vector<std::string> yearChoices(int current) {
    std::vector<std::string> years;
    for (int year = current; year >= 1920; --year) years.push_back(std::to_string(year));
    return years;
}

int currentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::string editCaption(const TableRecord& entry) {
    return tr(msg::RSeditTableInformation) + " (" + fileNameOf(entry.filepath) + ")";
}

std::string userLineKey(const TableRecord& entry) {
    if (!entry.searchname.empty() && entry.searchname[0] == '$') return entry.searchname;
    return fileCrcText(entry.filepath);
}

std::string lineSafeText(std::string_view text) {
    // One character replaces one, so the length stays and a CR LF becomes two blanks. Cleaning a
    // cleaned text changes nothing, so saveEditedEntry() and buildUserLine() can both do it.
    std::string safe(text);
    for (char& c : safe) {
        if (c == '\\')
            c = '/';
        else if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    return safe;
}

bool hasLineBreakingText(const EditFields& f) {
    for (const std::string* text : {&f.name, &f.version, &f.authors, &f.year, &f.company, &f.tabletype,
                                    &f.screenshot, &f.flyer1, &f.flyer2, &f.flyer3, &f.rules})
        if (text->find_first_of("\\\r\n") != std::string::npos) return true;
    return false;
}

// The part from the key on is built first, so that filling in "?" does not touch name and version.
// Name "Taxi", key "$AB", year "1988", nothing else and latest false give
// Taxi\\$AB\?\1988\?\?\?\?\n, where the final \n is a backslash and the letter n.
std::string buildUserLine(const EditFields& fields, const std::string& key, bool latest) {
    std::string part = "\\" + lineSafeText(key) + "\\" + lineSafeText(fields.authors) + "\\" +
                       lineSafeText(fields.year) + "\\" + lineSafeText(fields.company) + "\\" +
                       lineSafeText(fields.tabletype) + "\\" + lineSafeText(fields.screenshot);
    for (const std::string* flyer : {&fields.flyer1, &fields.flyer2, &fields.flyer3})
        if (!flyer->empty()) part += "/" + lineSafeText(*flyer);
    // Rules end the part, so an empty one has no second separator behind it for the loop to see
    // and must get its "?" here.
    part += "\\" + (fields.rules.empty() ? std::string("?") : lineSafeText(fields.rules));
    // Every empty field between two separators becomes "?".
    std::string filled;
    filled.reserve(part.size() + 8);
    for (std::size_t i = 0; i < part.size(); ++i) {
        filled += part[i];
        if (part[i] == '\\' && i + 1 < part.size() && part[i + 1] == '\\') filled += '?';
    }
    filled += latest ? "\\y" : "\\n";
    // An empty version leaves two separators side by side, which keeps the key at field 3.
    return lineSafeText(fields.name) + "\\" + lineSafeText(fields.version) + filled;
}

std::string userFilePath(const std::string& programDir, Family family) {
    // Joined without a separator, so programDir has to end with "/".
    return programDir + (family == Family::FuturePinball ? kFpUserFile : kVpUserFile);
}

void writeUserLine(const std::string& programDir, const std::string& key, const std::string& line,
                   Family family, bool write) {
    std::string path = userFilePath(programDir, family);
    // Read, changed and written under the program directory's lock: another process's
    // line written meanwhile is not lost.
    ProgramDirLock lock(programDir, path);
    if (!fileExists(path)) {
        if (write) writeFileAtomic(path, line + "\r\n");
        return;
    }
    std::string content;
    // An unreadable file must not pass for an empty one: the rewrite below would then replace all
    // the user's lines with one.
    if (!readFileBytes(path, content)) throw fileOpenError(path);
    if (write) {
        writeFileAtomic(path, userFileWithLines(content, {{key, line}}));
        return;
    }
    // Removal copies each line whose field 3 differs from key, so all lines with the key go, and
    // the kept ones end with CR LF.
    std::string out;
    out.reserve(content.size());
    forEachLine(content, [&](std::string_view current) {
        if (getField(current, 3, '\\') != key) out.append(current).append("\r\n");
    });
    writeFileAtomic(path, out);
}

std::string userFileWithLines(std::string_view content,
                              const std::vector<std::pair<std::string, std::string>>& keyedLines) {
    std::unordered_map<std::string_view, std::size_t> byKey;
    std::size_t size = content.size() + 2;
    for (std::size_t i = 0; i < keyedLines.size(); ++i) {
        // The map's keys are views into keyedLines. emplace() keeps the first index for a key, so
        // a repeated key would leave its second line unplaced and append it, giving the file two
        // lines for one key.
        byKey.emplace(keyedLines[i].first, i);
        size += keyedLines[i].second.size() + 2;
    }
    std::vector<bool> placed(keyedLines.size(), false);
    std::string out;
    out.reserve(size);
    // placed marks the lines already written. Keys A, B, A in the file with new lines for A and C
    // give the new A, the old B, then the new C.
    forEachLine(content, [&](std::string_view current) {
        auto found = byKey.find(getField(current, 3, '\\'));
        if (found == byKey.end()) {
            out.append(current).append("\r\n");
        } else if (!placed[found->second]) {
            out.append(keyedLines[found->second].second).append("\r\n");
            placed[found->second] = true;
        }
    });
    for (std::size_t i = 0; i < keyedLines.size(); ++i)
        if (!placed[i]) out.append(keyedLines[i].second).append("\r\n");
    return out;
}

bool findRulesFile(TableRecord& entry, const std::string& directory) {
    std::string dir = withTrailingSlash(directory);
    // The search covers the whole path, so a directory name can match as well as a file name.
    for (std::string_view pattern : kRulesPatterns)
        for (const std::string& name : findFiles(dir, pattern)) {
            std::string path = dir + name;
            if (containsText(entry.rulesname, path)) {
                entry.rulesfile = path;
                return true;
            }
        }
    return false;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string saveEditedEntry(MatchCaches& caches, const CollectionSettings& settings, const EditState& edit,
                            const EditFields& typed, SaveBatch* batch) {
    if (!edit.editedEntry) return {};
    TableRecord& entry = edit.editedEntry->info;
    // Entry and cache get the cleaned copy too, so they do not keep characters that the user line
    // had to replace.
    EditFields fields = typed;
    for (std::string* text :
         {&fields.name, &fields.version, &fields.authors, &fields.year, &fields.company, &fields.tabletype,
          &fields.screenshot, &fields.flyer1, &fields.flyer2, &fields.flyer3, &fields.rules})
        *text = lineSafeText(*text);

    // Key and user line come first because both can throw; entry is a reference into the node, so
    // a change made before them would remain after a failure.
    std::string key = batch ? batch->userLineKey(entry) : userLineKey(entry);
    std::string line = buildUserLine(fields, key, edit.latest == 1);
    if (batch)
        batch->putUserLine(edit.family, key, line);
    else
        writeUserLine(settings.programDir, key, line, edit.family, true);

    if (!fields.tabletype.empty() && settings.typeLists) settings.typeLists->addTableType(fields.tabletype);

    entry.latest = edit.latest;
    entry.name = fields.name;
    entry.version = fields.version;
    entry.authors = fields.authors;
    entry.year = fields.year;
    entry.company = fields.company;
    entry.tabletype = fields.tabletype.empty() ? std::string("?") : fields.tabletype;
    // Has to be set before the search, which compares file paths with entry.rulesname.
    entry.rulesname = fields.rules;
    if (!fields.rules.empty()) {
        auto find = [&](const std::string& directory) {
            return batch ? batch->findRulesFile(entry, directory) : findRulesFile(entry, directory);
        };
        if (!find(directoryOf(entry.filepath)))
            find(settings.programDir + (edit.isFuturePinball() ? "FPRules/" : "Rules/"));
    }
    entry.pictures = {fields.screenshot, fields.flyer1, fields.flyer2, fields.flyer3};

    std::string directory = directoryOf(entry.filepath);
    std::string fileName = fileNameOf(entry.filepath);
    TMatches& cache = caches.opened(edit.family, settings.programDir);
    // entry.searchname still names the old match. It is removed before recording, since both can
    // carry the same key and a later removal would then name the new match.
    cache.removeMatch(directory, fileName, entry.searchname);
    cache.recordMatch(directory, fileName, key, fileDateTimeText(entry.filepath), fields.version,
                      fields.name);
    return key;
}

void deleteUserEntry(MatchCaches& caches, const std::string& programDir, const EditState& edit) {
    if (!edit.editedEntry) return;
    const TableRecord& entry = edit.editedEntry->info;
    const Family family = edit.family;
    std::string key = userLineKey(entry);
    // The user line goes first: if this throws, the cache is still untouched. The empty line text
    // is unused, as write is false.
    writeUserLine(programDir, key, std::string(), family, false);
    caches.opened(family, programDir)
        .removeMatch(directoryOf(entry.filepath), fileNameOf(entry.filepath), key);
    // Written now and read again, as the next pass expects it.
    std::unique_ptr<TMatches>& cache = caches.of(family);
    // cache refers to the slot in caches itself, so the steps below replace the object there.
    // opened() has to run first, because the slot is dereferenced without a null test.
    cache->write();
    // The old object is destroyed before the new one is built, so references got from opened()
    // earlier are no longer valid.
    cache.reset();
    cache = std::make_unique<TMatches>(programDir, family);
}

}  // namespace tc
