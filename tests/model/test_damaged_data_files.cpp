// Data files that are missing their header, cannot be read, or are no regular files at
// all: nothing is lost, nothing waits for good, and every file left out is said once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "configuration/configurations.h"
#include "core/errors.h"
#include "core/favourites.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"
#include "support/fifo.h"
#include "support/scriptedprompts.h"
#include "support/tablelists.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// The ways a data file can be there and still not be readable. The tests run as root as
// often as not, where permission bits do not stop reading: a file whose reading fails (a
// link to /proc/self/mem, which fails even for root), a directory and a FIFO stand in for
// every unreadable file.
enum class Unreadable { ReadFails, Directory, Fifo };

const char* nameOf(Unreadable kind) {
    switch (kind) {
        case Unreadable::ReadFails:
            return "ReadFails";
        case Unreadable::Directory:
            return "Directory";
        case Unreadable::Fifo:
            return "Fifo";
    }
    return "";
}

// Puts an unreadable thing in place of path; a FIFO gets a writer that would hand the
// content to whoever opens it, so that a reader that opens it anyway is seen reading it.
struct UnreadableFile {
    std::unique_ptr<test::FifoWithWriter> fifo;
    UnreadableFile(const std::string& path, Unreadable kind, const std::string& content) {
        fs::remove(path);
        if (kind == Unreadable::ReadFails)
            fs::create_symlink("/proc/self/mem", path);
        else if (kind == Unreadable::Directory)
            fs::create_directory(path);
        else
            fifo = std::make_unique<test::FifoWithWriter>(path, content);
    }
};

}  // namespace

TEST(DamagedDataFiles, AFavouriteAddedToAnEmptyFileGetsTheHeaderFirst) {
    test::TempDir dir;
    dir.write("Tablecrate.favourites", "");
    addFavourite(dir.path(), "Big Game", Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\nBig Game\r\n");
    addFavourite(dir.path(), "Other", Family::VisualPinball);
    EXPECT_EQ(dir.read("Tablecrate.favourites"), "302\r\nBig Game\r\nOther\r\n");

    // and the next pass finds both
    AppState state;
    state.programDir = dir.path();
    TableNode* big = test::appendTable(state.vpTables, "Big Game", "Original");
    TableNode* other = test::appendTable(state.vpTables, "Other", "Original");
    applyFavouritesAndRatings(state.collection, state.collectionSettings());
    EXPECT_EQ(big->info.favourite, 1);
    EXPECT_EQ(other->info.favourite, 1);
}

TEST(DamagedDataFiles, ReadingTakesRegularFilesOnlyAndNeverWaits) {
    test::TempDir dir;
    test::FifoWithWriter fifo(dir / "pipe", "302\r\nfrom the pipe\r\n");
    std::string content = "left over";
    EXPECT_FALSE(readFileBytes(fifo.path(), content));
    EXPECT_EQ(content, "");
    std::string said = fileOpenError(fifo.path()).what();
    EXPECT_NE(said.find("FIFO"), std::string::npos) << said;
    EXPECT_NE(said.find(fifo.path()), std::string::npos) << said;

    fs::create_directory(dir / "folder");
    EXPECT_FALSE(readFileBytes(dir / "folder", content));
    EXPECT_NE(std::string(fileOpenError(dir / "folder").what()).find("Is a directory"), std::string::npos);

    // a device is no data file either
    EXPECT_FALSE(readFileBytes("/dev/zero", content));
    EXPECT_NE(std::string(fileOpenError("/dev/zero").what()).find("device"), std::string::npos);

    // the copy of a media file is refused the same way, and the target is not made
    EXPECT_THROW(copyFile(fifo.path(), dir / "copy.jpg"), FileError);
    EXPECT_FALSE(fs::exists(dir / "copy.jpg"));
}

class UnreadableDataFile : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableDataFile, AMatchCacheIsDroppedWithOneWarning) {
    for (Family family : {Family::VisualPinball, Family::FuturePinball}) {
        test::TempDir dir;
        const std::string path = dir / TMatches::fileNameFor(family);
        UnreadableFile unreadable(path, GetParam(),
                                  "302\r\n/t/\r\na.vpt\\A\\1\\2000-01-01 00:00:00\\$1\r\n\\\\\\\r\n");
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        {
            TMatches cache(dir.path(), family);
            EXPECT_EQ(cache.matchCount(), 0u);
            ASSERT_EQ(prompts.messages().size(), 1u) << nameOf(GetParam());
            EXPECT_EQ(prompts.shown[0].kind, PromptKind::Warning);
            EXPECT_NE(prompts.messages()[0].find(path), std::string::npos) << prompts.messages()[0];
            EXPECT_NE(prompts.messages()[0].find("dropped"), std::string::npos) << prompts.messages()[0];
            cache.ensureDirectory("/t/");
            cache.recordMatch("/t/", "b.vpt", "$2", "2001-01-01 00:00:00", "1", "B");
            // a FIFO or a file goes and a sound cache takes its place; a directory stays
            // (and the write fails, naming it)
            if (GetParam() != Unreadable::Directory)
                cache.write();
            else
                EXPECT_THROW(cache.write(), FileError);
        }
        EXPECT_EQ(prompts.messages().size(), 1u);
        if (GetParam() != Unreadable::Directory) {
            TMatches again(dir.path(), family);
            EXPECT_EQ(again.matchCount(), 1u);
        } else {
            EXPECT_TRUE(fs::is_directory(path));
        }
    }
}

TEST_P(UnreadableDataFile, FavouritesAndRatingsAreLeftOutAndNamed) {
    const char* files[] = {"Tablecrate.favourites", "Tablecrate.userratings", "Tablecrate.FPfavourites",
                           "Tablecrate.FPuserratings"};
    for (const char* file : files) {
        test::TempDir dir;
        dir.write("Tablecrate.favourites", "302\r\nVP table\r\n");
        dir.write("Tablecrate.userratings", "VP table\\Original\\7\r\n");
        dir.write("Tablecrate.FPfavourites", "302\r\nFP table\r\n");
        dir.write("Tablecrate.FPuserratings", "FP table\\Original\\4\r\n");
        UnreadableFile unreadable(dir / file, GetParam(), "302\r\nVP table\r\nFP table\r\n");
        AppState state;
        state.programDir = dir.path();
        TableNode* vp = test::appendTable(state.vpTables, "VP table", "Original");
        TableNode* fp = test::appendTable(state.fpTables, "FP table", "Original");

        ASSERT_NO_THROW(applyFavouritesAndRatings(state.collection, state.collectionSettings())) << file;
        ASSERT_EQ(state.unreadableDataFiles.size(), 1u) << file;
        EXPECT_NE(state.unreadableDataFiles[0].find(dir / file), std::string::npos)
            << state.unreadableDataFiles[0];
        // the other three files still count
        const std::string name = file;
        EXPECT_EQ(vp->info.favourite, name == "Tablecrate.favourites" ? 0 : 1) << file;
        EXPECT_EQ(vp->info.rating, name == "Tablecrate.userratings" ? 255 : 7) << file;
        EXPECT_EQ(fp->info.favourite, name == "Tablecrate.FPfavourites" ? 0 : 1) << file;
        EXPECT_EQ(fp->info.rating, name == "Tablecrate.FPuserratings" ? 255 : 4) << file;
    }
}

TEST_P(UnreadableDataFile, TheMatchingPassSaysWhatItLeftOutAndFinishes) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "Big Game\\1.2\\Big Game\\Joe\\1980\\Bally\\Historic\\?\\?\\n\\\\\r\n");
    dir.write("Tablecrate.FPdat", "");
    dir.write("tables/Big Game.vpt", "big game");
    UnreadableFile favourites(dir / "Tablecrate.favourites", GetParam(), "302\r\nBig Game\r\n");
    UnreadableFile userDatabase(dir / "Tablecrate.userdat", GetParam(),
                                "Big Game\\1.2\\Big Game\\Me\\?\\?\\?\\?\\?\\n\\\\\r\n");
    AppState state;
    state.programDir = dir.path();
    state.config.tableDirs = {dir / "tables/"};
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    NoProgress progress;

    ASSERT_NO_THROW(loadDatabases(state.collection, state.collectionSettings()));
    MatchResult result = matchTables(state.collection, state.collection, state.matchSettings(), progress);
    ASSERT_EQ(state.vpTables.size(), 1u);
    EXPECT_EQ(state.vpTables.first()->info.authors, "Joe");  // the database's, without the user's
    EXPECT_EQ(state.vpTables.first()->info.favourite, 0);
    const std::vector<std::string> said = prompts.messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find(dir / "Tablecrate.userdat"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find(dir / "Tablecrate.favourites"), std::string::npos) << said[1];
    EXPECT_TRUE(state.unreadableDataFiles.empty());

    // the next pass over the same state says it again, once
    loadDatabases(state.collection, state.collectionSettings());
    matchTables(state.collection, state.collection, state.matchSettings(), progress);
    EXPECT_EQ(prompts.messages().size(), 4u);
}

TEST_P(UnreadableDataFile, AConfigurationsListIsReportedAndKept) {
    test::TempDir dir;
    UnreadableFile list(dir / "TablecrateConfigs.ini", GetParam(), "First\r\nSecond\r\n");
    const fs::file_type before = fs::symlink_status(dir / "TablecrateConfigs.ini").type();
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    {
        TConfigurations configurations(dir.path());
        EXPECT_EQ(configurations.configurationCount(), 0);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_NE(prompts.messages()[0].find("TablecrateConfigs.ini"), std::string::npos);
    }
    // not replaced by an empty list at the end
    EXPECT_EQ(fs::symlink_status(dir / "TablecrateConfigs.ini").type(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableDataFile,
                         ::testing::Values(Unreadable::ReadFails, Unreadable::Directory, Unreadable::Fifo),
                         [](const auto& info) { return std::string(nameOf(info.param)); });
