/*
 * Checks how a row of cells becomes a database line and how the finished lines replace the
 * database file. Each built line also goes through checkDatabaseLines, so builder and checker have
 * to agree on the format. The save tests use a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "maintenance/dbcheck.h"
#include "maintenance/editsave.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// The line starts at the third cell; the file name, the date and the last cell never reach it.
const std::vector<std::string> kRow = {"file.vpx", "2020-01-01", "Big Game", "1.0",      "$0A1B2C3D",
                                       "Joe",      "1980",       "Bally",    "Historic", "bg.jpg/f1.jpg",
                                       "bgrules",  "y",          "x",        "8"};

}  // namespace

// The closing backslash is the eleventh separator, after the "x".
TEST(EditedDatabaseSave, VisualPinballLineHasElevenSeparatorsAndPassesTheCheck) {
    const std::string line = editedDatabaseLine(kRow, Family::VisualPinball);
    EXPECT_EQ(line, "Big Game\\1.0\\$0A1B2C3D\\Joe\\1980\\Bally\\Historic\\bg.jpg/f1.jpg\\bgrules\\y\\x\\");
    EXPECT_EQ(checkDatabaseLines({line}, Family::VisualPinball), "");
}

TEST(EditedDatabaseSave, FuturePinballLineHasTenFieldsWithoutTheMark) {
    const std::string line = editedDatabaseLine(kRow, Family::FuturePinball);
    EXPECT_EQ(line, "Big Game\\1.0\\$0A1B2C3D\\Joe\\1980\\Bally\\Historic\\bg.jpg/f1.jpg\\bgrules\\y");
    EXPECT_EQ(checkDatabaseLines({line}, Family::FuturePinball), "");
}

// The former ".old" is overwritten, so one earlier state is kept.
TEST(EditedDatabaseSave, PreviousFileIsKeptAsOld) {
    test::TempDir dir;
    dir.write("Tablecrate.FPdat", "before\r\n");
    dir.write("Tablecrate.FPdat.old", "older\r\n");
    saveEditedDatabase(dir.path(), Family::FuturePinball, {"a", "b"});
    EXPECT_EQ(dir.read("Tablecrate.FPdat"), "a\r\nb\r\n");
    EXPECT_EQ(dir.read("Tablecrate.FPdat.old"), "before\r\n");
}

// 4096 characters exceed the limit, so the write surely fails.
TEST(EditedDatabaseSave, FailedSaveLeavesTheDatabaseAsItWas) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "before\r\n");
    {
        test::FileSizeLimit full(4);  // a disk that takes no more than a few bytes
        EXPECT_THROW(saveEditedDatabase(dir.path(), Family::VisualPinball, {std::string(4096, 'a')}),
                     FileError);
    }
    EXPECT_EQ(dir.read("Tablecrate.dat"), "before\r\n");
}
