// Changes of single entries made through the collection: which entries take them, what the
// observers are told, and the favourites and ratings files that follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/tabledb.h"
#include "matching/matches.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

namespace tc {
namespace {

struct Told {
    std::vector<TableNode*> entries;
    EntryFields fields = 0;
};

// Records what the collection tells; optionally fails as a store that cannot write would.
class Listener : public CollectionObserver {
public:
    explicit Listener(Collection& collection, bool fails = false)
        : CollectionObserver(collection), fails_(fails) {}
    void collectionAboutToChange() override {}
    void entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) override {
        told.push_back({entries, fields});
        if (fails_) throw std::runtime_error("listener failed");
    }
    std::vector<Told> told;

private:
    bool fails_;
};

class CollectionChanges : public ::testing::Test {
protected:
    CollectionChanges() { state.programDir = dir.path(); }

    TableNode* add(const char* name, const char* type, Family family) {
        auto* node = new TableNode;
        node->info.name = name;
        node->info.tabletype = type;
        node->info.family = family;
        state.collection.found(family).pushBack(node);
        return node;
    }

    test::TempDir dir;
    AppState state;
};

TEST_F(CollectionChanges, ARatingReachesEveryFoundVersionOfTheTableAndItsFile) {
    TableNode* rated = add("Mars", "SS", Family::VisualPinball);
    TableNode* otherVersion = add("Mars", "SS", Family::VisualPinball);
    TableNode* otherType = add("Mars", "EM", Family::VisualPinball);
    TableNode* otherFamily = add("Mars", "SS", Family::FuturePinball);
    Listener listener(state.collection);

    state.collection.setRating(*otherVersion, 8);

    EXPECT_EQ(rated->info.rating, 8);
    EXPECT_EQ(otherVersion->info.rating, 8);
    EXPECT_EQ(otherType->info.rating, 255);
    EXPECT_EQ(otherFamily->info.rating, 255);
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0].fields, EntryFields{EntryRating});
    // The entry rated first, then the others that took the rating.
    EXPECT_EQ(listener.told[0].entries, (std::vector<TableNode*>{otherVersion, rated}));
    EXPECT_EQ(dir.read("Tablecrate.userratings"), "Mars\\SS\\8\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.FPuserratings"));
}

TEST_F(CollectionChanges, AFavouriteMarksEveryEntryOfItsNameAndItsFamilysFile) {
    TableNode* marked = add("Comet", "SS", Family::FuturePinball);
    TableNode* sameNameOtherFamily = add("Comet", "EM", Family::VisualPinball);
    TableNode* otherName = add("Comet 2", "SS", Family::FuturePinball);
    Listener listener(state.collection);

    EXPECT_TRUE(state.collection.toggleFavourite(*marked));
    EXPECT_EQ(marked->info.favourite, 1);
    EXPECT_EQ(sameNameOtherFamily->info.favourite, 1);
    EXPECT_EQ(otherName->info.favourite, 0);
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0].fields, EntryFields{EntryFavourite});
    EXPECT_EQ(listener.told[0].entries, (std::vector<TableNode*>{marked, sameNameOtherFamily}));
    // After the file's first line, its format.
    EXPECT_NE(dir.read("Tablecrate.FPfavourites").find("\r\nComet\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.favourites"));

    EXPECT_FALSE(state.collection.toggleFavourite(*sameNameOtherFamily));
    EXPECT_EQ(marked->info.favourite, 0);
    EXPECT_EQ(listener.told.size(), 2u);
}

TEST_F(CollectionChanges, AFileThatCannotBeWrittenIsThrownOnceEveryObserverWasTold) {
    TableNode* rated = add("Mars", "SS", Family::VisualPinball);
    // The ratings file is a directory: the store cannot replace it.
    std::filesystem::create_directory(dir / "Tablecrate.userratings");
    Listener first(state.collection, true);
    Listener second(state.collection);

    // The store (made with the collection, told first) fails with the file named; the
    // failing listener after it does not keep the last one from hearing.
    try {
        state.collection.setRating(*rated, 5);
        FAIL() << "no error";
    } catch (const FileError& failure) {
        EXPECT_NE(std::string(failure.what()).find("Tablecrate.userratings"), std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(rated->info.rating, 5);
    EXPECT_EQ(first.told.size(), 1u);
    EXPECT_EQ(second.told.size(), 1u);
}

// The end of the collection writes what its match caches learned and hands the failures to
// its caller, which says them; nothing is said on the way.
TEST_F(CollectionChanges, TheEndWritesTheMatchCachesAndReturnsWhatFailed) {
    state.collection.openMatchCaches();
    state.vpMatches->ensureDirectory("/t/");
    state.fpMatches->ensureDirectory("/u/");
    std::filesystem::create_directory(dir / "Tablecrate.FPmatches");  // cannot be replaced
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);

    const std::vector<std::string> failures = state.collection.release();

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Tablecrate.FPmatches"), std::string::npos) << failures[0];
    EXPECT_NE(dir.read("Tablecrate.matches").find("/t/\r\n"), std::string::npos);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(state.vpMatches, nullptr);
}

}  // namespace
}  // namespace tc
