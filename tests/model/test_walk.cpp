#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "matching/walk.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(Walk, PatternsMatchLikeTheTableSearch) {
    struct Case {
        const char* name;
        const char* pattern;
        bool fits;
    };
    const Case cases[] = {
        {"table.vpt", "*.?pt", true},
        {"TABLE.VPT", "*.?pt", true},
        {"table.fpt", "*.?pt", true},
        {"table.xpt", "*.?pt", true},
        {".vpt", "*.?pt", true},
        {"a.b.vpt", "*.?pt", true},
        {"table.vpx", "*.?pt", false},
        {"table.vptx", "*.?pt", false},
        {"table.pt", "*.?pt", false},
        {"tablevpt", "*.?pt", false},
        {"rules.TXT", "*.txt", true},
        {"r.jpg.bak", "*.jpg", false},
        {"r.Rtf", "*.rtf", true},
        {"a\xe4.vpt", "*.?pt", true},
        {"anything", "*", true},
        {"", "*", true},
        {"ab", "a?", true},
        {"a", "a?", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsPattern(c.name, c.pattern), c.fits) << c.name << " " << c.pattern;
}

TEST(Walk, ListingHasTableFilesRulesFilesAndDirectoriesSorted) {
    test::TempDir dir;
    for (const char* name : {"b.vpt", "B.VPT", "a.fpt", ".hidden.vpt", "x.vpx", "notes.txt", "Shot.JPG",
                             "rules.rtf", "readme.md"})
        dir.write(name, "x");
    fs::create_directories(dir / "sub.vpt");  // a directory named like a table file
    fs::create_directories(dir / "Other");
    fs::create_symlink(dir / "b.vpt", dir / "link.vpt");         // a link counts as its file
    fs::create_symlink(dir / "gone.vpt", dir / "dangling.vpt");  // left out
    ASSERT_EQ(::mkfifo((dir / "pipe.vpt").c_str(), 0600), 0);    // left out: reading it would block

    DirectoryListing listing = listDirectory(dir.path(), true);
    EXPECT_TRUE(listing.listed);
    EXPECT_EQ(listing.tableFiles, (Names{".hidden.vpt", "B.VPT", "a.fpt", "b.vpt", "link.vpt", "x.vpx"}));
    EXPECT_EQ(listing.rulesFiles[0], (Names{"notes.txt"}));
    EXPECT_EQ(listing.rulesFiles[1], (Names{"Shot.JPG"}));
    EXPECT_EQ(listing.rulesFiles[2], (Names{"rules.rtf"}));
    EXPECT_EQ(listing.subdirectories, (Names{"Other", "sub.vpt"}));
    EXPECT_TRUE(listDirectory(dir.path(), false).subdirectories.empty());
    EXPECT_EQ(findFiles(dir.path(), "*.TXT"), (Names{"notes.txt"}));
}

TEST(Walk, TreeVisitsFilesFirstThenSubdirectoriesInOrder) {
    test::TempDir dir;
    dir.write("root.vpt", "x");
    dir.write("b/b1.vpt", "x");
    dir.write("b/deep/d.vpt", "x");
    dir.write("a.vpt/inner.vpt", "x");  // walked as a directory
    dir.write("c/readme.txt", "x");

    DirectoryTree tree(dir.path(), true);
    std::vector<std::string> order;
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        const auto& node = tree.node(i);
        for (const auto& f : node.listing.tableFiles)
            order.push_back(node.path.substr(dir.path().size()) + f);
        for (std::size_t child : node.children) visit(child);
    };
    visit(0);
    EXPECT_EQ(order, (Names{"root.vpt", "a.vpt/inner.vpt", "b/b1.vpt", "b/deep/d.vpt"}));
    EXPECT_EQ(tree.tableFileCount(), 4u);
    EXPECT_EQ(tree.directoryCount(), 5u);
    EXPECT_EQ(countTableFiles(dir.path(), true), 4);

    // Not recursive: only the directory's own files are counted and visited.
    DirectoryTree flat(dir.path(), false);
    EXPECT_EQ(flat.directoryCount(), 1u);
    EXPECT_EQ(flat.tableFileCount(), 1u);
    EXPECT_EQ(countTableFiles(dir.path(), false), 1);
}

TEST(Walk, MissingDirectoryContributesNothing) {
    test::TempDir dir;
    DirectoryListing listing = listDirectory(dir / "nowhere/", true);
    EXPECT_FALSE(listing.listed);
    EXPECT_EQ(countTableFiles(dir / "nowhere/", true), 0);
    DirectoryTree tree(dir / "nowhere/", true);
    EXPECT_EQ(tree.directoryCount(), 1u);  // the pass still enters it (and finds nothing)
    EXPECT_TRUE(tree.root().children.empty());
    // A file given as a directory is no directory either.
    dir.write("plain.vpt", "x");
    EXPECT_EQ(countTableFiles(dir / "plain.vpt/", true), 0);
}

// Drops, in this process only, the capabilities that let the superuser read every directory.
bool dropDirectoryReadOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(Walk, UnreadableSubdirectoryContributesNothing) {
    test::TempDir dir;
    dir.write("ok/a.vpt", "x");
    dir.write("locked/b.vpt", "x");
    fs::permissions(dir / "locked", fs::perms::none);
    // The walk runs in a child process without the capabilities that let the superuser read
    // every directory, so the locked directory cannot be read whoever runs the tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!dropDirectoryReadOverride()) ::_exit(100);
        if (DIR* open = ::opendir((dir / "locked").c_str())) {
            ::closedir(open);
            ::_exit(101);  // still readable: the test would prove nothing
        }
        ::_exit(static_cast<int>(countTableFiles(dir.path(), true)));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(dir / "locked", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "the capabilities could not be dropped";
    ASSERT_NE(WEXITSTATUS(status), 101) << "the locked directory stayed readable";
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(Walk, SymbolicLinkLoopsEndAndEachDirectoryIsEnteredOnce) {
    test::TempDir dir;
    dir.write("a/one.vpt", "x");
    dir.write("a/b/two.vpt", "x");
    fs::create_directory_symlink(dir / "a", dir / "a/b/up");           // back to an ancestor
    fs::create_directory_symlink(dir / "a/b/self", dir / "a/b/self");  // a link to itself
    fs::create_directory_symlink(dir.path(), dir / "a/root");          // back to the top

    DirectoryTree tree(dir.path(), true);
    EXPECT_EQ(tree.tableFileCount(), 2u);
    EXPECT_EQ(tree.directoryCount(), 3u);  // top, a, a/b
}
