// Files of one directory that are only right together (the two databases of an import)
// replaced as one change: whatever ends the writer, a kill between two renames included,
// either every file has its new content or, from the next start on, every file its old.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

struct FileContent {
    std::string path;
    std::string_view content;
};

// Replaces the files (all in one directory) together, under that directory's lock (see
// programdirlock.h): each new content is written beside its file first, the old files are
// kept, a note of the replacement is written, then the files are renamed into place one
// after the other and the note removed. A rename that fails puts the files renamed before
// it back and throws FileError naming its file; a kill leaves the note, and the next start
// (undoUnfinishedReplacement) puts them back. afterRename, when given, is called after
// each rename with the number of files renamed so far (a test ends the process there).
void replaceFilesTogether(const std::vector<FileContent>& files,
                          const std::function<void(std::size_t renamed)>& afterRename = {});

// Puts back the old files of a replacement in directory that did not finish and removes
// what it left. Called at each start, before any file is read; waits for the directory's
// lock when a note is there (a writer at work finishes first). Returns the files put back.
std::vector<std::string> undoUnfinishedReplacement(const std::string& directory);

// The note of a replacement at work, in the directory of its files; a file's new content
// waits beside it under its name + kReplacementNewSuffix, its old under + kReplacementOldSuffix.
inline constexpr const char* kReplacementNote = "Tablecrate.replacing";
inline constexpr const char* kReplacementNewSuffix = ".replacing";
inline constexpr const char* kReplacementOldSuffix = ".replaced";

}  // namespace tc
