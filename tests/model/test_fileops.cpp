/*
 * Checks copying, moving and querying files on real files in a temporary directory. Failures of
 * copying and moving are expected as exceptions, while the queries answer a missing file with a
 * plain value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/fileops.h"
#include "support/tempdir.h"

using namespace tc;

TEST(CopyFile, IntoDirectoryAndErrorsNameTheFile) {
    test::TempDir dir;
    std::string big(100000, 'x');
    dir.write("a.jpg", big);
    std::filesystem::create_directory(dir / "Screenshots");
    // The target is a directory, so the copy goes inside it under the source's own name.
    copyFile(dir / "a.jpg", dir / "Screenshots");
    EXPECT_EQ(dir.read("Screenshots/a.jpg"), big);
    copyFile(dir / "a.jpg", dir / "b.jpg");
    EXPECT_EQ(dir.read("b.jpg"), big);

    try {
        copyFile(dir / "missing.jpg", dir / "c.jpg");
        FAIL();
    } catch (const FileError& e) {
        // The message names the side that failed: the source here, the destination in the next
        // case.
        EXPECT_NE(std::string(e.what()).find("missing.jpg"), std::string::npos);
    }
    try {
        copyFile(dir / "a.jpg", dir / "nodir/c.jpg");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("nodir/c.jpg"), std::string::npos);
    }
}

TEST(MoveFile, RenamesOrCopiesOverAnExistingFile) {
    test::TempDir dir;
    dir.write("a.new", "new");
    moveFile(dir / "a.new", dir / "a");
    EXPECT_EQ(dir.read("a"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.new"));

    dir.write("b.new", "newer");
    moveFile(dir / "b.new", dir / "a");  // destination exists: copied, source stays
    EXPECT_EQ(dir.read("a"), "newer");
    EXPECT_TRUE(std::filesystem::exists(dir / "b.new"));
}

TEST(MoveFile, ReadOnlySourceCannotMoveOverAnExistingFile) {
    test::TempDir dir;
    dir.write("src", "x");
    dir.write("dst", "y");
    ::chmod((dir / "src").c_str(), 0444);
    // A plain rename would depend on the directory's permissions and not on the file's mode, so
    // the refusal has to come from moveFile.
    EXPECT_THROW(moveFile(dir / "src", dir / "dst"), EFCantMove);
}

TEST(FileSizeAndAttributes, Basics) {
    test::TempDir dir;
    dir.write("f", "12345");
    dir.write(".hidden", "");
    EXPECT_EQ(fileSizeOf(dir / "f"), 5);
    EXPECT_EQ(fileSizeOf(dir / "none"), -1);
    // A directory gives -1 like a missing file, so the result does not tell the two apart.
    EXPECT_EQ(fileSizeOf(dir.path()), -1);
    // The leading dot of the name is what makes a file hidden.
    EXPECT_TRUE(hasAttributes(dir / ".hidden", faHidden));
    EXPECT_FALSE(hasAttributes(dir / "f", faHidden));
    EXPECT_TRUE(hasAttributes(dir.path(), faDirectory));
    ::chmod((dir / "f").c_str(), 0444);
    EXPECT_TRUE(hasAttributes(dir / "f", faReadOnly));
    EXPECT_FALSE(hasAttributes(dir / "none", faReadOnly));
}
