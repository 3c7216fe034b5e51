// Several processes on one program directory at once: every rewrite stays whole and no
// read-change-write of a shared file loses another process's change.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/childprocess.h"
#include "common/sharedcollection.h"
#include "common/tempdir.h"
#include "core/atomicfile.h"

namespace tc {
namespace {

using test::ChildProcess;
using test::SharedCollection;
using test::TempDir;

// How often the scenario runs: TABLECRATE_CONCURRENT_RUNS, default 2 (the stress script
// under bench/ runs it 20 times).
int concurrentRuns() {
    const char* runs = std::getenv("TABLECRATE_CONCURRENT_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 2;
}

TEST(ConcurrentWriters, TwoScansAtOnceKeepEveryUserLine) {
    const char* cli = std::getenv("TABLECRATE_CLI");
    ASSERT_TRUE(cli && std::filesystem::exists(cli)) << "TABLECRATE_CLI does not name the built tablecrate-cli";
    SharedCollection collection(20000, 300);
    TempDir io;
    for (int run = 1; run <= concurrentRuns(); ++run) {
        collection.reset();
        ChildProcess first({cli, "--program-dir", collection.programDir(), "scan"}, io / "out1", io / "err1");
        ChildProcess second({cli, "--program-dir", collection.programDir(), "scan"}, io / "out2", io / "err2");
        ASSERT_TRUE(first.started() && second.started());
        const int firstStatus = first.wait();
        const int secondStatus = second.wait();
        EXPECT_EQ(firstStatus, 0) << "run " << run << ": " << io.read("err1");
        EXPECT_EQ(secondStatus, 0) << "run " << run << ": " << io.read("err2");
        EXPECT_EQ(collection.userDatabaseFault(), "") << "run " << run;
        EXPECT_EQ(collection.temporaryFiles(), std::vector<std::string>()) << "run " << run;
        if (HasFailure()) break;
    }
}

// Two processes rewriting one file in a loop: whoever reads it finds one whole content.
TEST(ConcurrentWriters, SimultaneousRewritesOfOneFileStayWhole) {
    TempDir dir;
    const std::string path = dir / "shared.txt";
    const std::string contents[2] = {std::string(1 << 20, 'a'), std::string(1 << 19, 'b')};
    writeFileAtomic(path, contents[0]);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int status = 0;
            for (int i = 0; i < 150; ++i) try {
                    writeFileAtomic(path, contents[w]);
                } catch (...) {
                    status = 1;
                }
            ::_exit(status);
        }
    }
    int torn = 0;
    int running = 2;
    int failed = 0;
    while (running > 0) {
        const std::string now = TempDir::readFile(path);
        if (now != contents[0] && now != contents[1]) ++torn;
        int raw = 0;
        for (pid_t& writer : writers)
            if (writer > 0 && ::waitpid(writer, &raw, WNOHANG) == writer) {
                writer = 0;
                --running;
                if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) ++failed;
            }
    }
    EXPECT_EQ(torn, 0) << "reads that found neither content";
    EXPECT_EQ(failed, 0) << "writers that could not write";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace tc
