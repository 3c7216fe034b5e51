// The advisory locks of a program directory, in its file "Tablecrate.lock": one that every
// read-change-write of a shared file (user databases, favourites, ratings) holds, so that
// two processes never lose each other's changes, and one that the window holds while it
// runs, so that one program directory has one window.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/errors.h"

namespace tc {

// The lock stayed with another process longer than the wait allows; nothing was changed.
class ProgramDirBusy : public FileError {
public:
    using FileError::FileError;
};

// Held for a scope around reading, changing and writing a shared file of the program
// directory. The locks of one process on one directory nest (a held lock is taken again
// at once); other processes, and other threads of this one, wait.
class ProgramDirLock {
public:
    // Waits up to waitLimit() for the lock. Throws ProgramDirBusy when the wait ends
    // without it, FileError when the lock file cannot be opened. In a directory where
    // the lock file cannot be created (no write permission, read-only) nothing is locked:
    // no rewrite can succeed there.
    explicit ProgramDirLock(const std::string& programDir);
    ~ProgramDirLock();
    ProgramDirLock(const ProgramDirLock&) = delete;
    ProgramDirLock& operator=(const ProgramDirLock&) = delete;

    // How long a writer waits for another process's lock (default 10 s).
    static void setWaitLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds waitLimit();
    // Called when a writer finds the lock held by another process and starts to wait;
    // the argument is the program directory.
    static void setWaitNotice(std::function<void(const std::string&)> notice);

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

    // True when another process holds it: a window runs on this directory. False also
    // when the lock file cannot be opened (a read-only directory), where nothing is written.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

// The lock file's name in the program directory.
inline constexpr const char* kProgramDirLockFile = "Tablecrate.lock";

// Removes what writers killed half-way left behind (their temporary files) in the
// program directory and its subdirectories one level down; called at each start.
void removeLeftoversOfCrashedWriters(const std::string& programDir);

}  // namespace tc
