// Several processes on one program directory at once: every rewrite stays whole and no
// read-change-write of a shared file loses another process's change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/atomicfile.h"
#include "core/programdirlock.h"
#include "model/cli_in_process.h"
#include "support/otherprocess.h"
#include "support/sharedcollection.h"
#include "support/tempdir.h"

namespace tc {
namespace {

using test::LockHolder;
using test::SharedCollection;
using test::TempDir;

// How often the scenario runs: TABLECRATE_CONCURRENT_RUNS, default 2 (the stress script
// under bench/ runs it 20 times).
int concurrentRuns() {
    const char* runs = std::getenv("TABLECRATE_CONCURRENT_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 2;
}

// A process of its own that runs the command line and ends with its exit status; what it
// wrote to the error stream goes into errFile.
pid_t startCommandLine(const std::vector<std::string>& arguments, const std::string& errFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ostringstream out, err;
        const int status = cli::runCommandLine(arguments, out, err, "");
        std::ofstream(errFile, std::ios::binary) << err.str();
        ::_exit(status);
    }
    return pid;
}

int exitStatusOf(pid_t pid) {
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ConcurrentWriters, TwoScansAtOnceKeepEveryUserLine) {
    SharedCollection collection(20000, 300);
    TempDir io;
    for (int run = 1; run <= concurrentRuns(); ++run) {
        collection.reset();
        const pid_t first = startCommandLine({"--program-dir", collection.programDir(), "scan"}, io / "err1");
        const pid_t second =
            startCommandLine({"--program-dir", collection.programDir(), "scan"}, io / "err2");
        ASSERT_TRUE(first > 0 && second > 0);
        const int firstStatus = exitStatusOf(first);
        const int secondStatus = exitStatusOf(second);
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
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1);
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
            if (isTemporaryFileName(entry.path().filename().string()))
                temporaries.push_back(entry.path().string());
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
    void SetUp() override { collection.reset(); }
    SharedCollection collection{10, 3};
};

// While another process holds the lock the scan waits as long as --lock-wait allows,
// then fails with exit status 1 and a message that says what was written and what not:
// the user database is not, the match caches are (the tables' files hold no rules or
// screenshots to take over).
TEST_F(CliLockWait, ScanFailsClearlyWhenTheLockStaysTaken) {
    LockHolder holder(collection.programDir());
    ASSERT_TRUE(holder.holding());
    const test::CliRun scan =
        test::runCommand({"--program-dir", collection.programDir(), "--lock-wait", "0", "scan"});
    EXPECT_EQ(scan.status, 1);
    EXPECT_NE(scan.err.find("is in use by another Tablecrate program"), std::string::npos) << scan.err;
    EXPECT_EQ(collection.userLines().size(), 10u) << "the user database is not written";
    EXPECT_NE(scan.err.find("\"" + collection.path("Tablecrate.userdat") + "\" was not written"),
              std::string::npos)
        << scan.err;
    EXPECT_EQ(scan.err.find("nothing was changed"), std::string::npos) << scan.err;
    // what was written all the same is said, and is there
    const std::size_t written = scan.err.find("Written all the same: ");
    ASSERT_NE(written, std::string::npos) << scan.err;
    const std::string writtenPart = scan.err.substr(written);
    for (const char* cache : {"Tablecrate.matches", "Tablecrate.FPmatches"}) {
        EXPECT_NE(writtenPart.find("\"" + collection.path(cache) + "\""), std::string::npos) << cache;
        EXPECT_TRUE(std::filesystem::exists(collection.path(cache))) << cache;
    }
}

// Released while the scan waits, the lock is the scan's: it ends with every line.
TEST_F(CliLockWait, ScanGoesOnWhenTheLockIsReleased) {
    LockHolder holder(collection.programDir());
    // The scan says on its error stream that it waits; then the holder lets go.
    struct ReleasingWhenTheScanWaits : std::stringbuf {
        explicit ReleasingWhenTheScanWaits(LockHolder& lockHolder) : holder(lockHolder) {}
        int sync() override {
            if (str().find("tablecrate-cli: another Tablecrate program is writing in \"") !=
                    std::string::npos &&
                str().find("\"; waiting up to 600 s\n") != std::string::npos)
                holder.release();
            return 0;
        }
        LockHolder& holder;
    } errBuffer(holder);
    std::ostream err(&errBuffer);
    std::ostringstream out;
    const int status = cli::runCommandLine(
        {"--program-dir", collection.programDir(), "--lock-wait", "600", "scan"}, out, err, "");
    EXPECT_EQ(status, 0) << errBuffer.str();
    EXPECT_NE(errBuffer.str().find("waiting up to 600 s"), std::string::npos) << errBuffer.str();
    EXPECT_EQ(collection.userDatabaseFault(), "");
}

}  // namespace
}  // namespace tc
