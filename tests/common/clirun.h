// Runs tablecrate-cli (its path in the environment variable TABLECRATE_CLI) as a process
// and collects its exit status and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/tempdir.h"

// POSIX leaves this declaration to the program; it hands the test's own environment on to the
// child.
extern char** environ;

namespace tc::test {

struct CliResult {
    // Stays -1 when the program could not be started; an end by a signal gives -1 too.
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string cliProgram() {
    const char* path = std::getenv("TABLECRATE_CLI");
    // A std::string must not be built from null, so an unset variable becomes an empty path.
    return path ? path : "";
}

inline CliResult runCliProgram(const std::vector<std::string>& arguments) {
    TempDir io;
    const std::string program = cliProgram();
    const std::string outFile = io / "out", errFile = io / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes: a child with much output cannot block on a full pipe while
    // the parent waits for its end.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in all, which must not change or go away before the spawn.
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    CliResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        // Waiting first ensures that both files are complete when they are read below.
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = io.read("out");
    result.err = io.read("err");
    return result;
}

}  // namespace tc::test
