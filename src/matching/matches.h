// The match cache of one family: which database entry each table file was identified as,
// per directory and file name, with the file's date and time at that moment.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tablefile.h"
#include "core/version.h"

namespace tc {

struct CachedMatch {
    std::string filename;
    std::string filedatetime;
    std::string name;
    std::string version;
    std::string searchname;
    // The file held no table information to take over when it had this date: the pass
    // does not open it again until its date changes. Kept as a sixth field of the match
    // line, which readers of five fields pass over.
    bool nothingToTakeOver = false;
    // The file was identified without its CRC, which the database could use: the CRC is
    // still to be computed (in the background). Kept as a seventh field; a line without it
    // (as every earlier cache wrote them) is complete.
    bool checksumPending = false;
};

struct CachedDirectory {
    std::string dirname;               // exactly as the matching pass passes it, ends with "/"
    std::vector<CachedMatch> matches;  // in the order added
    // Per file name the first and the last of its matches; nextSameFile and
    // previousSameFile chain the matches of one file name in order (npos ends the chain).
    struct FileChain {
        std::size_t first;
        std::size_t last;
    };
    std::unordered_map<std::string, FileChain> byFile;
    std::vector<std::size_t> nextSameFile;
    std::vector<std::size_t> previousSameFile;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    void append(CachedMatch match);
    // Room for count matches.
    void reserve(std::size_t count);
    // Removes matches[index]; the index follows the matches after it, touching only those.
    void erase(std::size_t index);
    void reindex();
    const CachedMatch* firstMatch(const std::string& fileName) const;
    // The same, trying first the match after the one it gave last: a pass asks for the
    // files in the order they were added.
    const CachedMatch* firstMatchInTurn(const std::string& fileName) const;

private:
    mutable std::size_t nextInTurn_ = 0;
};

class TMatches {
public:
    // Reads the family's file (0 "Tablecrate.matches", 1 "Tablecrate.FPmatches") from
    // programDir when it exists. A file that exists but cannot be read is dropped with one
    // warning (it is only a cache): the cache starts empty.
    TMatches(std::string programDir, Family family);
    // The same for a thread that must not speak to the user: null when the file exists but
    // cannot be read (nothing said, nothing removed; the constructor then does both).
    static std::unique_ptr<TMatches> readUnlessUnreadable(std::string programDir, Family family);
    // Writes nothing: whoever ends the cache writes it first (write(), when
    // keptInFile()).
    ~TMatches();
    TMatches(const TMatches&) = delete;
    TMatches& operator=(const TMatches&) = delete;

    static const char* fileNameFor(Family family);
    std::string fileName() const;  // full path of the cache file
    Family family() const { return family_; }
    // Writes the file now (a file read and not changed since that already holds the same
    // bytes is left as it is). A failed write is not tried again until the next change.
    void write();  // throws FileError
    // Something changed since the file was last read or written.
    bool hasUnwrittenChanges() const { return changed_; }
    // The cache was read from its file or written to it, or changed since: its end writes it.
    bool keptInFile() const { return loaded_ || changed_; }
    // The file's content as write() puts it there.
    std::string content() const;
    void clearMatches();
    void ensureDirectory(const std::string& directory);
    // The first match of the file when its current modification time text equals the
    // remembered one; none otherwise.
    const CachedMatch* lookupMatch(const std::string& directory, const std::string& fileName) const;
    // The same with the file's modification time text already taken (fileDateTimeText).
    const CachedMatch* lookupMatch(const std::string& directory, const std::string& fileName,
                                   const std::string& currentDateTime) const;
    // Recording a match the file already has updates its date and its pending mark.
    void recordMatch(const std::string& directory, const std::string& fileName, const std::string& searchname,
                     const std::string& datetime, const std::string& version, const std::string& name,
                     bool checksumPending = false);
    // The file's matches replaced by this one, complete (no CRC pending): its first match is
    // overwritten where it has one.
    void replaceMatches(const std::string& directory, const std::string& fileName,
                        const std::string& searchname, const std::string& datetime,
                        const std::string& version, const std::string& name);
    void removeMatch(const std::string& directory, const std::string& fileName,
                     const std::string& searchname);
    // Marks the match lookupMatch gives for this date: the file holds nothing to take over.
    // Recording the match again (a new date) clears the mark.
    void markNothingToTakeOver(const std::string& directory, const std::string& fileName,
                               const std::string& currentDateTime);

    const std::vector<std::unique_ptr<CachedDirectory>>& directories() const { return dirs_; }
    std::size_t matchCount() const;

private:
    // The file holds exactly what content() gives (compared part by part).
    bool fileHoldsContent() const;
    struct Unread {};
    TMatches(std::string programDir, Family family, Unread);
    // False when the file exists and cannot be read; quiet: then nothing else is done.
    bool read(bool quiet = false);
    CachedDirectory* findDirectory(const std::string& directory) const;

    std::string programDir_;
    Family family_;
    bool loaded_ = false;   // the file was read or written, and nothing has failed since
    bool changed_ = false;  // something changed since the file was last read or written
    std::vector<std::unique_ptr<CachedDirectory>> dirs_;
    std::unordered_map<std::string, CachedDirectory*> byName_;
    mutable CachedDirectory* lastFound_ = nullptr;  // the directory findDirectory gave last
};

// The cache file format's lines: the first line and the end of a directory block.
inline constexpr std::string_view kMatchesVersionLine = kFileFormatVersion;
inline constexpr std::string_view kMatchesEndLine = "\\\\\\";
// The sixth field of a match line whose file held nothing to take over.
inline constexpr std::string_view kNothingToTakeOverField = "-";
// The seventh field of a match line whose file's CRC is still to be computed.
inline constexpr std::string_view kChecksumPendingField = "?";

// The text form of a file's modification time kept in the cache: "YYYY-MM-DD HH:MM:SS" in
// local time, the same in every locale. Empty when the file has no readable time.
std::string fileDateTimeText(const std::string& path);
// The file's date alone, "YYYY-MM-DD", as shown in the collection.
std::string fileDateText(const std::string& path);
// The same from a modification time already taken (seconds since the epoch).
std::string dateTimeText(long long seconds);
std::string dateText(long long seconds);
// Both at once.
void fileTimeTexts(long long seconds, std::string& dateTime, std::string& date);

}  // namespace tc
