#include "core/replacetogether.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/programdirlock.h"
#include "core/text.h"

namespace tc {

namespace {

std::string directoryOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps the file's old content under its kept name: a second name of the same file, or a
// copy where the file system has no links.
void keepOld(const std::string& path) {
    const std::string kept = path + kReplacementOldSuffix;
    ::unlink(kept.c_str());
    if (::link(path.c_str(), kept.c_str()) == 0) return;
    copyFile(path, kept);
}

// One line of the note per file: "old" when the file was there before (and is kept),
// "new" when it was not; then a tab and the file's name in the directory.
struct NoteLine {
    bool existed;
    std::string name;
};

std::vector<NoteLine> readNote(const std::string& notePath) {
    std::vector<NoteLine> entries;
    std::string content;
    if (!readFileBytes(notePath, content, kMaxNameListFileBytes)) return entries;
    forEachLine(content, [&](std::string_view line) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) return;
        const std::string_view name = line.substr(tab + 1);
        // Names of this directory only: the note is never a way to reach another file.
        if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return;
        entries.push_back({line.substr(0, tab) == "old", std::string(name)});
    });
    return entries;
}

// Puts the files of the note back as they were, removes what the replacement left and
// the note last.
std::vector<std::string> rollBack(const std::string& directory, const std::vector<NoteLine>& entries) {
    std::vector<std::string> putBack;
    for (const NoteLine& entry : entries) {
        const std::string path = directory + entry.name;
        const std::string kept = path + kReplacementOldSuffix;
        if (entry.existed) {
            if (exists(kept) && ::rename(kept.c_str(), path.c_str()) == 0) putBack.push_back(path);
            // Not renamed yet, the file and its kept name are one file: rename() leaves both.
            ::unlink(kept.c_str());
        } else if (::unlink(path.c_str()) == 0) {
            putBack.push_back(path);
        }
        ::unlink((path + kReplacementNewSuffix).c_str());
    }
    syncDirectory(directory);
    ::unlink((directory + kReplacementNote).c_str());
    syncDirectory(directory);
    return putBack;
}

void removeLeftovers(const std::vector<FileContent>& files) {
    for (const FileContent& file : files) {
        ::unlink((file.path + kReplacementNewSuffix).c_str());
        ::unlink((file.path + kReplacementOldSuffix).c_str());
    }
}

}  // namespace

void replaceFilesTogether(const std::vector<FileContent>& files,
                          const std::function<void(std::size_t renamed)>& afterRename) {
    if (files.empty()) return;
    const std::string directory = directoryOfPath(files.front().path);
    ProgramDirLock lock(directory, files.front().path);
    undoUnfinishedReplacement(directory);

    std::vector<NoteLine> entries;
    std::string note;
    try {
        for (const FileContent& file : files)
            writeFileAtomic(file.path + kReplacementNewSuffix, file.content);
        for (const FileContent& file : files) {
            const bool existed = exists(file.path);
            if (existed) keepOld(file.path);
            entries.push_back({existed, fileNameOf(file.path)});
            note += std::string(existed ? "old" : "new") + "\t" + entries.back().name + "\r\n";
        }
        // From here on a kill is undone at the next start.
        writeFileAtomic(directory + kReplacementNote, note);
    } catch (...) {
        removeLeftovers(files);
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].path;
        if (::rename((path + kReplacementNewSuffix).c_str(), path.c_str()) != 0) {
            const int saved = errno;
            rollBack(directory, entries);
            errno = saved;
            throw fileCreateError(path);
        }
        if (afterRename) afterRename(i + 1);
    }
    // Every file has its new content: removing the note is the change's last step.
    syncDirectory(directory);
    if (::unlink((directory + kReplacementNote).c_str()) != 0) {
        const int saved = errno;
        rollBack(directory, entries);
        errno = saved;
        throw fileCreateError(directory + kReplacementNote);
    }
    syncDirectory(directory);
    removeLeftovers(files);
}

std::vector<std::string> undoUnfinishedReplacement(const std::string& directory) {
    const std::string dir = withTrailingSlash(directory);
    const std::string notePath = dir + kReplacementNote;
    if (!exists(notePath)) return {};
    try {
        ProgramDirLock lock(dir, notePath);
        // The writer that held the lock may have finished meanwhile.
        if (!exists(notePath)) return {};
        return rollBack(dir, readNote(notePath));
    } catch (const FileError&) {
        // No lock to be had: a writer at work, or a directory nobody may write in; the
        // note stays for the next start.
        return {};
    }
}

}  // namespace tc
