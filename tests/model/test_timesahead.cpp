#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "matching/timesahead.h"
#include "matching/walk.h"
#include "matching/walkahead.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// A random tree of table files with random modification times; some of the files are
// removed after the walk, as a file deleted while the pass runs.
struct RandomCollection {
    test::TempDir dir;
    std::vector<DirectoryTree> trees;
    std::vector<std::string> walked;  // the trees' directories

    explicit RandomCollection(unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::string> directories{""};
        for (int i = 0; i < 12; ++i) {
            std::string sub = directories[random() % directories.size()] + "d" + std::to_string(i) + "/";
            fs::create_directories(dir / sub);
            directories.push_back(sub);
        }
        std::vector<std::string> files;
        for (int i = 0; i < 400; ++i) {
            std::string file = directories[random() % directories.size()] + "t" + std::to_string(i) +
                               (random() % 3 == 0 ? ".fpt" : ".vpx");
            dir.write(file, "x");
            const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(random() % 2000000000), 0}};
            ::utimensat(AT_FDCWD, (dir / file).c_str(), times, 0);
            files.push_back(file);
        }
        walked = {dir.path(), dir.path() + directories[4]};  // the second again, without its subdirectories
        trees.emplace_back(walked[0], true);
        trees.emplace_back(walked[1], false);
        for (const std::string& file : files)
            if (random() % 10 == 0) fs::remove(dir / file);
    }
};

struct Expected {
    bool examined;
    long long seconds;
};

// Each file's time as the pass takes it without help, by tree, node and file.
std::vector<Expected> plainTimes(const std::vector<DirectoryTree>& trees) {
    std::vector<Expected> times;
    for (const DirectoryTree& tree : trees)
        for (std::size_t index = 0; index < tree.directoryCount(); ++index)
            for (const std::string& name : tree.node(index).listing.tableFiles) {
                long long seconds = -1;
                const bool examined = takeModificationTime(-1, tree.node(index).path, name, seconds);
                times.push_back({examined, examined ? seconds : -1});
            }
    return times;
}

}  // namespace

// With and without the thread, asked in the pass's order and in a random one, with the
// directory open or not: every file's answer is the one a plain examination gives.
TEST(ModificationTimesAhead, AnswersAsAPlainExaminationOnARandomCollection) {
    for (unsigned seed : {1u, 2u, 3u}) {
        RandomCollection collection(seed);
        const std::vector<Expected> expected = plainTimes(collection.trees);
        ASSERT_GE(expected.size(), 400u);
        ASSERT_TRUE(
            std::any_of(expected.begin(), expected.end(), [](const Expected& e) { return !e.examined; }));
        for (bool withThread : {false, true})
            for (bool shuffled : {false, true}) {
                ModificationTimesAhead ahead(collection.trees, withThread);
                std::vector<std::size_t> order(expected.size());
                for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(seed));
                // Where each number belongs, from firstFileOf.
                std::vector<std::pair<const DirectoryTree::Node*, std::size_t>> owner(expected.size());
                for (std::size_t t = 0; t < collection.trees.size(); ++t)
                    for (std::size_t n = 0; n < collection.trees[t].directoryCount(); ++n) {
                        const DirectoryTree::Node& node = collection.trees[t].node(n);
                        for (std::size_t f = 0; f < node.listing.tableFiles.size(); ++f)
                            owner[ahead.firstFileOf(t, n) + f] = {&node, f};
                    }
                for (std::size_t number : order) {
                    const auto& [node, file] = owner[number];
                    const int fd =
                        number % 2 ? ::open(node->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
                    long long seconds = -1;
                    const bool examined = ahead.modificationTime(number, fd, seconds);
                    if (fd >= 0) ::close(fd);
                    ASSERT_EQ(examined, expected[number].examined)
                        << node->path << node->listing.tableFiles[file] << " thread " << withThread;
                    if (examined) {
                        ASSERT_EQ(seconds, expected[number].seconds) << node->path;
                    }
                }
            }
    }
}

// A pass that ends early (an error) leaves the thread to stop on its own.
TEST(ModificationTimesAhead, StopsWhenLeftBeforeTheEnd) {
    RandomCollection collection(4);
    for (std::size_t asked : {0u, 1u, 50u}) {
        ModificationTimesAhead ahead(collection.trees, true);
        long long seconds = 0;
        for (std::size_t number = 0; number < asked; ++number) ahead.modificationTime(number, -1, seconds);
    }
}

namespace {

void expectSameTree(const DirectoryTree& walked, const DirectoryTree& plain) {
    ASSERT_EQ(walked.directoryCount(), plain.directoryCount());
    EXPECT_EQ(walked.tableFileCount(), plain.tableFileCount());
    for (std::size_t index = 0; index < plain.directoryCount(); ++index) {
        const DirectoryTree::Node& a = walked.node(index);
        const DirectoryTree::Node& b = plain.node(index);
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.children, b.children) << b.path;
        EXPECT_EQ(a.listing.tableFiles, b.listing.tableFiles) << b.path;
        EXPECT_EQ(a.listing.rulesFiles, b.listing.rulesFiles) << b.path;
        EXPECT_EQ(a.listing.subdirectories, b.listing.subdirectories) << b.path;
    }
}

}  // namespace

// The walk started ahead on its own thread reads the trees and the times a plain walk
// reads; it says which directories it walked, and goes away untaken without waiting for
// anyone.
TEST(WalkAhead, ReadsWhatAPlainWalkReads) {
    RandomCollection collection(6);
    for (bool recursive : {true, false}) {
        WalkAhead untaken(collection.walked, recursive);
        EXPECT_TRUE(untaken.walks(collection.walked, recursive));
        EXPECT_FALSE(untaken.walks(collection.walked, !recursive));
        EXPECT_FALSE(untaken.walks({collection.walked[0]}, recursive));
    }
    // Each directory walked as the pass walks them all: recursively or not at all.
    WalkAhead ahead(collection.walked, true);
    const std::vector<DirectoryTree> recursivePlain{DirectoryTree(collection.walked[0], true),
                                                    DirectoryTree(collection.walked[1], true)};
    ASSERT_EQ(ahead.trees().size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) expectSameTree(ahead.trees()[t], recursivePlain[t]);
    const std::vector<Expected> expected = plainTimes(recursivePlain);
    for (std::size_t number = 0; number < expected.size(); ++number) {
        long long seconds = -1;
        ASSERT_EQ(ahead.times().modificationTime(number, -1, seconds), expected[number].examined) << number;
        if (expected[number].examined) {
            ASSERT_EQ(seconds, expected[number].seconds) << number;
        }
    }
}
