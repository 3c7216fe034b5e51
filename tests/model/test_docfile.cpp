// Compound-file access on real table files and on files written with libgsf.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "compound_writer.h"
#include "support/tempdir.h"
#include "tablefiles/docfile.h"

using namespace tc;
using tctest::CompoundFile;

namespace {

// Ends in a slash, so the cases below append a bare file name to it.
const std::string kReal = std::string(TABLECRATE_TESTDATA) + "/real/";

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can only stand in a function
// returning void. A failed read is therefore recorded, and the caller still gets whatever bytes
// were collected.
std::string readAll(TDocFileStream& stream) {
    std::string bytes;
    EXPECT_TRUE(stream.readToEnd(bytes));
    return bytes;
}

// Keeps the elements in the order they are visited, so callers can check the directory order as
// well as the contents. The visitor returns true to go on; returning false would end the walk
// after the first element.
std::vector<std::pair<std::string, int>> elementsOf(TDocFileStorage& storage) {
    std::vector<std::pair<std::string, int>> seen;
    EXPECT_TRUE(storage.enumerateElements([&](const std::string& name, int type) {
        seen.emplace_back(name, type);
        return true;
    }));
    return seen;
}

// Each test gets its own directory and a freshly written file, so a test may overwrite the file,
// lock it or change its mode without affecting the others.
class DocFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Data is never declared as a storage, only named in the paths of its children, yet the
        // tests expect to find it as one. The sizes matter too: the short streams fall below the
        // format's usual 4096-byte cutoff and are kept in small blocks, while Top with its 5000
        // bytes goes into ordinary sectors, so both read paths are exercised.
        CompoundFile()
            .stream("Data/Digits", "0123456789")
            .stream("Data/Empty", "")
            .storage("Data/Inner")
            .stream("Data/Inner/Deep", "deep")
            .stream("Top", std::string(5000, 'x'))  // larger than a small block stream
            .write(file);
    }
    test::TempDir dir;
    // Must stay below dir, since members are initialised in declaration order and this path is
    // built from it.
    std::string file = dir / "table.vpt";
};

}  // namespace

TEST_F(DocFileTest, RecognisesCompoundFilesByTheirSignature) {
    std::string header(512, '\0');
    // The array holds nine bytes with its terminating NUL, which is why the uses below pass the
    // length 8 explicitly.
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // Swaps eight bytes for eight, so the header keeps its 512 bytes and everything after the
    // signature is zero.
    header.replace(0, 8, signature, 8);
    struct Case {
        std::string name;
        std::string path;
        bool expected;
    };
    // The cases pin down how shallow the check is: eight signature bytes alone are too few, but a
    // 512-byte block with nothing valid after the signature is accepted. Recognition therefore
    // does not promise that the file can be opened.
    const std::vector<Case> cases = {
        {"written compound file", file, true},
        {"real table file", kReal + "jp_rubber_objects_3.2.vpx", true},
        {"old real table file", kReal + "vp8_basetable16.vpt", true},
        {"text file named .vpt", dir.write("text.vpt", "Table Name\r\nnot a table\r\n"), false},
        {"empty file", dir.write("empty.vpt", ""), false},
        {"signature only", dir.write("short.vpt", std::string(signature, 8)), false},
        {"signature and header", dir.write("header.vpt", header), true},
        {"missing file", dir / "missing.vpt", false},
        {"directory", dir.path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isStorageFile(c.path), c.expected) << c.name;
}

TEST_F(DocFileTest, OpensOnlyCompoundFilesAndOnlyForReading) {
    EXPECT_NE(openStorageFile(file, kReadShared), nullptr);
    EXPECT_NE(openStorageFile(file, STGM_READ | STGM_SHARE_EXCLUSIVE), nullptr);
    EXPECT_EQ(openStorageFile(file, STGM_READWRITE | STGM_SHARE_EXCLUSIVE), nullptr);
    EXPECT_EQ(openStorageFile(file, STGM_WRITE), nullptr);
    // At 2000 bytes the text is longer than a 512-byte header, so it has to be refused for its
    // content and not for its size.
    EXPECT_EQ(openStorageFile(dir.write("text.vpt", std::string(2000, 'a')), kReadShared), nullptr);
    EXPECT_EQ(openStorageFile(dir / "missing.vpt", kReadShared), nullptr);
    EXPECT_EQ(openStorageFile(dir.path(), kReadShared), nullptr);
    // A damaged header behind a good signature.
    std::string bad(4096, '\xFF');
    // Only the first eight bytes become valid; the other 4088 stay 0xFF. The same bytes are tried
    // from disk and from memory, as both ways in must refuse them.
    bad.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    EXPECT_EQ(openStorageFile(dir.write("bad.vpt", bad), kReadShared), nullptr);
    EXPECT_EQ(openStorageMemory(bad), nullptr);
    EXPECT_NE(openStorageMemory(test::TempDir::readFile(file)), nullptr);
}

TEST_F(DocFileTest, ReadOnlyAndLockedFilesStillOpen) {
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    auto root = openStorageFile(file, kReadShared);
    ASSERT_NE(root, nullptr);
    auto data = root->openStorage("Data", kReadShared);
    ASSERT_NE(data, nullptr);
    auto digits = data->openStream("Digits", kReadShared);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(readAll(*digits), "0123456789");

    // Another program holding the file open and locked does not keep us out, nor does a
    // second reader of our own.
    ::chmod(file.c_str(), 0644);
    // Opening for writing needs the mode restored just above, and the exclusive fcntl lock further
    // down needs a descriptor that is open for writing.
    int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file description, so it would also hold up a reader in this
    // same process if that reader asked for a lock of its own.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The braces zero the start and length. Counted from SEEK_SET, start 0 and length 0 cover the
    // whole file, however long it is.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
    // The root, data and digits objects from above are still alive here, which makes this the
    // second reader.
    auto second = openStorageFile(file, kReadShared);
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(isStorageFile(file));
    ::close(fd);
}

TEST_F(DocFileTest, OpensStoragesAndStreamsByName) {
    auto root = openStorageFile(file, kReadShared);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->lastError.empty());

    auto missing = root->openStorage("TableInfo", kReadShared);
    EXPECT_EQ(missing, nullptr);
    // The error is left on the storage that was asked, since a failed open returns no object that
    // could carry it.
    EXPECT_EQ(root->lastError, "\"TableInfo\" could not be found.");

    // A stream is no storage and a storage no stream.
    EXPECT_EQ(root->openStorage("Top", kReadShared), nullptr);
    EXPECT_FALSE(root->lastError.empty());
    EXPECT_EQ(root->openStream("Data", kReadShared), nullptr);
    EXPECT_FALSE(root->lastError.empty());

    // A success clears the last error.
    auto data = root->openStorage("Data", kReadShared);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(root->lastError.empty());

    // Write access is refused.
    EXPECT_EQ(data->openStream("Digits", STGM_READWRITE | STGM_SHARE_EXCLUSIVE), nullptr);
    EXPECT_FALSE(data->lastError.empty());

    // Names are looked up without regard to case, as the format compares them.
    auto digits = data->openStream("DIGITS", kReadShared);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(readAll(*digits), "0123456789");
    auto inner = data->openStorage("inner", kReadShared);
    ASSERT_NE(inner, nullptr);
    auto deep = inner->openStream("Deep", kReadShared);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(readAll(*deep), "deep");

    auto top = root->openStream("Top", kReadShared);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->size(), 5000);
    EXPECT_EQ(readAll(*top), std::string(5000, 'x'));
}

TEST_F(DocFileTest, ExactNameWinsOverOneThatDiffersInCase) {
    // Replaces the fixture's file with one whose two streams differ only in case. Both names are
    // asked for, because a lookup that took the first match regardless of case would return the
    // same stream twice and fail one of the two comparisons.
    CompoundFile().stream("S/Name", "exact").stream("S/NAME", "upper").write(file);
    auto root = openStorageFile(file, kReadShared);
    ASSERT_NE(root, nullptr);
    auto s = root->openStorage("S", kReadShared);
    ASSERT_NE(s, nullptr);
    auto exact = s->openStream("Name", kReadShared);
    auto upper = s->openStream("NAME", kReadShared);
    ASSERT_NE(exact, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(readAll(*exact), "exact");
    EXPECT_EQ(readAll(*upper), "upper");
}

TEST_F(DocFileTest, StreamReadsAndSeeksLikeAStream) {
    auto root = openStorageFile(file, kReadShared);
    auto data = root->openStorage("Data", kReadShared);
    auto s = data->openStream("Digits", kReadShared);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->lastError.empty());
    char buffer[16] = {};

    // The position is carried through the whole test: reading 4 leaves it at 4, seeking 2 on gives
    // 6, and a request for 16 then yields just the 4 bytes left of the 10. The next read returns 0
    // with no error, which is how the end of the stream differs from a failure, reported as -1.
    EXPECT_EQ(s->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(s->Seek(2, TDocFileStream::soCurrent), 6);
    EXPECT_EQ(s->Read(buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(s->Read(buffer, 16), 0);
    EXPECT_TRUE(s->lastError.empty());
    EXPECT_EQ(s->Read(buffer, 0), 0);

    // The offset is added to the size: 10 - 3 = 7, and the byte there is '7'.
    EXPECT_EQ(s->Seek(-3, TDocFileStream::soEnd), 7);
    EXPECT_EQ(s->Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '7');
    EXPECT_EQ(s->Seek(5, TDocFileStream::soEnd), 15);  // past the end: allowed, reads nothing
    EXPECT_EQ(s->Read(buffer, 4), 0);

    EXPECT_EQ(s->Seek(-1, TDocFileStream::soBeginning), -1);
    EXPECT_FALSE(s->lastError.empty());
    EXPECT_EQ(s->position(), 15);  // a failed seek leaves the position
    // Depends on the position still being 15, since 15 + INT_MAX goes beyond the int range. From
    // position 0 the sum would still fit.
    EXPECT_EQ(s->Seek(INT_MAX, TDocFileStream::soCurrent), -1);
    EXPECT_EQ(s->Seek(0, TDocFileStream::soBeginning), 0);
    EXPECT_TRUE(s->lastError.empty());
    EXPECT_EQ(s->Read(buffer, -1), -1);

    // Streams are read-only: writing fails and leaves the file as it was.
    EXPECT_EQ(s->Write("ab", 2), -1);
    EXPECT_FALSE(s->lastError.empty());
    EXPECT_FALSE(s->SetSize(3));
    EXPECT_FALSE(s->lastError.empty());
    EXPECT_EQ(readAll(*s), "0123456789");
}

TEST_F(DocFileTest, EmptyStreamReadsNothing) {
    auto root = openStorageFile(file, kReadShared);
    auto data = root->openStorage("Data", kReadShared);
    auto empty = data->openStream("Empty", kReadShared);
    ASSERT_NE(empty, nullptr);
    char buffer[4];
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(empty->Read(buffer, 4), 0);
    EXPECT_TRUE(empty->lastError.empty());
}

// Each call must fail through its return value and lastError instead of touching the null object.
// The constructor already sets an error, and the stream's constructor text ends in an exclamation
// mark that the text set by its methods lacks, so the comparisons are exact on purpose.
TEST(DocFileNil, WrappersWithoutObjectFailWithTheirTexts) {
    TDocFileStorage storage(nullptr);
    EXPECT_EQ(storage.lastError, "Storage is nil");
    EXPECT_EQ(storage.openStream("x", kReadShared), nullptr);
    EXPECT_EQ(storage.lastError, "Storage is nil");
    EXPECT_EQ(storage.openStorage("x", kReadShared), nullptr);
    EXPECT_FALSE(storage.enumerateElements([](const std::string&, int) { return true; }));
    EXPECT_EQ(storage.lastError, "Storage is nil");

    TDocFileStream stream(nullptr);
    EXPECT_EQ(stream.lastError, "Stream is nil!");
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), -1);
    EXPECT_EQ(stream.lastError, "Stream is nil");
    EXPECT_EQ(stream.Write(buffer, 4), -1);
    EXPECT_EQ(stream.Seek(0, TDocFileStream::soBeginning), -1);
    EXPECT_FALSE(stream.SetSize(0));
    EXPECT_EQ(stream.lastError, "Stream is nil");
}

TEST_F(DocFileTest, EnumeratesElementsWithTheirTypes) {
    auto root = openStorageFile(file, kReadShared);
    auto rootElements = elementsOf(*root);
    std::vector<std::pair<std::string, int>> expectedRoot = {{"Top", STGTY_STREAM}, {"Data", STGTY_STORAGE}};
    EXPECT_EQ(rootElements, expectedRoot);  // shorter names first, as the directory keeps them

    auto data = root->openStorage("Data", kReadShared);
    auto elements = elementsOf(*data);
    // Empty and Inner have five letters each and are ordered alphabetically; Digits has six and
    // comes last. Deep is absent because only direct children are visited.
    std::vector<std::pair<std::string, int>> expected = {
        {"Empty", STGTY_STREAM}, {"Inner", STGTY_STORAGE}, {"Digits", STGTY_STREAM}};
    EXPECT_EQ(elements, expected);

    // The visitor may open each element from within the visit.
    std::string contents;
    data->enumerateElements([&](const std::string& name, int type) {
        if (type == STGTY_STREAM) {
            auto s = data->openStream(name, kReadShared);
            EXPECT_NE(s, nullptr) << name;
            // EXPECT_NE does not leave the lambda, so the pointer is tested again before it is
            // dereferenced.
            if (s) contents += name + "=" + readAll(*s) + ";";
        }
        return true;
    });
    EXPECT_EQ(contents, "Empty=;Digits=0123456789;");
}

TEST_F(DocFileTest, VisitorStopsTheEnumeration) {
    auto root = openStorageFile(file, kReadShared);
    auto data = root->openStorage("Data", kReadShared);
    int visits = 0;
    // Stopping early counts as success: the result is true although only one of the three elements
    // was visited. False is what a storage without an object returns.
    EXPECT_TRUE(data->enumerateElements([&](const std::string&, int) {
        ++visits;
        return false;
    }));
    EXPECT_EQ(visits, 1);
}

TEST(DocFileReal, EnumeratesTheRealTableInfoStorage) {
    auto root = openStorageFile(kReal + "jp_rubber_objects_3.2.vpx", kReadShared);
    ASSERT_NE(root, nullptr);
    auto info = root->openStorage("TableInfo", kReadShared);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, type] : elementsOf(*info)) {
        EXPECT_EQ(type, STGTY_STREAM) << name;
        names.push_back(name);
    }
    // Ordered by length first, from 9 letters to 16, and alphabetically within a length, as with
    // AuthorEmail before ReleaseDate at 11.
    const std::vector<std::string> expected = {
        "TableName",    "AuthorName",   "TableRules",    "AuthorEmail",   "ReleaseDate",
        "TableSaveRev", "TableVersion", "AuthorWebSite", "TableSaveDate", "TableDescription"};
    EXPECT_EQ(names, expected);

    auto old = openStorageFile(kReal + "vp8_basetable16.vpt", kReadShared);
    ASSERT_NE(old, nullptr);
    // The older table opens normally but has no such storage, so callers must be ready for a null
    // result on a valid file.
    EXPECT_EQ(old->openStorage("TableInfo", kReadShared), nullptr);
    EXPECT_EQ(old->lastError, "\"TableInfo\" could not be found.");
}
