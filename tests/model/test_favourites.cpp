/*
 * Checks the favourites and ratings files in two ways: by the exact bytes that adding, removing
 * and rating leave on disk, and by what applyFavouritesAndRatings then sets on table nodes. Each
 * test, or each case of a loop, has its own temporary directory. A restart is played by a new
 * AppState whose programDir is that directory, so whatever its nodes show must have come through
 * the files. Nodes therefore have to be appended before the apply call, which marks those it finds
 * in the state.
 */
#include <gtest/gtest.h>

#include "application/appstate.h"
#include "core/favourites.h"
#include "core/text.h"
#include "support/tablelists.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Keeps the types in the order they are reported, repeats included, so a test can compare the
// whole list and notice a type announced twice.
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
    // Removing the last name leaves the header line standing; the file is neither deleted nor
    // emptied.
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
    // Name and type together are the key. The second rating of A as Original drops the line with 5
    // and appends 9 at the end, which puts the untouched Historic line first.
    EXPECT_EQ(dir.read("Tablecrate.userratings"), "A\\Historic\\7\r\nA\\Original\\9\r\n");
}

TEST(ApplyFavouritesAndRatings, MarksEveryVersionAndPair) {
    test::TempDir dir;
    AppState state;
    RecordingTypes types;
    state.programDir = dir.path();
    state.typeLists = &types;
    // v1 and v2 share name and type, as two versions of one table do, so one line in a file has to
    // reach both.
    TableNode* v1 = test::appendTable(state.vpTables, "Big Game", "Original");
    TableNode* v2 = test::appendTable(state.vpTables, "Big Game", "Original");
    TableNode* other = test::appendTable(state.vpTables, "Big Game", "Historic");
    // Same name and type as v1, so only the family can keep the marks off this node.
    TableNode* fp = test::appendTable(state.fpTables, "Big Game", "Original");
    TableNode* db = test::appendTable(state.vpDatabase, "Big Game", "Original");

    dir.write("Tablecrate.favourites", "302\r\nBig Game\r\n");
    // Unlike the favourites file, this one has no header line. The pair Big Game and Original
    // occurs twice, with 3 and then 8, and the later line has to win.
    dir.write("Tablecrate.userratings",
              "Big Game\\Original\\3\r\nBig Game\\Historic\\12abc\r\nBig Game\\Original\\8\r\n");
    applyFavouritesAndRatings(state.collection, state.collectionSettings());

    EXPECT_EQ(v1->info.favourite, 1);
    EXPECT_EQ(v2->info.favourite, 1);
    EXPECT_EQ(fp->info.favourite, 0);  // favourites are per family
    EXPECT_EQ(v1->info.rating, 8);
    EXPECT_EQ(v2->info.rating, 8);
    EXPECT_EQ(other->info.rating, 12);  // leading digits of an unclean number
    // 255 is what the rating holds on a node that no rating was applied to.
    EXPECT_EQ(fp->info.rating, 255);
    EXPECT_EQ(db->info.rating, 255);  // database ratings only in the administrator mode
    // Two nodes became favourites, yet the type is reported once.
    EXPECT_EQ(types.types, (std::vector<std::string>{"Favourite"}));

    state.adminMode = true;
    // The settings are fetched again after adminMode is switched on, so this second pass over the
    // same files reaches the database node too.
    applyFavouritesAndRatings(state.collection, state.collectionSettings());
    EXPECT_EQ(db->info.rating, 8);
}

// A favourites file whose last line has no line end (edited by hand): the name added gets
// a line of its own, and after a restart both are favourites.
TEST(Favourites, AddedAfterALastLineWithoutItsEnd) {
    struct Case {
        const char* what;
        std::string before;
    };
    const Case cases[] = {{"CR LF missing", "302\r\nBumper"},
                          {"LF only, last one missing", "302\nBumper"},
                          {"CR alone at the end", "302\r\nBumper\r"}};
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("Tablecrate.favourites", c.before);
        addFavourite(dir.path(), "ShowRes Table", Family::VisualPinball);
        AppState state;
        state.programDir = dir.path();
        TableNode* bumper = test::appendTable(state.vpTables, "Bumper", "Original");
        TableNode* showRes = test::appendTable(state.vpTables, "ShowRes Table", "Original");
        applyFavouritesAndRatings(state.collection, state.collectionSettings());
        EXPECT_EQ(bumper->info.favourite, 1) << c.what << ": " << dir.read("Tablecrate.favourites");
        EXPECT_EQ(showRes->info.favourite, 1) << c.what << ": " << dir.read("Tablecrate.favourites");
        // Appending the bytes blindly to the first case would give the single line "BumperShowRes
        // Table", and both favourites would be lost.
        EXPECT_EQ(dir.read("Tablecrate.favourites").find("BumperShowRes"), std::string::npos) << c.what;
    }
}

// A table whose name (from its file name) holds CR or LF: its favourite and its rating are
// written as one line each, read back after a restart, and removed again. (A name equal to
// the header line leaves the header where it is.)
TEST(Favourites, NamesWithLineBreaksStayOneEntry) {
    // The backslash matters for the ratings, where it separates name, type and number: written as
    // it is, it would shift the fields of the line.
    const std::string names[] = {"Two\nLines", "Two\r\nLines", "Carriage\rReturn", "Back\\Slash\nAnd Break",
                                 "302"};
    for (const std::string& name : names) {
        test::TempDir dir;
        addFavourite(dir.path(), "Before", Family::VisualPinball);
        // The odd name goes between two plain ones, so damage to either neighbour shows.
        addFavourite(dir.path(), name, Family::VisualPinball);
        addFavourite(dir.path(), "After", Family::VisualPinball);
        saveRating(dir.path(), name, "Orig\ninal", 7, Family::VisualPinball);
        saveRating(dir.path(), "After", "Original", 3, Family::VisualPinball);
        // Four lines are the header and three names; a line break written raw would make a fifth.
        EXPECT_EQ(splitLinesAnyEnd(dir.read("Tablecrate.favourites")).size(), 4u) << name;
        // No header here, so two lines are two ratings. The type holds a line break as well, and
        // it must not split the line either.
        EXPECT_EQ(splitLinesAnyEnd(dir.read("Tablecrate.userratings")).size(), 2u) << name;

        // the next start
        AppState state;
        state.programDir = dir.path();
        // The node carries the name and type with their real line breaks, so the entry read from
        // the file has to match that form again.
        TableNode* odd = test::appendTable(state.vpTables, name, "Orig\ninal");
        TableNode* before = test::appendTable(state.vpTables, "Before", "Original");
        TableNode* after = test::appendTable(state.vpTables, "After", "Original");
        applyFavouritesAndRatings(state.collection, state.collectionSettings());
        EXPECT_EQ(odd->info.favourite, 1) << name;
        EXPECT_EQ(odd->info.rating, 7) << name;
        EXPECT_EQ(before->info.favourite, 1) << name;
        EXPECT_EQ(after->info.favourite, 1) << name;
        EXPECT_EQ(after->info.rating, 3) << name;

        // rated again and removed: still one line each
        saveRating(dir.path(), name, "Orig\ninal", 9, Family::VisualPinball);
        // The new rating must find the stored line of the same pair and replace it; if the written
        // form were not recognised, there would be three lines.
        EXPECT_EQ(splitLinesAnyEnd(dir.read("Tablecrate.userratings")).size(), 2u) << name;
        removeFavourite(dir.path(), name, Family::VisualPinball);
        // For the name "302" the list shows that the entry went and the header stayed, although
        // both lines read alike.
        EXPECT_EQ(splitLinesAnyEnd(dir.read("Tablecrate.favourites")),
                  (std::vector<std::string>{"302", "Before", "After"}))
            << name;
    }
}
