#include "matching/matchpass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "core/errors.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/programdirlock.h"
#include "core/text.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "matching/normalisedname.h"
#include "matching/timesahead.h"
#include "matching/walk.h"
#include "matching/walkahead.h"
#include "platform/prompts.h"

namespace tc {

namespace {

constexpr std::size_t kNotAhead = static_cast<std::size_t>(-1);
constexpr std::size_t kFilesForTimesAhead = 64;

bool isMarker(const std::string& text) { return text == "?" || text == "-"; }

void assignRulesTo(TableList& found, const std::string& rulesPath) {
    std::string name = fileNameOf(rulesPath);
    for (TableRecord& entry : found)
        if (!entry.rulesname.empty() && !isMarker(entry.rulesname) && containsText(entry.rulesname, name))
            entry.rulesfile = rulesPath;
}

// Closes the progress however the pass ends.
class ProgressGuard {
public:
    explicit ProgressGuard(ProgressSink& progress) : progress_(progress) {}
    ~ProgressGuard() { progress_.closeProgress(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    ProgressSink& progress_;
};

}  // namespace

TableInfoExtractor& noTableInfoExtractor() {
    static TableInfoExtractor nothing;
    return nothing;
}

namespace {

// A configured directory as a path that ends with "/", with "." and ".." resolved and
// repeated slashes joined, so that two texts of one directory compare equal.
std::string comparableDirectory(const std::string& directory) {
    std::string normal = std::filesystem::path(directory).lexically_normal().string();
    if (normal.empty() || normal.back() != '/') normal += '/';
    return normal;
}

}  // namespace

std::vector<std::string> selectDirectories(const std::vector<std::string>& directories, bool noRecursion) {
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < directories.size(); ++i) {
        const std::string& entry = directories[i];
        if (entry.empty()) continue;
        if (noRecursion) {
            taken.push_back(entry);
            continue;
        }
        const std::string self = comparableDirectory(entry);
        bool skip = false;
        for (std::size_t j = 0; j < directories.size() && !skip; ++j) {
            const std::string& other = directories[j];
            if (j == i || other.empty()) continue;
            const std::string ancestor = comparableDirectory(other);
            if (ancestor == self)
                skip = j < i;  // the same directory twice: the first entry is walked
            else  // whole path components: "/data/t/" is inside "/data/", not inside "/x/data/t/"
                skip = self.size() > ancestor.size() && self.compare(0, ancestor.size(), ancestor) == 0;
        }
        if (!skip) taken.push_back(entry);
    }
    return taken;
}

TableNode* addFoundTable(TableLists& lists, const TableRecord& entry, const std::string& filePath,
                         const std::string& fileDate, Family family) {
    auto* node = new TableNode{nullptr, entry};
    node->info.filepath = filePath;
    node->info.filedate = fileDate;
    lists.found(family).pushBack(node);
    return node;
}

void assignRules(TableLists& lists, const std::string& rulesPath, Family family) {
    assignRulesTo(lists.found(family), rulesPath);
}

// Per family: the indexes over the database list and the first found entry per path.
struct MatchPass::FamilyData {
    SearchNameTable bySearchname;
    SearchNameIndex byName;       // built when the first file needs it
    NormalisedNameIndex byWords;  // the same, for the files no search name identifies
    GameVersions versions;        // the lines of each game, built with byName
    // Whether the database names any file by its CRC. Without such an entry a file's CRC
    // identifies nothing, and no file is read for it. The user's own lines keyed by a CRC
    // (what was taken over from a file) do not count: the match cache finds those files.
    bool hasCrcEntries = false;
    bool stale = true;
    bool byNameStale = true;
};

MatchPass::MatchPass(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                     ProgressSink& progress, TableInfoExtractor* extractor)
    : lists_(lists),
      caches_(caches),
      settings_(settings),
      progress_(progress),
      extractor_(extractor ? *extractor : noTableInfoExtractor()),
      vp_(std::make_unique<FamilyData>()),
      fp_(std::make_unique<FamilyData>()) {}

MatchPass::~MatchPass() { closeLog(); }

MatchPass::FamilyData& MatchPass::data(Family family) {
    FamilyData& d = family == Family::FuturePinball ? *fp_ : *vp_;
    if (d.stale) {
        TableList& database = lists_.database(family);
        if (std::unique_ptr<SearchNameMap> loaded = database.takeSearchNames())
            d.bySearchname.adopt(std::move(*loaded));
        else
            d.bySearchname.build(database);
        d.hasCrcEntries = false;
        for (const TableNode* node = database.first(); node && !d.hasCrcEntries; node = node->next)
            d.hasCrcEntries = !node->info.useronly && node->info.searchname.starts_with('$');
        d.stale = false;
        d.byNameStale = true;
        d.byWords.markStale();
    }
    return d;
}

void MatchPass::openLog() {
    std::string path = settings_.collection.path(kMatchLogFile);
    logFd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (logFd_ < 0) throw fileCreateError(path);
}

void MatchPass::writeLog(const std::string& line) {
    if (logFd_ < 0) return;
    std::string text = line + "\r\n";
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(logFd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw fileCreateError(settings_.collection.path(kMatchLogFile));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // On disk before the file is touched: when reading it stops the program, the log's
    // last line names it.
    ::fdatasync(logFd_);
}

void MatchPass::closeLog() {
    if (logFd_ >= 0) {
        ::close(logFd_);
        logFd_ = -1;
    }
}

TableNode* MatchPass::addFoundTable(const TableRecord& entry, const std::string& filePath,
                                    const std::string& fileDate, Family family) {
    return tc::addFoundTable(lists_, entry, filePath, fileDate, family);
}

void MatchPass::assignRules(const std::string& rulesPath, Family family) {
    rulesMet_[static_cast<int>(family)].push_back(RulesFileMet{rulesPath, lists_.found(family).size()});
}

void MatchPass::finishRules() {
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        auto& met = rulesMet_[static_cast<int>(family)];
        assignRulesFiles(lists_.found(family), met);
        met.clear();
    }
}

void assignRulesFiles(TableList& found, const std::vector<RulesFileMet>& files) {
    if (files.empty()) return;
    // The entries grouped by rules search name (letter case of a to z aside), in list order.
    FoldedTextSet names;
    std::vector<std::vector<std::pair<std::size_t, TableNode*>>> groups;
    std::size_t index = 0;
    for (TableNode* node = found.first(); node; node = node->next, ++index) {
        const std::string& rulesname = node->info.rulesname;
        if (rulesname.empty() || isMarker(rulesname)) continue;
        auto group = static_cast<std::size_t>(names.add(rulesname));
        if (group == groups.size()) groups.emplace_back();
        groups[group].emplace_back(index, node);
    }
    if (groups.empty()) return;
    names.finish();
    // The files reach ever more entries, so of the files that fit a group the last one
    // wins for every entry it reaches, and no file reaches the entries after those.
    std::vector<std::size_t> last(groups.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        names.forEachOccurrence(fileNameOf(files[i].path),
                                [&](int group) { last[static_cast<std::size_t>(group)] = i; });
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (last[group] == files.size()) continue;
        const RulesFileMet& file = files[last[group]];
        for (const auto& [position, node] : groups[group]) {
            if (position >= file.reach) break;
            node->info.rulesfile = file.path;
        }
    }
}

IdentifyResult MatchPass::identifyFile(const std::string& directory, const std::string& fileName,
                                       Family family) {
    std::string path = directory + fileName;
    FileTimes times;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        fileTimeTexts(static_cast<long long>(st.st_mtime), times.dateTime, times.date);
        times.seconds = static_cast<long long>(st.st_mtime);
    }
    return identify(directory, fileName, path, family, times);
}

IdentifyResult MatchPass::identify(const std::string& directory, const std::string& fileName,
                                   const std::string& path, Family family, const FileTimes& times) {
    TMatches& cache = caches_.opened(family, settings_.collection.programDir);
    FamilyData& d = data(family);
    IdentifyResult result;

    // The cache first: an unchanged file is not read at all. A remembered match without
    // a search name (a damaged line) is not an answer.
    const CachedMatch* cached = cache.lookupMatch(directory, fileName, times.dateTime);
    if (cached && cached->checksumPending && d.hasCrcEntries) {
        if (settings_.checksumsLater)
            result.checksumLater = true;
        else {
            // Identified without its CRC by an earlier pass that left it for later: the CRC
            // comes first now, as for a new file.
            result.replacesPending = true;
            cached = nullptr;
        }
    }
    if (cached && !cached->searchname.empty()) {
        if (TableNode* entry = d.bySearchname.find(cached->searchname)) {
            result.code = identifiedByCache;
            result.entry = addFoundTable(entry->info, path, times.date, family);
            result.text = entry->info.searchname;
            // A version no line has was the file's own.
            if (!cached->version.empty() && cached->version != entry->info.version &&
                entry->info.searchname[0] != '$')
                takeOwnVersion(result.entry->info, cached->version);
        } else {
            result.code = notIdentified;
            result.text = cached->searchname;
        }
        return result;
    }

    if (d.hasCrcEntries && settings_.checksumsLater) {
        result.checksumLater = true;
    } else if (d.hasCrcEntries) {
        result.text = fileCrcText(path);
        result.crcText = result.text;
        if (TableNode* entry = d.bySearchname.find(result.text)) {
            if (result.replacesPending)
                cache.replaceMatches(directory, fileName, result.text, times.dateTime, entry->info.version,
                                     entry->info.name);
            else
                cache.recordMatch(directory, fileName, result.text, times.dateTime, entry->info.version,
                                  entry->info.name);
            result.code = identifiedByCrc;
            result.entry = addFoundTable(entry->info, path, times.date, family);
            return result;
        }
    }

    if (d.byNameStale) {
        d.byName.build(lists_.database(family));
        d.versions.build(lists_.database(family));
        d.byNameStale = false;
    }
    TableNode* entry = d.byName.find(fileName);
    if (!entry) entry = d.byWords.find(lists_.database(family), fileName);
    if (entry) {
        const VersionChoice choice = chooseVersion(d, entry, fileName, path, times, family);
        entry = choice.entry;
        result.text = entry->info.searchname;
        const std::string& version = choice.ownVersion.empty() ? entry->info.version : choice.ownVersion;
        if (result.replacesPending)
            cache.replaceMatches(directory, fileName, result.text, times.dateTime, version, entry->info.name);
        else
            cache.recordMatch(directory, fileName, result.text, times.dateTime, version, entry->info.name,
                              result.checksumLater);
        result.code = identifiedByName;
        result.entry = addFoundTable(entry->info, path, times.date, family);
        if (!choice.ownVersion.empty()) takeOwnVersion(result.entry->info, choice.ownVersion);
        return result;
    }
    result.code = notIdentified;
    return result;
}

VersionChoice MatchPass::chooseVersion(FamilyData& d, TableNode* identified, const std::string& fileName,
                                       const std::string& path, const FileTimes& times, Family family) {
    if (!releases_) {
        releases_ = std::make_unique<TableReleases>();
        releases_->read(settings_.collection.programDir);
    }
    VersionedFile file{fileName, times.seconds, family,
                       [&] { return extractor_.tableVersionInside(path, family); }};
    return chooseTableVersion(d.versions, identified, file, *releases_);
}

void MatchPass::matchFile(const std::string& directory, const std::string& fileName, bool directoryAgain,
                          int directoryFd, const DirectoryListing* listing, std::size_t aheadNumber) {
    progress_.stepProgress();
    std::string path = directory + fileName;
    if (logFd_ >= 0) writeLog("matching file: " + path);

    Family family = familyOfTableFile(fileName);
    FileTimes times;
    long long modified = 0;
    const bool examined = timesAhead_ && aheadNumber != kNotAhead
                              ? timesAhead_->modificationTime(aheadNumber, directoryFd, modified)
                              : takeModificationTime(directoryFd, directory, fileName, modified);
    if (examined) {
        fileTimeTexts(modified, times.dateTime, times.date);
        times.seconds = modified;
    }

    IdentifyResult id;
    try {
        id = identify(directory, fileName, path, family, times);
    } catch (const FileError&) {
        // Gone or unreadable since the walk: left out and reported once the pass is done.
        result_.unreadableFiles.push_back(path);
        return;
    }

    TableNode* entry = id.entry;
    if (id.code == notIdentified) {
        auto* bare = new TableNode;
        TableRecord& info = bare->info;
        info.name = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
        info.searchname = info.name;
        info.authors = info.year = info.company = info.tabletype = "?";
        info.filepath = path;
        info.filedate = times.date;
        info.family = family;
        lists_.found(family).pushBack(bare);
        // Remembered by its CRC, or by its bare name where no CRC was computed: the next
        // pass does not read the file again either way.
        TMatches& cache = caches_.opened(family, settings_.collection.programDir);
        const std::string& remembered = id.text.empty() ? info.searchname : id.text;
        if (id.replacesPending)
            cache.replaceMatches(directory, fileName, remembered, times.dateTime, "", info.name);
        else
            cache.recordMatch(directory, fileName, remembered, times.dateTime, "", info.name,
                              id.checksumLater);
        entry = bare;
    }
    result_.identified.emplace_back(entry, id.code);
    if (id.checksumLater && !times.dateTime.empty() && pendingPaths_.insert(path).second)
        result_.pendingChecksums.push_back(PendingChecksum{directory, fileName, family, times.dateTime});

    if (id.code == identifiedByCache) return;
    // What the file holds is taken over once its CRC has told what it is: a file named like
    // one game may be another.
    if (id.checksumLater) return;
    if (id.code == identifiedByName && directoryAgain) {
        // The directory was walked before in this pass (configured twice): the file's
        // first entry is the one to complete.
        for (TableNode* node = lists_.found(family).first(); node; node = node->next)
            if (node->info.filepath == path) {
                entry = node;
                break;
            }
    }
    if (id.code == identifiedByCrc && family == Family::VisualPinball) {
        const TableRecord& info = entry->info;
        bool hasScreenshot =
            !info.pictures[0].empty() && info.pictures[0][0] != '?' && info.pictures[0][0] != '-';
        if (hasScreenshot && !isMarker(info.rulesname)) return;
    }
    TMatches& cache = caches_.opened(family, settings_.collection.programDir);
    if (id.code == notIdentified) {
        // Opened before at this date and found holding nothing to take over.
        const CachedMatch* cached = cache.lookupMatch(directory, fileName, times.dateTime);
        if (cached && cached->nothingToTakeOver) return;
    }
    try {
        ExtractionResult extraction =
            extractor_.extractInPass(caches_, settings_, entry, id.code, TableFileFacts{id.crcText, listing});
        if (extraction.listsChanged) {
            vp_->stale = true;
            fp_->stale = true;
        }
        if (extraction.nothingToTakeOver && id.code == notIdentified)
            cache.markNothingToTakeOver(directory, fileName, times.dateTime);
    } catch (const ProgramDirBusy&) {
        // Not the table file's fault: the pass cannot store what it took over.
        throw;
    } catch (...) {
        // A table file the reader cannot make sense of keeps what it has.
    }
}

void MatchPass::matchTree(const DirectoryTree& tree, std::size_t index) {
    const DirectoryTree::Node& node = tree.node(index);
    const std::string& directory = node.path;
    caches_.opened(Family::VisualPinball, settings_.collection.programDir).ensureDirectory(directory);
    caches_.opened(Family::FuturePinball, settings_.collection.programDir).ensureDirectory(directory);
    bool again = !walked_.insert(directory).second;
    if (!node.listing.listed && !again)
        result_.unreadableDirectories.push_back(
            {directory, node.listing.error == ENOENT ? std::string("No such directory")
                                                     : std::string(std::strerror(node.listing.error))});
    if (!node.listing.tableFiles.empty()) {
        int fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        std::size_t aheadNumber = timesAhead_ ? timesAhead_->firstFileOf(treeNumber_, index) : kNotAhead;
        try {
            for (const std::string& fileName : node.listing.tableFiles) {
                matchFile(directory, fileName, again, fd, &node.listing, aheadNumber);
                if (aheadNumber != kNotAhead) ++aheadNumber;
            }
        } catch (...) {
            if (fd >= 0) ::close(fd);
            throw;
        }
        if (fd >= 0) ::close(fd);
    }
    for (const auto& files : node.listing.rulesFiles)
        for (const std::string& fileName : files) {
            assignRules(directory + fileName, Family::FuturePinball);
            assignRules(directory + fileName, Family::VisualPinball);
        }
    for (std::size_t child : node.children) matchTree(tree, child);
}

void MatchPass::matchDirectory(const std::string& directory) {
    DirectoryTree tree(directory, !settings_.noRecursion);
    matchTree(tree, 0);
}

namespace {

// The configured directories as the pass walks them.
std::vector<std::string> directoriesToWalk(const MatchSettings& settings) {
    std::vector<std::string> directories;
    // a directory typed by hand may lack its closing "/"; paths are built by appending
    for (const std::string& directory : selectDirectories(settings.tableDirs, settings.noRecursion))
        directories.push_back(withTrailingSlash(directory));
    return directories;
}

}  // namespace

std::unique_ptr<WalkAhead> startWalkAhead(const MatchSettings& settings) {
    return std::make_unique<WalkAhead>(directoriesToWalk(settings), !settings.noRecursion);
}

MatchResult MatchPass::run() {
    // A walk started before the databases loaded is taken when it read these directories.
    std::unique_ptr<WalkAhead> walk = std::move(caches_.walkAhead);
    const std::vector<std::string> directories = directoriesToWalk(settings_);
    const bool recursive = !settings_.noRecursion;
    if (walk && !walk->walks(directories, recursive)) walk.reset();
    if (settings_.collection.adminMode) openLog();

    std::vector<DirectoryTree> ownTrees;
    if (!walk)
        for (const std::string& directory : directories) ownTrees.emplace_back(directory, recursive);
    const std::vector<DirectoryTree>& trees = walk ? walk->trees() : ownTrees;
    std::size_t total = 0;
    for (const DirectoryTree& tree : trees) total += tree.tableFileCount();
    ProgressGuard closeAtEnd(progress_);
    progress_.startProgress(static_cast<int>(total), "");

    // Below a few dozen files a second thread costs more than it saves.
    std::optional<ModificationTimesAhead> ownTimes;
    if (!walk) ownTimes.emplace(trees, total >= kFilesForTimesAhead);
    timesAhead_ = walk ? &walk->times() : &*ownTimes;
    extractor_.startPass(settings_);
    try {
        for (treeNumber_ = 0; treeNumber_ < trees.size(); ++treeNumber_) matchTree(trees[treeNumber_], 0);
        timesAhead_ = nullptr;
    } catch (...) {
        timesAhead_ = nullptr;
        // What was taken over until then is kept all the same.
        try {
            extractor_.finishPass(settings_);
        } catch (...) {
        }
        throw;
    }
    // Written before the program's own rules directories are listed: the rules files taken
    // over are among them.
    result_.unwrittenFiles = extractor_.finishPass(settings_);
    const TableInfoExtractor::PassWrites writes = extractor_.lastPassWrites();
    result_.writtenFiles = writes.writtenFiles;
    result_.lockBusy = writes.lockBusy;

    // The program's own rules directories reach every table found.
    const std::pair<const char*, Family> ownRules[] = {{"Rules/", Family::VisualPinball},
                                                       {"FPRules/", Family::FuturePinball}};
    for (const auto& [subdirectory, family] : ownRules) {
        std::string directory = settings_.collection.programDir + subdirectory;
        DirectoryListing listing = listDirectory(directory, false);
        for (const auto& files : listing.rulesFiles)
            for (const std::string& fileName : files) assignRules(directory + fileName, family);
    }
    if (!settings_.rulesDir.empty()) {
        std::string directory = withTrailingSlash(settings_.rulesDir);
        DirectoryListing listing = listDirectory(directory, false);
        for (const auto& files : listing.rulesFiles)
            for (const std::string& fileName : files) {
                assignRules(directory + fileName, Family::FuturePinball);
                assignRules(directory + fileName, Family::VisualPinball);
            }
    }

    finishRules();
    closeLog();
    applyFavouritesAndRatings(lists_, settings_.collection);
    reportUnreadableDataFiles();
    return std::move(result_);
}

void MatchPass::reportUnreadableDataFiles() {
    std::vector<std::string> reports = std::move(lists_.unreadableDataFiles);
    lists_.unreadableDataFiles.clear();
    for (const std::string& report : reports)
        prompts().message(PromptKind::Warning, "", displayText(report), PromptButtons::Ok);
}

MatchResult matchTables(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                        ProgressSink& progress, TableInfoExtractor* extractor) {
    MatchPass pass(lists, caches, settings, progress, extractor);
    return pass.run();
}

std::string unreadableFilesText(const std::vector<std::string>& files) {
    std::string text = tr(msg::RSunreadableTables);
    for (const std::string& file : files) text += "\r\n" + displayText(file);
    return text;
}

void reportUnreadableFiles(const std::vector<std::string>& files) {
    if (!files.empty()) prompts().error(unreadableFilesText(files));
}

std::string unwrittenFilesText(const std::vector<std::string>& files) {
    std::string text = tr(msg::RSunwrittenFiles);
    for (const std::string& file : files) text += "\r\n" + displayText(file);
    return text;
}

std::string unreadableDirectoriesText(const std::vector<MatchResult::UnreadableDirectory>& directories) {
    std::string text = tr(msg::RSunreadableTableDirs);
    for (const auto& directory : directories)
        text += "\r\n" + displayText(directory.path) + " (" + directory.reason + ")";
    return text;
}

void reportPassFailures(const MatchResult& result) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "\r\n\r\n") + part; };
    if (!result.unreadableDirectories.empty()) add(unreadableDirectoriesText(result.unreadableDirectories));
    if (!result.unreadableFiles.empty()) add(unreadableFilesText(result.unreadableFiles));
    if (!result.unwrittenFiles.empty()) add(unwrittenFilesText(result.unwrittenFiles));
    if (!result.lockBusy.empty()) add(displayText(result.lockBusy));
    for (const std::string& failure : result.unwrittenMatchCaches) add(displayText(failure));
    if (!text.empty()) prompts().error(text);
}

}  // namespace tc
