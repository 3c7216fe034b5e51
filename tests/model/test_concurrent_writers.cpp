// Several processes on one program directory at once: every rewrite stays whole and no
// read-change-write of a shared file loses another process's change.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/childprocess.h"
#include "support/sharedcollection.h"
#include "support/tempdir.h"
#include "core/atomicfile.h"
#include "core/programdirlock.h"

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

namespace tc {
namespace {

// A writer killed half-way leaves its temporary file; the next start removes it, while
// the temporary file of a writer still at work stays.
TEST(ConcurrentWriters, LeftoversOfAKilledWriterGoAtTheNextStart) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Rules");
    dir.write("Tablecrate.userdat", "kept\r\n");
    dir.write("Rules/own.new-notmine.txt", "a user's file");
    const std::pair<std::string, std::string> killedWriters[] = {{dir / "Tablecrate.userdat", "half"},
                                                                 {dir / "Rules/A1.txt", "rules"}};
    for (const auto& [target, content] : killedWriters) {
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            TemporaryFile temporary(target);
            temporary.write(content);
            ::kill(::getpid(), SIGKILL);
        }
        int raw = 0;
        ::waitpid(writer, &raw, 0);
        ASSERT_TRUE(WIFSIGNALED(raw));
    }
    // A writer at work in another process: it holds its file until told to go on.
    int toWriter[2];
    int fromWriter[2];
    ASSERT_EQ(::pipe(toWriter), 0);
    ASSERT_EQ(::pipe(fromWriter), 0);
    pid_t working = ::fork();
    ASSERT_GE(working, 0);
    if (working == 0) {
        TemporaryFile temporary(dir / "Tablecrate.favourites");
        temporary.write("302\r\nBusy\r\n");
        char c = 1;
        (void)!::write(fromWriter[1], &c, 1);
        (void)!::read(toWriter[0], &c, 1);
        try {
            temporary.commit();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(fromWriter[0], &c, 1), 1);

    std::vector<std::string> temporaries;
    for (const char* sub : {"", "Rules/"})
        for (const auto& entry : std::filesystem::directory_iterator(dir / sub))
            if (isTemporaryFileName(entry.path().filename().string())) temporaries.push_back(entry.path().string());
    ASSERT_EQ(temporaries.size(), 3u) << "two killed writers and one at work";

    removeLeftoversOfCrashedWriters(dir.path());

    int left = 0;
    for (const std::string& path : temporaries) left += std::filesystem::exists(path) ? 1 : 0;
    EXPECT_EQ(left, 1) << "only the working writer's file stays";
    EXPECT_EQ(dir.read("Tablecrate.userdat"), "kept\r\n");
    EXPECT_EQ(dir.read("Rules/own.new-notmine.txt"), "a user's file");
    EXPECT_FALSE(std::filesystem::exists(dir / "Rules/A1.txt"));

    (void)!::write(toWriter[1], &c, 1);
    int raw = 0;
    ::waitpid(working, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the working writer finishes its file";
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\nBusy\r\n");
    for (int fd : {toWriter[0], toWriter[1], fromWriter[0], fromWriter[1]}) ::close(fd);
}

class CliLockWait : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("TABLECRATE_CLI");
        ASSERT_TRUE(path && std::filesystem::exists(path)) << "TABLECRATE_CLI does not name the built tablecrate-cli";
        cli = path;
        collection.reset();
    }
    std::string cli;
    SharedCollection collection{10, 3};
    TempDir io;
};

// While another process holds the lock the scan waits as long as --lock-wait allows,
// then fails with a clear message and exit status 1.
TEST_F(CliLockWait, ScanFailsClearlyWhenTheLockStaysTaken) {
    ProgramDirLock held(collection.programDir());
    ChildProcess scan({cli, "--program-dir", collection.programDir(), "--lock-wait", "0", "scan"}, io / "out",
                      io / "err");
    EXPECT_EQ(scan.wait(), 1);
    EXPECT_NE(io.read("err").find("is in use by another Tablecrate program"), std::string::npos) << io.read("err");
    EXPECT_EQ(collection.userLines().size(), 10u) << "nothing written";
}

// Released while the scan waits, the lock is the scan's: it ends with every line.
TEST_F(CliLockWait, ScanGoesOnWhenTheLockIsReleased) {
    std::optional<ProgramDirLock> held(std::in_place, collection.programDir());
    ChildProcess scan({cli, "--program-dir", collection.programDir(), "--lock-wait", "600", "scan"}, io / "out",
                      io / "err");
    // The scan says on standard error that it waits.
    while (io.read("err").find("waiting up to 600 s") == std::string::npos) {
        ASSERT_TRUE(scan.running()) << io.read("err");
        ::usleep(10000);
    }
    held.reset();
    EXPECT_EQ(scan.wait(), 0) << io.read("err");
    EXPECT_EQ(collection.userDatabaseFault(), "");
}

}  // namespace
}  // namespace tc
