// Programs started by a test as separate processes: an argument vector (no shell), standard
// output and error into files, and the exit status when it ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace tc::test {

class ChildProcess {
public:
    // Starts arguments[0] with the arguments; outFile and errFile receive its output.
    ChildProcess(std::vector<std::string> arguments, const std::string& outFile, const std::string& errFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // True until it ends (its status then waits for wait()).
    bool running() {
        if (pid_ <= 0 || ended_) return false;
        ended_ = ::waitpid(pid_, &raw_, WNOHANG) == pid_;
        return !ended_;
    }

    // The exit status; -1 when it was not started or ended by a signal.
    int wait() {
        if (pid_ <= 0) return -1;
        if (ended_) {
            pid_ = -1;
            return WIFEXITED(raw_) ? WEXITSTATUS(raw_) : -1;
        }
        int raw = 0;
        while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int raw_ = 0;
};

}  // namespace tc::test
