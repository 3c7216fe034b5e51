// The matching pass: the configured table directories turned into the lists of tables
// found, each file identified by the match cache, its CRC or a search name in its name.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/favourites.h"
#include "core/message.h"
#include "core/messages.h"
#include "core/tabledb.h"
#include "core/tablelists.h"
#include "matching/checksumworker.h"
#include "matching/extraction.h"
#include "matching/matchcaches.h"
#include "matching/matchsettings.h"
#include "matching/progress.h"
#include "matching/searchindex.h"
#include "matching/tableversions.h"

namespace tc {

class DirectoryTree;
class ModificationTimesAhead;
class WalkAhead;
struct DirectoryListing;

// How identifyFile answered.
enum IdentifyCode : int {
    identifiedByCache = 0,  // the match cache
    identifiedByCrc = 1,
    identifiedByName = 2,  // a search name in the file name
    notIdentified = 3,
};

struct IdentifyResult {
    int code = notIdentified;
    TableNode* entry = nullptr;  // the new found-list entry (codes 0 to 2)
    // The entry's search name; code 3: the CRC text or the cached search name, empty when
    // the family's database has no CRC entry (the file is not read then).
    std::string text;
    std::string crcText;  // the file's CRC text when it was read for it, else empty
    // The database could use the file's CRC, which is left for later (checksumsLater).
    bool checksumLater = false;
    // The cache held the file's match with its CRC pending, and the pass computes it now:
    // what the pass records replaces that match.
    bool replacesPending = false;
};

struct MatchResult {
    // Table files that could not be read, in the order met: left out of the lists.
    std::vector<std::string> unreadableFiles;
    // Every entry the pass put into the found lists, with the code of its identification.
    std::vector<std::pair<const TableNode*, int>> identified;
    // Files the automatic take-overs could not write (rules, screenshots, user files); each
    // keeps what it held before the pass.
    std::vector<std::string> unwrittenFiles;
    // How many files the take-overs wrote; the message of a lock wait that ran out (its
    // file is among unwrittenFiles), empty when none did.
    std::size_t writtenFiles = 0;
    std::string lockBusy;
    // Directories to walk (configured ones and their subdirectories) that could not be
    // read, with the reason: their tables are not in the lists.
    struct UnreadableDirectory {
        std::string path;
        std::string reason;
    };
    std::vector<UnreadableDirectory> unreadableDirectories;
    // With checksumsLater: the files whose CRC is still to be computed, in the order met,
    // each once.
    std::vector<PendingChecksum> pendingChecksums;
    // The match caches written when the pass ended that could not be written: the texts
    // that say so (filled by whoever writes them).
    std::vector<std::string> unwrittenMatchCaches;
};

// The configured directories the pass walks, in order. Walking recursively, a directory
// inside another entry's directory (compared by whole path components) is reached
// through that one and left out; of entries naming the same directory the first is taken.
// Empty entries are no directories and left out.
std::vector<std::string> selectDirectories(const std::vector<std::string>& directories, bool noRecursion);

// A copy of entry with filepath and filedate set, appended to the family's found list.
TableNode* addFoundTable(TableLists& lists, const TableRecord& entry, const std::string& filePath,
                         const std::string& fileDate, Family family);

// Every entry of the family's found list whose rules search name (not "?", "-" or empty)
// occurs in the rules file's name gets the file as its rules file.
void assignRules(TableLists& lists, const std::string& rulesPath, Family family);

// A rules file met by the pass, with the number of entries the family's found list had
// at that moment: the ones it can reach.
struct RulesFileMet {
    std::string path;
    std::size_t reach;
};
// The same as assignRules for each file in order, each on the first `reach` entries of
// found only; every file name is looked at once, whatever the number of entries.
void assignRulesFiles(TableList& found, const std::vector<RulesFileMet>& files);

// One matching pass over the configured directories: the database lists and match caches
// identify the files, the found lists receive them.
class MatchPass {
public:
    // extractor null: nothing is extracted.
    MatchPass(TableLists& lists, MatchCaches& caches, const MatchSettings& settings, ProgressSink& progress,
              TableInfoExtractor* extractor = nullptr);
    ~MatchPass();
    MatchPass(const MatchPass&) = delete;
    MatchPass& operator=(const MatchPass&) = delete;

    // The whole pass. Unreadable table files are skipped and listed in the result; the
    // pass still finishes, applies favourites and ratings and closes the progress. Data
    // files left out because they could not be read are reported here, one warning each.
    MatchResult run();

    // Directory ends with "/": its table files, its rules files and, unless the walk is not
    // recursive, its subdirectories.
    void matchDirectory(const std::string& directory);
    // Throws FileError when the file's CRC is needed and the file cannot be read.
    IdentifyResult identifyFile(const std::string& directory, const std::string& fileName, Family family);
    TableNode* addFoundTable(const TableRecord& entry, const std::string& filePath,
                             const std::string& fileDate, Family family);
    // Remembers the rules file for the tables found so far; finishRules() (and the end of
    // run()) gives them their files, the later files winning as if given at once.
    void assignRules(const std::string& rulesPath, Family family);
    void finishRules();

    const MatchResult& result() const { return result_; }

private:
    struct FamilyData;
    struct FileTimes {
        std::string dateTime;  // the cache's form; empty when the file cannot be examined
        std::string date;
        long long seconds = 0;  // the modification time; 0 when unknown
    };

    void matchTree(const DirectoryTree& tree, std::size_t node);
    // aheadNumber: the file's number in timesAhead_, or npos to take its time here.
    void matchFile(const std::string& directory, const std::string& fileName, bool directoryAgain,
                   int directoryFd, const DirectoryListing* listing, std::size_t aheadNumber);
    IdentifyResult identify(const std::string& directory, const std::string& fileName,
                            const std::string& path, Family family, const FileTimes& times);
    FamilyData& data(Family family);
    // The line of the game of `identified` that the file's version is (tableversions.h).
    VersionChoice chooseVersion(FamilyData& d, TableNode* identified, const std::string& fileName,
                                const std::string& path, const FileTimes& times, Family family);
    // Says once what the load and the pass left out (lists.unreadableDataFiles).
    void reportUnreadableDataFiles();
    void openLog();
    void writeLog(const std::string& line);
    void closeLog();

    TableLists& lists_;
    MatchCaches& caches_;
    const MatchSettings settings_;
    ProgressSink& progress_;
    TableInfoExtractor& extractor_;
    std::unique_ptr<FamilyData> vp_;
    std::unique_ptr<FamilyData> fp_;
    // The trees' modification times taken ahead while run() visits tree number treeNumber_.
    ModificationTimesAhead* timesAhead_ = nullptr;
    std::size_t treeNumber_ = 0;
    int logFd_ = -1;
    std::unordered_set<std::string> walked_;        // directories entered in this pass
    std::unordered_set<std::string> pendingPaths_;  // the files in result_.pendingChecksums
    std::vector<RulesFileMet> rulesMet_[2];         // per family
    std::unique_ptr<TableReleases> releases_;       // read when a game's versions are first told apart
    MatchResult result_;
};

// Starts reading the table directories on a second thread, for the next pass to take
// (MatchCaches::walkAhead): the caller loads the databases meanwhile.
std::unique_ptr<WalkAhead> startWalkAhead(const MatchSettings& settings);

// matchTables: the whole pass, as the start-up sequence, the configuration dialog, the edit
// dialog and the administrator tools run it. Expects loadDatabases to have run just before
// (found lists empty). extractor: the automatic extraction of new files; null: none.
MatchResult matchTables(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                        ProgressSink& progress, TableInfoExtractor* extractor = nullptr);

// The administrator's log of the pass in the program directory.
inline constexpr const char* kMatchLogFile = "Tablecrate.log";

// The message text: the heading and one file per line (UTF-8, for a message box).
std::string unreadableFilesText(const std::vector<std::string>& files);
// Shows that message as one error box; nothing when files is empty.
void reportUnreadableFiles(const std::vector<std::string>& files);
// The message about files the take-overs could not write, one file per line.
std::string unwrittenFilesText(const std::vector<std::string>& files);
// The message about table directories that could not be read, one a line with its reason.
std::string unreadableDirectoriesText(const std::vector<MatchResult::UnreadableDirectory>& directories);
// What went wrong in a pass, unreadable table directories and files and unwritten files,
// in one error box; nothing when all went well.
void reportPassFailures(const MatchResult& result);

}  // namespace tc
