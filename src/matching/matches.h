// The match cache of one family: which database entry each table file was identified as,
// per directory and file name, with the file's date and time at that moment.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tc {

struct matchtype {
    std::string filename;
    std::string filedatetime;
    std::string name;
    std::string version;
    std::string searchname;
};

struct direlem {
    std::string dirname;  // exactly as the matching pass passes it, ends with "/"
    std::vector<matchtype> matches;  // in the order added
    // first match per file name, for lookups
    std::unordered_map<std::string, std::size_t> firstByFile;
};

class TMatches {
public:
    // Reads the family's file (0 "Tablecrate.matches", 1 "Tablecrate.FPmatches") from
    // programDir when it exists.
    TMatches(std::string programDir, int family);
    // Writes the file (atomically) when the cache has been loaded or changed.
    ~TMatches();
    TMatches(const TMatches&) = delete;
    TMatches& operator=(const TMatches&) = delete;

    std::string fileName() const;  // full path of the cache file
    void write() const;            // throws FileError
    void clearMatches();
    void ensureDirectory(const std::string& directory);
    // The first match of the file when its current modification time text equals the
    // remembered one; none otherwise.
    const matchtype* lookupMatch(const std::string& directory, const std::string& fileName) const;
    void recordMatch(const std::string& directory, const std::string& fileName, const std::string& searchname,
                     const std::string& datetime, const std::string& version, const std::string& name);
    void removeMatch(const std::string& directory, const std::string& fileName, const std::string& searchname);

    const std::vector<std::unique_ptr<direlem>>& directories() const { return dirs_; }

private:
    std::string programDir_;
    int family_;
    std::vector<std::unique_ptr<direlem>> dirs_;
    std::unordered_map<std::string, direlem*> byName_;
};

// The text form of a file's modification time kept in the cache: locale-independent,
// with seconds. Empty when the file has no readable time.
std::string fileDateTimeText(const std::string& path);
// The file's date alone, as shown in the collection.
std::string fileDateText(const std::string& path);

}  // namespace tc
