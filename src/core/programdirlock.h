// The advisory locks of a program directory: one on its file "Tablecrate.lock" that every
// read-change-write of a shared file (user databases, favourites, ratings) holds, so that
// two processes never lose each other's changes, and one on the directory itself that the
// window holds while it runs, so that one program directory has one window. Both need only
// read access: a lock file another user left behind locks all the same.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/errors.h"

namespace tc {

// The lock stayed with another process longer than the wait allows; the text names the
// file that was not written.
class ProgramDirBusy : public FileError {
public:
    using FileError::FileError;
};

// No lock can be had at all (the lock file is a directory, or cannot be opened): shared
// files are not written rather than written unlocked. The text names the file that was
// not written and the lock file.
class ProgramDirUnlockable : public FileError {
public:
    using FileError::FileError;
};

// Held for a scope around reading, changing and writing a shared file of the program
// directory. The locks of one process on one directory nest (a held lock is taken again
// at once); other processes, and other threads of this one, wait.
class ProgramDirLock {
public:
    // Waits up to waitLimit() for the lock. fileToWrite: the file the holder means to
    // write, named by the failures (empty: the lock file is named). Throws ProgramDirBusy
    // when the wait ends without the lock, ProgramDirUnlockable when no lock can be had,
    // and FileError (for fileToWrite, with the directory's reason) when the directory
    // takes no new file at all: nothing could be written there.
    explicit ProgramDirLock(const std::string& programDir, const std::string& fileToWrite = {});
    ~ProgramDirLock();
    ProgramDirLock(const ProgramDirLock&) = delete;
    ProgramDirLock& operator=(const ProgramDirLock&) = delete;

    // How long a writer waits for another process's lock (default 10 s).
    static void setWaitLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds waitLimit();
    // Called when a writer finds the lock held by another process and starts to wait;
    // the argument is the program directory.
    static void setWaitNotice(std::function<void(const std::string&)> notice);
    // Called once per program directory (and process) when no lock can be had; the
    // argument says why, naming the lock file. Setting it again says it again.
    static void setUnlockableNotice(std::function<void(const std::string&)> notice);

private:
    std::string key_;
};

// Held by a running window for its lifetime; a second window on the same directory finds
// it taken. Released when the object goes or the process ends, also by a crash.
class ProgramDirInstanceLock {
public:
    explicit ProgramDirInstanceLock(const std::string& programDir);
    ~ProgramDirInstanceLock();
    ProgramDirInstanceLock(const ProgramDirInstanceLock&) = delete;
    ProgramDirInstanceLock& operator=(const ProgramDirInstanceLock&) = delete;

    // True when another process holds it: a window runs on this directory.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

// The lock file's name in the program directory.
inline constexpr const char* kProgramDirLockFile = "Tablecrate.lock";

// Removes what writers killed half-way left behind (their temporary files) in the
// program directory and its subdirectories one level down, after undoing a replacement of
// files that belong together (replacetogether.h); called at each start.
void removeLeftoversOfCrashedWriters(const std::string& programDir);

}  // namespace tc
