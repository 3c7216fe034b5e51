// The saves of one matching pass: the user lines and the rules and screenshot files that
// its take-overs produce, kept until the end of the pass and then written once per file,
// each atomically. Until then rules file lookups see the files as if already written, and
// each directory is listed at most once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/tabledb.h"

namespace tc {

class RulesFileIndex;
struct DirectoryListing;

class SaveBatch {
public:
    // keptBytes: how much file content is kept before files are written early.
    explicit SaveBatch(std::string programDir, std::size_t keptBytes = kKeptBytes);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // The table file the pass is at: its CRC text when the pass computed it (else empty),
    // and its directory as the pass listed it (null: listed when a lookup needs it).
    void atTableFile(const std::string& path, std::string crcText, const DirectoryListing* directoryListing);

    // userLineKey, taking the CRC the pass computed instead of reading the file again.
    std::string userLineKey(const TableRecord& entry) const;
    // findRulesFile, on one listing of the directory per pass and the files put so far.
    bool findRulesFile(TableRecord& entry, const std::string& directory);

    // The family's user line with this key becomes line (writeUserLine's rules).
    void putUserLine(Family family, const std::string& key, const std::string& line);
    // A media file (rules text, screenshot) to write; the last content put wins. Files are
    // written early once the contents kept pass the limit (screenshots of thousands of new
    // tables), each still once unless it is put again afterwards.
    void putFile(const std::string& path, std::string content);
    static constexpr std::size_t kKeptBytes = 64u << 20;

    bool empty() const;
    // Writes every file put, creating missing directories, and clears the batch. Returns
    // the files that could not be written; each keeps its old content. A user file whose
    // lock another process kept too long is among them, the lock's message in lockBusy().
    std::vector<std::string> write();
    // The files written so far (also the ones written early).
    std::size_t writtenFiles() const { return writtenFiles_; }
    const std::string& lockBusy() const { return lockBusy_; }

private:
    RulesFileIndex& indexOf(const std::string& directory);
    void writeKeptFiles();

    std::string programDir_;
    std::string currentPath_;
    std::string currentCrc_;
    std::string currentDirectory_;
    const DirectoryListing* currentListing_ = nullptr;

    struct KeyedLines {
        std::vector<std::pair<std::string, std::string>> lines;
        std::unordered_map<std::string, std::size_t> byKey;
    } userLines_[2];  // indexed by Family
    struct KeptFile {
        std::string content;
        bool written = false;
    };
    std::map<std::string, KeptFile> files_;  // by path: every file put in the pass
    std::size_t keptLimit_;
    std::size_t keptBytes_ = 0;
    std::vector<std::string> failed_;
    std::size_t writtenFiles_ = 0;
    std::string lockBusy_;
    std::unordered_map<std::string, std::unique_ptr<RulesFileIndex>> rulesIndexes_;  // by directory
};

}  // namespace tc
