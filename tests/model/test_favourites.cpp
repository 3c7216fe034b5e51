#include <gtest/gtest.h>

#include "application/appstate.h"
#include "core/favourites.h"
#include "support/tablelists.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

struct RecordingTypes : TypeListSink {
    std::vector<std::string> types;
    void addTableType(const std::string& type) override { types.push_back(type); }
};

}  // namespace

TEST(Favourites, FileCreatedAddedAndRemoved) {
    test::TempDir dir;
    addFavourite(dir.path(), "Big Game", Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\nBig Game\r\n");
    addFavourite(dir.path(), "Other", Family::VisualPinball);
    removeFavourite(dir.path(), "Big Game", Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\nOther\r\n");
    removeFavourite(dir.path(), "Other", Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.favourites.new"));

    removeFavourite(dir.path(), "x", Family::FuturePinball);  // no file: nothing happens
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.FPfavourites"));
    addFavourite(dir.path(), "FP", Family::FuturePinball);
    EXPECT_EQ(dir.read("Tablecrate.FPfavourites"), "302\r\nFP\r\n");
}

TEST(Ratings, OneLinePerTableTheLatestAtTheEnd) {
    test::TempDir dir;
    saveRating(dir.path(), "A", "Original", 5, Family::VisualPinball);
    saveRating(dir.path(), "A", "Historic", 7, Family::VisualPinball);
    saveRating(dir.path(), "A", "Original", 9, Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.userratings"), "A\\Historic\\7\r\nA\\Original\\9\r\n");
}

TEST(ApplyFavouritesAndRatings, MarksEveryVersionAndPair) {
    test::TempDir dir;
    AppState state;
    RecordingTypes types;
    state.programDir = dir.path();
    state.typeLists = &types;
    TableNode* v1 = test::appendTable(state.vpTables, "Big Game", "Original");
    TableNode* v2 = test::appendTable(state.vpTables, "Big Game", "Original");
    TableNode* other = test::appendTable(state.vpTables, "Big Game", "Historic");
    TableNode* fp = test::appendTable(state.fpTables, "Big Game", "Original");
    TableNode* db = test::appendTable(state.vpDatabase, "Big Game", "Original");

    dir.write("Tablecrate.favourites", "302\r\nBig Game\r\n");
    dir.write("Tablecrate.userratings",
              "Big Game\\Original\\3\r\nBig Game\\Historic\\12abc\r\nBig Game\\Original\\8\r\n");
    applyFavouritesAndRatings(state.collection, state.collectionSettings());

    EXPECT_EQ(v1->info.favourite, 1);
    EXPECT_EQ(v2->info.favourite, 1);
    EXPECT_EQ(fp->info.favourite, 0);  // favourites are per family
    EXPECT_EQ(v1->info.rating, 8);
    EXPECT_EQ(v2->info.rating, 8);
    EXPECT_EQ(other->info.rating, 12);  // leading digits of an unclean number
    EXPECT_EQ(fp->info.rating, 255);
    EXPECT_EQ(db->info.rating, 255);  // database ratings only in the administrator mode
    EXPECT_EQ(types.types, (std::vector<std::string>{"Favourite"}));

    state.adminMode = true;
    applyFavouritesAndRatings(state.collection, state.collectionSettings());
    EXPECT_EQ(db->info.rating, 8);
}
