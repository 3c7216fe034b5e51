// The program directory's locks never switch off silently: a lock file another user left
// behind locks as well as one's own, and a lock file that is no regular file refuses the
// writes (naming itself) instead of letting them go ahead unlocked. The tests run as root
// here, so "another user" is a second process that becomes nobody (setuid in a forked
// child); run without root, the lock file is made read-only for its owner instead, which
// denies its opening for writing the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/atomicfile.h"
#include "core/favourites.h"
#include "core/programdirlock.h"
#include "model/cli_in_process.h"
#include "support/fifo.h"
#include "support/otherprocess.h"
#include "support/sharedcollection.h"
#include "support/tempdir.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::LockHolder;

// Everything in the directory open to every user, as a program directory shared by two
// accounts is.
void openToEveryone(const std::string& directory) {
    ::chmod(directory.c_str(), 0777);
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
}

// The lock file as a run by another account leaves it: that account's, mode 0644. Here the
// holder (root, or the owner) created it; the other process may only read it.
std::string lockFileOfAnotherUser(const std::string& programDir) {
    const std::string lock = programDir + kProgramDirLockFile;
    { ProgramDirLock created(programDir); }
    ::chmod(lock.c_str(), test::canBecomeAnotherUser() ? 0644 : 0444);
    return lock;
}

class LockFileOfAnotherUser : public ::testing::Test {
protected:
    void SetUp() override {
        collection.reset();
        openToEveryone(collection.programDir());
        lockFileOfAnotherUser(collection.programDir());
    }
    bool asOther() const { return test::canBecomeAnotherUser(); }
    test::SharedCollection collection{10, 3};
};

// The writers' lock held by one user keeps another user's writer waiting, then busy.
TEST_F(LockFileOfAnotherUser, AWriterWaitsForTheLockItCanOnlyRead) {
    LockHolder holder(collection.programDir());
    ASSERT_TRUE(holder.holding());
    const int result = test::inOtherProcess(
        [&] {
            ProgramDirLock::setWaitLimit(std::chrono::milliseconds(0));
            try {
                ProgramDirLock lock(collection.programDir(), collection.path("Tablecrate.userdat"));
            } catch (const ProgramDirBusy&) {
                return 0;
            } catch (...) {
                return 2;
            }
            return 1;  // went ahead while the other held the lock
        },
        asOther());
    EXPECT_EQ(result, 0) << "1: locked nothing, 2: another failure, 99: could not become another user";

    holder.release();
    const int free = test::inOtherProcess(
        [&] {
            ProgramDirLock lock(collection.programDir());
            return 0;
        },
        asOther());
    EXPECT_EQ(free, 0) << "a free lock is taken through the lock file it may only read";
}

// The window's lock held by one user: the other user's window sees a window running.
TEST_F(LockFileOfAnotherUser, ASecondWindowOfAnotherUserSeesTheFirst) {
    LockHolder window(collection.programDir(), LockHolder::Which::Window);
    ASSERT_TRUE(window.holding());
    const int result = test::inOtherProcess(
        [&] { return ProgramDirInstanceLock(collection.programDir()).heldElsewhere() ? 0 : 1; }, asOther());
    EXPECT_EQ(result, 0);
}

// The scan of another user while the lock is held: it fails clearly and loses nothing.
TEST_F(LockFileOfAnotherUser, ScanOfAnotherUserDoesNotWriteUnlocked) {
    LockHolder holder(collection.programDir());
    ASSERT_TRUE(holder.holding());
    test::TempDir io;
    ::chmod(io.path().c_str(), 0777);
    const int status = test::inOtherProcess(
        [&] {
            std::ostringstream out, err;
            const int scanStatus = cli::runCommandLine(
                {"--program-dir", collection.programDir(), "--lock-wait", "0", "scan"}, out, err, "");
            std::ofstream(io / "err", std::ios::binary) << err.str();
            return scanStatus;
        },
        asOther());
    EXPECT_EQ(status, 1) << io.read("err");
    EXPECT_NE(io.read("err").find("is in use by another Tablecrate program"), std::string::npos)
        << io.read("err");
    EXPECT_EQ(collection.userLines().size(), 10u) << "the user database is not written unlocked";
}

// Scans of two users at once on one directory: every line of both stays.
TEST_F(LockFileOfAnotherUser, ScansOfTwoUsersAtOnceKeepEveryUserLine) {
    test::TempDir io;
    ::chmod(io.path().c_str(), 0777);
    auto scan = [&](const std::string& errName) {
        return [&, errName] {
            std::ostringstream out, err;
            const int status =
                cli::runCommandLine({"--program-dir", collection.programDir(), "scan"}, out, err, "");
            std::ofstream(io / errName, std::ios::binary) << err.str();
            return status;
        };
    };
    const pid_t mine = ::fork();
    if (mine == 0) ::_exit(scan("mine")());
    const int other = test::inOtherProcess(scan("other"), asOther());
    EXPECT_EQ(test::exitStatusOf(mine), 0) << io.read("mine");
    EXPECT_EQ(other, 0) << io.read("other");
    EXPECT_EQ(collection.userDatabaseFault(), "");
}

// A lock file that is no regular file: each write is refused naming it and the file not
// written, said once per process; the window's lock, on the directory, still keeps a
// second window out.
struct OddLockFile {
    const char* what;
    std::string kind;  // as the message names it
    std::function<void(const std::string& path)> make;
};

class LockFileNoRegularFile : public ::testing::TestWithParam<OddLockFile> {};

TEST_P(LockFileNoRegularFile, WritesAreRefusedNamingTheLockFile) {
    test::TempDir dir;
    const std::string lock = dir / kProgramDirLockFile;
    GetParam().make(lock);
    std::vector<std::string> told;
    ProgramDirLock::setUnlockableNotice([&told](const std::string& problem) { told.push_back(problem); });

    const std::string favourites = dir / "Tablecrate.favourites";
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            addFavourite(dir.path(), "Big Game", Family::VisualPinball);
            ADD_FAILURE() << "a favourite written without a lock";
        } catch (const ProgramDirUnlockable& refused) {
            const std::string text = refused.what();
            EXPECT_NE(text.find("\"" + favourites + "\""), std::string::npos) << text;
            EXPECT_NE(text.find("\"" + lock + "\" is " + GetParam().kind + ", not a regular file"),
                      std::string::npos)
                << text;
        }
    }
    EXPECT_FALSE(fs::exists(favourites));
    ASSERT_EQ(told.size(), 1u) << "said once";
    EXPECT_NE(told[0].find(lock), std::string::npos) << told[0];
    ProgramDirLock::setUnlockableNotice(nullptr);

    LockHolder window(dir.path(), LockHolder::Which::Window);
    ASSERT_TRUE(window.holding());
    EXPECT_TRUE(ProgramDirInstanceLock(dir.path()).heldElsewhere()) << "two windows on one directory";
}

TEST_P(LockFileNoRegularFile, ScanNamesTheLockFileAndTheUserFileNotWritten) {
    test::SharedCollection collection(10, 3);
    collection.reset();
    const std::string lock = collection.path(kProgramDirLockFile);
    GetParam().make(lock);
    const test::CliRun scan = test::runCommand({"--program-dir", collection.programDir(), "scan"});
    EXPECT_EQ(scan.status, 1) << scan.err;
    EXPECT_NE(scan.err.find("\"" + lock + "\" is " + GetParam().kind), std::string::npos) << scan.err;
    EXPECT_NE(scan.err.find("cannot write \"" + collection.path("Tablecrate.userdat") + "\""),
              std::string::npos)
        << scan.err;
    EXPECT_EQ(collection.userLines().size(), 10u);
    EXPECT_EQ(scan.lines().size(), 3u) << "the tables are listed all the same";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LockFileNoRegularFile,
                         ::testing::Values(OddLockFile{"Directory", "a directory",
                                                       [](const std::string& path) {
                                                           fs::create_directory(path);
                                                       }},
                                           OddLockFile{"Fifo", "a FIFO (named pipe)",
                                                       [](const std::string& path) {
                                                           ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.what); });

// A lock file nobody but its owner may read: no lock can be had, and nothing is written.
// (Without root the owner itself is denied: mode 0000.)
TEST(LockFileUnreadable, WritesAreRefusedNamingIt) {
    test::TempDir dir;
    openToEveryone(dir.path());
    const std::string lock = lockFileOfAnotherUser(dir.path());
    ::chmod(lock.c_str(), test::canBecomeAnotherUser() ? 0600 : 0000);
    const int result = test::inOtherProcess(
        [&] {
            try {
                addFavourite(dir.path(), "Big Game", Family::VisualPinball);
            } catch (const ProgramDirUnlockable& refused) {
                const std::string text = refused.what();
                return text.find(lock) != std::string::npos &&
                               text.find("Permission denied") != std::string::npos
                           ? 0
                           : 2;
            } catch (...) {
                return 3;
            }
            return 1;
        },
        test::canBecomeAnotherUser());
    EXPECT_EQ(result, 0) << "1: written unlocked, 2: the message names neither, 3: another failure";
    EXPECT_FALSE(fs::exists(dir / "Tablecrate.favourites"));
}

}  // namespace
}  // namespace tc
