// The two databases of an import are replaced as a pair: a kill between the two renames,
// or a second rename that fails, never leaves a new "Tablecrate.dat" with the old
// "Tablecrate.FPdat". The kill is placed by replaceFilesTogether's callback after the first
// rename, in a process of its own that ends itself there with SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/replacetogether.h"
#include "model/cli_in_process.h"
#include "support/tempdir.h"
#include "vpsdb/vpsimport.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

const char* kImport =
    "[{\"id\":\"a\",\"name\":\"Attack from Mars\",\"manufacturer\":\"Bally\",\"year\":1995,"
    "\"tableFiles\":[{\"id\":\"f\",\"tableFormat\":\"VPX\",\"version\":\"2.0\"},"
    "{\"id\":\"g\",\"tableFormat\":\"FP\",\"version\":\"1.0\"}]}]";

// A program directory whose databases are the old pair; the new pair differs in both.
struct Pair {
    test::TempDir dir;
    const std::string oldVp = "Old VP\\1\\old vp\\?\\?\\?\\?\\?\\?\\y\\\\\r\n";
    const std::string oldFp = "Old FP\\1\\old fp\\?\\?\\?\\?\\?\\?\\y\r\n";
    const std::string newVp = "New VP\\2\\new vp\\?\\?\\?\\?\\?\\?\\y\\\\\r\n";
    const std::string newFp = "New FP\\2\\new fp\\?\\?\\?\\?\\?\\?\\y\r\n";
    Pair() {
        dir.write("Tablecrate.dat", oldVp);
        dir.write("Tablecrate.FPdat", oldFp);
        dir.write("tables/Old VP.vpt", "old");
        dir.write("tables/New VP.vpt", "new");
        dir.write("Tablecrate1.ini",
                  "302\r\nVPPath: \r\nFPPath: \r\nTableDirs:\r\n" + dir.path() + "tables/\r\n###\r\n");
    }
    std::vector<FileContent> files() const {
        return {{dir / "Tablecrate.dat", newVp}, {dir / "Tablecrate.FPdat", newFp}};
    }
    std::string pair() const { return dir.read("Tablecrate.dat") + "|" + dir.read("Tablecrate.FPdat"); }
    std::string oldPair() const { return oldVp + "|" + oldFp; }
    std::string newPair() const { return newVp + "|" + newFp; }
    // Nothing of a replacement left beside the files.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".replac") != std::string::npos || name.find(".new-") != std::string::npos)
                found.push_back(name);
        }
        return found;
    }
};

// Replaces the pair in a process of its own that is killed right after rename number `at`.
void replaceKilledAfterRename(const Pair& p, std::size_t at) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            replaceFilesTogether(p.files(), [at](std::size_t renamed) {
                if (renamed == at) ::kill(::getpid(), SIGKILL);
            });
        } catch (...) {
        }
        ::_exit(0);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "the replacement was not killed";
}

}  // namespace

TEST(ReplaceTogether, BothFilesChangeAndNothingIsLeftBeside) {
    Pair p;
    replaceFilesTogether(p.files());
    EXPECT_EQ(p.pair(), p.newPair());
    EXPECT_EQ(p.leftovers(), std::vector<std::string>());
    EXPECT_TRUE(undoUnfinishedReplacement(p.dir.path()).empty()) << "nothing to undo after a finished one";
    EXPECT_EQ(p.pair(), p.newPair());
}

// Killed between the two renames: the next start (the scan's, or any command's) puts the
// first file back from the copy kept of it.
TEST(ReplaceTogether, KilledBetweenTheRenamesTheNextStartPutsTheOldPairBack) {
    Pair p;
    replaceKilledAfterRename(p, 1);
    ASSERT_EQ(p.dir.read("Tablecrate.dat"), p.newVp) << "the kill came after the first rename";
    ASSERT_EQ(p.dir.read("Tablecrate.FPdat"), p.oldFp);

    const test::CliRun scan = test::runCommand({"--program-dir", p.dir.path(), "scan"});
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(p.pair(), p.oldPair());
    EXPECT_NE(scan.out.find("VP\tname\tOld VP\t"), std::string::npos) << scan.out;
    EXPECT_EQ(scan.out.find("VP\tname\tNew VP\t"), std::string::npos)
        << "known by the new database: " << scan.out;
    EXPECT_EQ(p.leftovers(), std::vector<std::string>());

    // the next replacement goes through
    replaceFilesTogether(p.files());
    EXPECT_EQ(p.pair(), p.newPair());
}

// Killed after the last rename but before the change was marked done: the pair is the old
// one again, whole, never mixed.
TEST(ReplaceTogether, KilledAfterTheLastRenameTheNextStartFindsAWholePair) {
    Pair p;
    replaceKilledAfterRename(p, 2);
    ASSERT_EQ(p.pair(), p.newPair());
    EXPECT_EQ(undoUnfinishedReplacement(p.dir.path()).size(), 2u);
    EXPECT_EQ(p.pair(), p.oldPair());
    EXPECT_EQ(p.leftovers(), std::vector<std::string>());
}

// The second rename fails: the first file is put back at once, and the failure names the
// file that could not be replaced.
TEST(ReplaceTogether, ASecondRenameThatFailsPutsTheFirstBack) {
    Pair p;
    try {
        replaceFilesTogether(p.files(), [&p](std::size_t renamed) {
            if (renamed != 1) return;
            // the second file has become a directory with something in it: no rename over it
            fs::remove(p.dir / "Tablecrate.FPdat");
            p.dir.write("Tablecrate.FPdat/inside", "x");
        });
        ADD_FAILURE() << "no failure";
    } catch (const FileError& failure) {
        EXPECT_NE(std::string(failure.what()).find(p.dir / "Tablecrate.FPdat"), std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(p.dir.read("Tablecrate.dat"), p.oldVp);
    EXPECT_EQ(p.leftovers(), std::vector<std::string>());
}

// The import itself replaces its files through it: an import over a directory where an
// earlier import was killed between its renames undoes that one first and then writes
// its own pair.
TEST(ReplaceTogether, AnImportAfterAKilledOneWritesAWholePair) {
    Pair p;
    replaceKilledAfterRename(p, 1);
    const std::string file = p.dir.write("vpsdb.json", kImport);
    // The old pair was written by no import: --replace lets this one replace it.
    const test::CliRun import =
        test::runCommand({"--program-dir", p.dir.path(), "import-vps", "--replace", file});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_NE(p.dir.read("Tablecrate.dat").find("Attack from Mars\\2.0"), std::string::npos);
    EXPECT_NE(p.dir.read("Tablecrate.FPdat").find("Attack from Mars\\1.0"), std::string::npos);
    // the backups are of the old pair, not a mixed one
    const std::vector<std::string> vpBackups = datedBackups(p.dir / "Tablecrate.dat");
    const std::vector<std::string> fpBackups = datedBackups(p.dir / "Tablecrate.FPdat");
    ASSERT_EQ(vpBackups.size(), 1u);
    ASSERT_EQ(fpBackups.size(), 1u);
    EXPECT_EQ(test::TempDir::readFile(vpBackups[0]), p.oldVp);
    EXPECT_EQ(test::TempDir::readFile(fpBackups[0]), p.oldFp);
    EXPECT_EQ(p.leftovers(), std::vector<std::string>());
}
