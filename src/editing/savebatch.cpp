#include "editing/savebatch.h"

#include <filesystem>
#include <system_error>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/text.h"
#include "editing/edit.h"
#include "editing/rulesfileindex.h"
#include "matching/walk.h"

namespace tc {

SaveBatch::SaveBatch(std::string programDir) : programDir_(std::move(programDir)) {}

SaveBatch::~SaveBatch() = default;

void SaveBatch::atTableFile(const std::string& path, std::string crcText, const DirectoryListing* directoryListing) {
    currentPath_ = path;
    currentCrc_ = std::move(crcText);
    currentDirectory_ = directoryOf(path);
    currentListing_ = directoryListing;
}

std::string SaveBatch::userLineKey(const tabletyp& entry) const {
    bool crcSearchname = !entry.searchname.empty() && entry.searchname[0] == '$';
    if (!crcSearchname && !currentCrc_.empty() && entry.filepath == currentPath_) return currentCrc_;
    return tc::userLineKey(entry);
}

RulesFileIndex& SaveBatch::indexOf(const std::string& directory) {
    auto found = rulesIndexes_.find(directory);
    if (found != rulesIndexes_.end()) return *found->second;
    std::vector<std::string> rulesFiles[3];
    if (currentListing_ && directory == currentDirectory_) {
        for (int pattern = 0; pattern < 3; ++pattern) rulesFiles[pattern] = currentListing_->rulesFiles[pattern];
    } else {
        DirectoryListing listing = listDirectory(directory, false);
        for (int pattern = 0; pattern < 3; ++pattern) rulesFiles[pattern] = std::move(listing.rulesFiles[pattern]);
    }
    auto index = std::make_unique<RulesFileIndex>(directory, rulesFiles);
    // Files put before the directory was first looked at.
    for (auto file = files_.lower_bound(directory); file != files_.end() && file->first.starts_with(directory); ++file)
        if (directoryOf(file->first) == directory) index->add(fileNameOf(file->first));
    return *rulesIndexes_.emplace(directory, std::move(index)).first->second;
}

bool SaveBatch::findRulesFile(tabletyp& entry, const std::string& directory) {
    std::string path = indexOf(withTrailingSlash(directory)).firstContaining(entry.rulesname);
    if (path.empty()) return false;
    entry.rulesfile = path;
    return true;
}

void SaveBatch::putUserLine(bool isfp, const std::string& key, const std::string& line) {
    KeyedLines& family = userLines_[isfp ? 1 : 0];
    auto [found, added] = family.byKey.try_emplace(key, family.lines.size());
    if (added)
        family.lines.emplace_back(key, line);
    else
        family.lines[found->second].second = line;
}

void SaveBatch::putFile(const std::string& path, std::string content) {
    bool added = files_.insert_or_assign(path, std::move(content)).second;
    if (!added) return;
    auto index = rulesIndexes_.find(directoryOf(path));
    if (index != rulesIndexes_.end()) index->second->add(fileNameOf(path));
}

bool SaveBatch::empty() const {
    return files_.empty() && userLines_[0].lines.empty() && userLines_[1].lines.empty();
}

std::vector<std::string> SaveBatch::write() {
    std::vector<std::string> failed;
    for (const auto& [path, content] : files_) {
        try {
            std::error_code ignored;  // a directory that cannot be made shows in the write
            std::filesystem::create_directories(directoryOf(path), ignored);
            writeFileAtomic(path, content);
        } catch (const FileError&) {
            failed.push_back(path);
        }
    }
    for (bool isfp : {false, true}) {
        KeyedLines& family = userLines_[isfp ? 1 : 0];
        if (family.lines.empty()) continue;
        std::string path = userFilePath(programDir_, isfp);
        try {
            std::string content;
            if (fileExists(path) && !readFileBytes(path, content)) throw fileOpenError(path);
            writeFileAtomic(path, userFileWithLines(content, family.lines));
        } catch (const FileError&) {
            failed.push_back(path);
        }
    }
    files_.clear();
    userLines_[0] = {};
    userLines_[1] = {};
    rulesIndexes_.clear();
    return failed;
}

}  // namespace tc
