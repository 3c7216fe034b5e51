// Other processes on one program directory for the tests of its locks: one that holds a
// lock until told to let go, and work run in a process of its own, as another user when
// asked.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/programdirlock.h"

namespace tc::test {

// The user the tests run as "another user": nobody.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// True when this process may become another user (the tests run as root in CI).
inline bool canBecomeAnotherUser() { return ::geteuid() == 0; }

// Becomes kOtherUser for good (this process only). False when it may not.
inline bool becomeAnotherUser() {
    if (!canBecomeAnotherUser()) return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
}

inline int exitStatusOf(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) != pid)
        if (errno != EINTR) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs work in a forked process (as kOtherUser when asOtherUser) and returns its result,
// the process's exit status; 99 when the process could not become the other user.
inline int inOtherProcess(const std::function<int()>& work, bool asOtherUser = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asOtherUser && !becomeAnotherUser()) ::_exit(99);
        int result = 98;
        try {
            result = work();
        } catch (...) {
        }
        ::_exit(result);
    }
    return pid < 0 ? -1 : exitStatusOf(pid);
}

// Another process that holds a lock of the program directory (the writers' lock, or the
// window's) until it is told to let go, as another user when asked.
class LockHolder {
public:
    enum class Which { Writers, Window };

    explicit LockHolder(const std::string& programDir, Which which = Which::Writers,
                        bool asOtherUser = false) {
        if (::pipe(toHolder_) != 0 || ::pipe(fromHolder_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fromHolder_[0]);
            ::close(toHolder_[1]);
            if (asOtherUser && !becomeAnotherUser()) ::_exit(99);
            char c = 1;
            try {
                if (which == Which::Writers) {
                    ProgramDirLock held(programDir);
                    (void)!::write(fromHolder_[1], &c, 1);
                    (void)!::read(toHolder_[0], &c, 1);
                } else {
                    ProgramDirInstanceLock held(programDir);
                    if (held.heldElsewhere()) ::_exit(1);
                    (void)!::write(fromHolder_[1], &c, 1);
                    (void)!::read(toHolder_[0], &c, 1);
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);  // the lock goes with the process
        }
        ::close(fromHolder_[1]);
        ::close(toHolder_[0]);
        fromHolder_[1] = toHolder_[0] = -1;
        char c = 0;
        holding_ = pid_ > 0 && ::read(fromHolder_[0], &c, 1) == 1;
    }

    // Whether it got the lock (else it has ended).
    bool holding() const { return holding_; }
    ~LockHolder() {
        release();
        for (int fd : {toHolder_[0], toHolder_[1], fromHolder_[0], fromHolder_[1]})
            if (fd >= 0) ::close(fd);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Returns when the lock is free.
    void release() {
        if (released_ || pid_ <= 0) return;
        released_ = true;
        char c = 1;
        (void)!::write(toHolder_[1], &c, 1);
        exitStatusOf(pid_);
    }

private:
    int toHolder_[2] = {-1, -1};
    int fromHolder_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
    bool released_ = false;
};

}  // namespace tc::test
