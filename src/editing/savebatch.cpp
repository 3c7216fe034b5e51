/*
 * Collects user lines and media file contents in memory and answers rules lookups as if they were
 * on disk already. The caller names the table file at hand with atTableFile, then looks up and
 * puts. write() ends the pass: media files still kept go first, then each family's user file under
 * the lock, and everything put is forgotten. The rules indexes and the map of put files are kept
 * in step, so a file may be put before or after its directory is first asked for.
 */
#include "editing/savebatch.h"

#include <filesystem>
#include <system_error>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/programdirlock.h"
#include "core/text.h"
#include "editing/edit.h"
#include "editing/rulesfileindex.h"
#include "matching/walk.h"

namespace tc {

SaveBatch::SaveBatch(std::string programDir, std::size_t keptBytes)
    : programDir_(std::move(programDir)), keptLimit_(keptBytes) {}

// Defined here because the header only declares RulesFileIndex, which the unique_ptr must be able
// to destroy. It writes nothing: contents still kept are lost without a call of write().
SaveBatch::~SaveBatch() = default;

void SaveBatch::atTableFile(const std::string& path, std::string crcText,
                            const DirectoryListing* directoryListing) {
    currentPath_ = path;
    currentCrc_ = std::move(crcText);
    currentDirectory_ = directoryOf(path);
    // Only the pointer is kept, so the listing must stay alive for as long as lookups may use it.
    currentListing_ = directoryListing;
}

std::string SaveBatch::userLineKey(const TableRecord& entry) const {
    bool crcSearchname = !entry.searchname.empty() && entry.searchname[0] == '$';
    // The CRC at hand counts only for the table file it was computed from; a search name beginning
    // with "$" goes to the general function as well.
    if (!crcSearchname && !currentCrc_.empty() && entry.filepath == currentPath_) return currentCrc_;
    return tc::userLineKey(entry);
}

RulesFileIndex& SaveBatch::indexOf(const std::string& directory) {
    auto found = rulesIndexes_.find(directory);
    if (found != rulesIndexes_.end()) return *found->second;
    std::vector<std::string> rulesFiles[3];
    if (currentListing_ && directory == currentDirectory_) {
        for (int pattern = 0; pattern < 3; ++pattern)
            rulesFiles[pattern] = currentListing_->rulesFiles[pattern];
    } else {
        DirectoryListing listing = listDirectory(directory, false);
        for (int pattern = 0; pattern < 3; ++pattern)
            rulesFiles[pattern] = std::move(listing.rulesFiles[pattern]);
    }
    auto index = std::make_unique<RulesFileIndex>(directory, rulesFiles);
    // Files put before the directory was first looked at.
    for (auto file = files_.lower_bound(directory);
         file != files_.end() && file->first.starts_with(directory); ++file)
        if (directoryOf(file->first) == directory) index->add(fileNameOf(file->first));
    return *rulesIndexes_.emplace(directory, std::move(index)).first->second;
}

bool SaveBatch::findRulesFile(TableRecord& entry, const std::string& directory) {
    std::string path = indexOf(withTrailingSlash(directory)).firstContaining(entry.rulesname);
    if (path.empty()) return false;
    entry.rulesfile = path;
    return true;
}

void SaveBatch::putUserLine(Family family, const std::string& key, const std::string& line) {
    KeyedLines& lines = userLines_[static_cast<int>(family)];
    // The first put of a key decides the line's place; later ones replace the text there.
    auto [found, added] = lines.byKey.try_emplace(key, lines.lines.size());
    if (added)
        lines.lines.emplace_back(key, line);
    else
        lines.lines[found->second].second = line;
}

void SaveBatch::putFile(const std::string& path, std::string content) {
    keptBytes_ += content.size();
    auto [file, added] = files_.try_emplace(path);
    // Contents already written were dropped and no longer count. Putting 100 bytes and then 40 for
    // the same path leaves 100 + 40 - 100 = 40.
    if (!file->second.written) keptBytes_ -= file->second.content.size();
    file->second = KeptFile{std::move(content), false};
    if (added) {
        auto index = rulesIndexes_.find(directoryOf(path));
        if (index != rulesIndexes_.end()) index->second->add(fileNameOf(path));
    }
    if (keptBytes_ > keptLimit_) writeKeptFiles();
}

void SaveBatch::writeKeptFiles() {
    for (auto& [path, file] : files_) {
        if (file.written) continue;
        try {
            std::error_code ignored;  // a directory that cannot be made shows in the write
            std::filesystem::create_directories(directoryOf(path), ignored);
            writeFileAtomic(path, file.content);
            ++writtenFiles_;
        } catch (const FileError&) {
            failed_.push_back(path);
        }
        // Set after a failure too, so the same content is not tried again at the next early write.
        // The emptied entry stays in the map for indexes made later.
        file.written = true;
        file.content = std::string();
    }
    keptBytes_ = 0;
}

bool SaveBatch::empty() const {
    return files_.empty() && userLines_[0].lines.empty() && userLines_[1].lines.empty();
}

std::vector<std::string> SaveBatch::write() {
    writeKeptFiles();
    std::vector<std::string> failed = std::move(failed_);
    failed_.clear();
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        KeyedLines& lines = userLines_[static_cast<int>(family)];
        if (lines.lines.empty()) continue;
        std::string path = userFilePath(programDir_, family);
        try {
            // Read, changed and written under the program directory's lock: the lines
            // another process wrote meanwhile stay.
            ProgramDirLock lock(programDir_, path);
            std::string content;
            // An existing file that cannot be read must not pass as empty: the write below would
            // leave only the new lines in it.
            if (fileExists(path) && !readFileBytes(path, content)) throw fileOpenError(path);
            writeFileAtomic(path, userFileWithLines(content, lines.lines));
            ++writtenFiles_;
        } catch (const ProgramDirBusy& busy) {
            // The other files stay written; the message says which one was not.
            failed.push_back(path);
            if (lockBusy_.empty()) lockBusy_ = busy.what();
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
