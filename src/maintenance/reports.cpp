/*
 * Composes the texts of three reports from the lists in memory and from checks whether files
 * exist. Each report function returns a title with its text and leaves showing it to the caller.
 * The missing-files report walks the tables found on disk, the screenshot report walks a whole
 * database, and the newer-versions report joins the two by search name and then by game. When
 * nothing was found, a message takes the place of the list.
 */
#include "maintenance/reports.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "configuration/configuration.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablelists.h"
#include "matching/tableversions.h"

namespace tc {

namespace {

// The slash is kept so that a file name can be appended directly: "a/b/t.x" gives "a/b/". A path
// without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Put in front of the media folder names, so FP tables use "FPScreenshots/" and "FPFlyers/" and
// the others "Screenshots/" and "Flyers/".
std::string mediaPrefix(const TableRecord& table) { return table.isFuturePinball() ? "FP" : ""; }

// One line of the missing-files report; the pieces are joined without separators, which
// puts double blanks around the name.
void appendMissingLine(std::string& lines, const std::string& itemWord, const std::string& name,
                       const std::string& notFoundText, const std::string& tableName) {
    lines += itemWord;
    lines += ' ';
    lines += name;
    lines += ' ';
    lines += notFoundText;
    lines += ' ';
    lines += tableName;
    lines += "!\r\n";
}

// Stands for a version that is not known while a text is formatted.
constexpr char kNoVersion[] = "\x1f";

// A formatted text without the place of an unknown version, and without the blank that
// separated it from the name.
std::string withoutNoVersion(std::string text) {
    const std::size_t at = text.find(kNoVersion);
    if (at == std::string::npos) return text;
    // The marker is one character, so erasing two removes it with one neighbouring blank. In "Name
    // \x1f (EM)" it is at 5, and erase(4, 2) leaves "Name (EM)". The blank behind it is taken only
    // when there is none in front, so the remaining words keep their separator.
    if (at > 0 && text[at - 1] == ' ')
        text.erase(at - 1, 2);
    else if (at + 1 < text.size() && text[at + 1] == ' ')
        text.erase(at, 2);
    else
        text.erase(at, 1);
    return text;
}

// The newer-versions messages of one found list against its database. A found table is
// the database line with its search name when it has that line's version; a file of a
// version no line has carries the search name of its game's line with its own version.
void appendNewerVersions(const TableList& found, const TableList& database, std::string& messages) {
    // The keys are views into the database's own strings, so the list must not change while this
    // map is in use. emplace keeps the first entry when a search name occurs more than once.
    std::unordered_map<std::string_view, const TableRecord*> firstBySearchname;
    std::unordered_map<std::string, std::vector<const TableRecord*>> latestByGame;
    for (const TableRecord& entry : database) {
        firstBySearchname.emplace(entry.searchname, &entry);
        // A game may have several entries marked latest; all of them are collected.
        if (entry.latest) latestByGame[GameVersions::gameKey(entry)].push_back(&entry);
    }
    auto lineOf = [&](const TableRecord& table) -> const TableRecord* {
        auto line = firstBySearchname.find(table.searchname);
        return line == firstBySearchname.end() ? nullptr : line->second;
    };
    // The database lines the user has in exactly that version, identified by address. The set is
    // completed before any message is made, so the order of the found tables does not matter: with
    // 1.0 and the latest 2.0 both present, 1.0 causes no message even if it comes first.
    std::unordered_set<const TableRecord*> owned;
    for (const TableRecord& table : found)
        if (const TableRecord* line = lineOf(table); line && line->version == table.version)
            owned.insert(line);

    const std::string format = tr(msg::RSnewerVersions);
    for (const TableRecord& table : found) {
        if (table.latest) continue;
        const TableRecord* line = lineOf(table);
        if (!line) continue;  // a file the database does not know
        auto latest = latestByGame.find(GameVersions::gameKey(*line));
        if (latest == latestByGame.end()) continue;
        // Having one of the game's latest entries is enough to keep quiet about its older files.
        if (std::any_of(latest->second.begin(), latest->second.end(),
                        [&](const TableRecord* entry) { return owned.count(entry) > 0; }))
            continue;
        // True when the file's version differs from that of the line found by search name, so the
        // line's standing says nothing about the file and versions must be compared.
        const bool ownVersion = line->version != table.version;
        std::string versions;
        for (const TableRecord* entry : latest->second) {
            // Only entries newer than the file are kept: for a file of version 2.1, a latest 2.0
            // is dropped and a latest 3.0 listed. Versions that cannot be compared count as newer
            // through value_or(1). When the file matches its line, all latest entries are listed
            // without comparing.
            if (ownVersion && compareVersions(entry->version, table.version).value_or(1) <= 0) continue;
            versions += tableTitle(*entry) + "\r\n";
        }
        if (versions.empty()) continue;
        messages += withoutNoVersion(
            formatText(format, {table.name, isKnownVersion(table.version) ? table.version : kNoVersion,
                                table.tabletype, versions}));
    }
}

}  // namespace

// Gives the day of the last change in the system's short format, or "-" when there is no such
// file.
std::string databaseFileDate(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return "-";
    return QLocale::system().toString(info.lastModified().date(), QLocale::ShortFormat).toStdString();
}

// programDir is joined to the folder names without a separator, so it must end with a slash.
ReportText missingFilesReport(const TableLists& lists, const std::string& programDir,
                              const Configuration& config, bool neverKnownToo) {
    const std::string notFound = tr(msg::RSnotfound1);
    const std::string screenshotWord = tr(msg::RSscreenshot2);
    const std::string flyerWord = tr(msg::RSflyer2);
    const std::string rulesWord = tr(msg::RSrulesfile);
    std::string lines;
    auto walk = [&](const TableList& list) {
        for (const TableRecord& table : list) {
            // Without a path there is no table folder to search, so such a record is left out.
            if (table.filepath.empty()) continue;
            const std::string tableDir = directoryOf(table.filepath);
            const std::string prefix = mediaPrefix(table);
            // An empty name is skipped in either mode. "?" and "-" are skipped too unless
            // neverKnownToo is set; then they are looked up like file names and normally end up in
            // the report.
            auto isNoFile = [&](const std::string& name) {
                return name.empty() || (!neverKnownToo && (name == "?" || name == "-"));
            };
            // Picture 0 is the screenshot, and those from 1 on are flyers. One hit in any of the
            // searched folders is enough; flyers have the configured flyer folder as a third
            // place.
            const std::string& screenshot = table.pictures[0];
            if (!isNoFile(screenshot) && !fileExists(programDir + prefix + "Screenshots/" + screenshot) &&
                !fileExists(tableDir + screenshot))
                appendMissingLine(lines, screenshotWord, screenshot, notFound, table.name);
            for (std::size_t i = 1; i < table.pictures.size(); ++i) {
                const std::string& flyer = table.pictures[i];
                if (isNoFile(flyer) || fileExists(tableDir + flyer) ||
                    fileExists(programDir + prefix + "Flyers/" + flyer))
                    continue;
                if (!config.flyersDir.empty() && fileExists(withTrailingSlash(config.flyersDir) + flyer))
                    continue;
                appendMissingLine(lines, flyerWord, flyer, notFound, table.name);
            }
            // The rules file is looked up under its stored path with no folder put in front, and
            // neverKnownToo has no influence on it.
            if (!table.rulesfile.empty() && !fileExists(table.rulesfile))
                appendMissingLine(lines, rulesWord, table.rulesfile, notFound, table.name);
        }
    };
    walk(lists.vpTables);
    walk(lists.fpTables);
    if (lines.empty()) lines = tr(msg::RSnoMissingFiles);
    return {tr(msg::RSmissingFiles), tr(msg::RSmissingP1) + tr(msg::RSmissingP2) + "\r\n\r\n" + lines};
}

ReportText newerVersionsReport(const TableLists& lists, const std::string& programDir) {
    std::string messages;
    appendNewerVersions(lists.vpTables, lists.vpDatabase, messages);
    appendNewerVersions(lists.fpTables, lists.fpDatabase, messages);
    // The file dates accompany the list only when there are messages; otherwise the text is just
    // the short notice.
    std::string text;
    if (messages.empty())
        text = tr(msg::RSnoNewerVersions);
    else
        text = formatText(tr(msg::RSnewerVersionsInfo),
                          {databaseFileDate(programDir + kVpDatabaseFile),
                           databaseFileDate(programDir + kFpDatabaseFile), messages});
    return {tr(msg::RSnewerVersions2), text};
}

// Checks only the program's screenshot folder, since a database entry need not belong to a table
// on disk and so has no table folder to try.
ReportText missingScreenshotsReport(const TableLists& lists, const std::string& programDir, Family family) {
    const TableList& database = lists.database(family);
    const std::string notFoundFormat = tr(msg::RSscreenshotNotFound);
    const std::string noEntryFormat = tr(msg::RSnoScreenshotEntry);
    std::string list;
    for (const TableRecord& entry : database) {
        if (entry.useronly) continue;
        const std::string& screenshot = entry.pictures[0];
        // Empty, "?" and "-" all mean that no screenshot is recorded. Such an entry gets a line
        // with its name and version instead of a file name.
        if (!screenshot.empty() && screenshot != "?" && screenshot != "-") {
            if (!fileExists(programDir + mediaPrefix(entry) + "Screenshots/" + screenshot))
                list += formatText(notFoundFormat, {screenshot, entry.name});
        } else {
            list += formatText(
                noEntryFormat,
                {entry.name, isKnownVersion(entry.version) ? entry.version : tr(msg::RSunknownVersion)});
        }
    }
    if (list.empty()) list = tr(msg::RSnoMissingFiles);
    return {tr(msg::RSmissingScreenshots), formatText(tr(msg::RSmissingScreenshots2), {list})};
}

}  // namespace tc
