// Reading table information out of real table files and out of table files written here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "compound_writer.h"
#include "support/tempdir.h"
#include "tablefiles/docfile.h"
#include "tablefiles/tableinfo.h"
#include "tablefiles/tabletext.h"

using namespace tc;
using tctest::CompoundFile;
using tctest::fpChunk;
using tctest::fpString;
using tctest::le32;
using tctest::utf16le;

namespace {

// Ends in a slash, so that file names can be appended directly.
const std::string kReal = std::string(TABLECRATE_TESTDATA) + "/real/";

// Checks the status and returns the record either way. The check does not end the test, so after
// an unexpected status the field checks that follow fail as well. Tests of files without
// information pass the status they expect.
TableInformation readFile(const std::string& path, Family family = Family::VisualPinball, bool skip = false,
                          TableInfoStatus expected = TableInfoStatus::Read) {
    TableInformation info;
    EXPECT_EQ(readTableInformation(path, family, skip, info), expected) << path;
    return info;
}

// "Table Data" of a Future Pinball table with every field read.
std::string fullTableData() {
    // The first and last chunks have tags the reader does not know and must pass over. The rules
    // chunk differs from the others: a four-byte value stands before its string.
    return fpChunk(0x11111111, "unread data") + fpChunk(kFpTagName, fpString(utf16le("Space Station"))) +
           fpChunk(kFpTagAuthor, fpString(utf16le("Jane Doe, Joe"))) +
           fpChunk(kFpTagVersion, fpString(utf16le("1.02"))) +
           fpChunk(kFpTagReleaseDate, fpString(utf16le("12.03.2005"))) +
           fpChunk(kFpTagEmail, fpString(utf16le("jane@example.org"))) +
           fpChunk(kFpTagWebSite, fpString(utf16le("http://example.org/"))) +
           fpChunk(kFpTagDescription, fpString(utf16le("A station\r\nin space"))) +
           fpChunk(kFpTagRules, le32(77) + fpString("Shoot the ramps")) + fpChunk(0x22222222, "");
}

}  // namespace

// ---- texts stored in table files ----

TEST(TableText, SixteenBitTextBecomesStoredText) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"ASCII", utf16le("Abc"), "Abc"},
        {"empty", "", ""},
        {"Latin-1 letter stays one byte", utf16le("Caf\u00e9"), "Caf\xE9"},
        {"euro sign in Windows-1252", utf16le("5 \u20ac"), "5 \x80"},
        {"character beyond Windows-1252 keeps UTF-8", utf16le("\u0141\u00f3d\u017a"), "\u0141\u00f3d\u017a"},
        {"surrogate pair", utf16le("a\U0001F600"), "a\U0001F600"},
        {"lone surrogate", std::string("A\0\x00\xD8", 4), "A\uFFFD"},
        {"zero characters dropped", std::string("A\0\0\0B\0", 6), "AB"},
        {"odd last byte", std::string("A\0B", 3), "AB"},
        {"line ends and tabs kept", utf16le("a\r\nb\tc"), "a\r\nb\tc"},
    };
    for (const Case& c : cases) EXPECT_EQ(textFromUtf16le(c.bytes), c.text) << c.what;
}

TEST(TableText, StringsOfUnknownWidth) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // Nothing but the bytes tells the width. A single zero at the end of "Table" is a terminator
    // and does not make the text 16-bit, while 16-bit text that lost its last byte is still
    // recognized: five bytes of "Tab" give all three letters.
    const std::vector<Case> cases = {
        {"8-bit", "Table", "Table"},
        {"8-bit with terminator", std::string("Table\0", 6), "Table"},
        {"8-bit Windows-1252 kept", "Caf\xE9", "Caf\xE9"},
        {"16-bit", utf16le("Table"), "Table"},
        {"16-bit one character", utf16le("T"), "T"},
        {"16-bit beyond Latin-1", utf16le("x\u0141"), "x\u0141"},
        {"16-bit cut at an odd byte", utf16le("Tab").substr(0, 5), "Tab"},
        {"zero bytes inside odd length", std::string("A\0B", 3), "AB"},
    };
    for (const Case& c : cases) EXPECT_EQ(textFromTableString(c.bytes), c.text) << c.what;
}

TEST(TableText, ImageFormatsByContent) {
    EXPECT_EQ(detectImageFormat(tctest::tinyJpeg()), ImageFormat::Jpeg);
    EXPECT_EQ(detectImageFormat(tctest::tinyPng()), ImageFormat::Png);
    EXPECT_EQ(detectImageFormat("GIF89a\x01\x00"), ImageFormat::Gif);
    // The letters "BM" alone are not enough for a bitmap, as the next check shows. The data behind
    // them has to be long enough as well.
    EXPECT_EQ(detectImageFormat("BM" + std::string(60, '\0')), ImageFormat::Bmp);
    EXPECT_EQ(detectImageFormat("BM"), ImageFormat::Unknown);
    EXPECT_EQ(detectImageFormat("not a picture"), ImageFormat::Unknown);
    // No data is None, which has an empty name, while data of no known format is Unknown, which
    // has a name to show.
    EXPECT_EQ(detectImageFormat(""), ImageFormat::None);
    EXPECT_STREQ(imageFormatName(ImageFormat::Jpeg), "JPEG");
    EXPECT_STREQ(imageFormatName(ImageFormat::Png), "PNG");
    EXPECT_STREQ(imageFormatName(ImageFormat::Unknown), "unknown");
    EXPECT_STREQ(imageFormatName(ImageFormat::None), "");
}

// ---- real table files ----

TEST(TableInfoReal, ReadsTheInformationOfRealTables) {
    TableInformation jp = readFile(kReal + "jp_rubber_objects_3.2.vpx");
    EXPECT_EQ(jp.tableName, "Count Down");
    EXPECT_EQ(jp.authorName, "jpsalas");
    EXPECT_EQ(jp.tableVersion, "1.0.0");
    EXPECT_EQ(jp.releaseDate, "17.05.2018");
    EXPECT_EQ(jp.authorEmail, "jpsalas@online.no");
    EXPECT_EQ(jp.authorWebSite, "http://sofie40.no/jpsalas");
    EXPECT_EQ(jp.tableBlurb, "");
    // rfind with position 0 can only match at the start, so this checks how the description begins
    // without fixing the rest of it.
    EXPECT_EQ(jp.tableDescription.rfind("Based on the Gottlieb table from 1978.", 0), 0u);
    EXPECT_NE(jp.tableDescription.find("\r\n"), std::string::npos);
    EXPECT_NE(jp.tableRules.find('\t'), std::string::npos);
    EXPECT_NE(jp.tableRules.find("COUNT-DOWN"), std::string::npos);
    EXPECT_EQ(jp.customFieldNames(), (std::vector<std::string>{"TableSaveRev", "TableSaveDate"}));
    EXPECT_EQ(jp.customFieldText("TableSaveRev"), "162");
    // The file has no picture to read, and the flag says so without the read failing.
    EXPECT_FALSE(jp.screenshotRead);
    EXPECT_FALSE(jp.isFuturePinball());

    TableInformation stripped = readFile(kReal + "strippedTable.vpx");
    EXPECT_EQ(stripped.tableName, "Visual Pinball Demo Table");
    EXPECT_EQ(stripped.tableVersion, "1.3");
    // A field the file does not fill stays empty and does not keep the others from being read.
    EXPECT_EQ(stripped.authorName, "");
    EXPECT_FALSE(stripped.authorWebSite.empty());
    EXPECT_FALSE(stripped.tableDescription.empty());

    TableInformation bumper = readFile(kReal + "vpxjs_table-bumper.vpx");
    // Listed in the order of standardFields(), because the loop below compares the two by
    // position.
    const std::vector<std::string> placeholders = {"Table Name",   "Table Author", "Version",
                                                   "Release Date", "E-Mail",       "Web Site",
                                                   "Short Blurb",  "Description",  "Rules"};
    auto fields = bumper.standardFields();
    // Has to end the test on a mismatch, since the loop uses the index of one list for the other.
    ASSERT_EQ(fields.size(), placeholders.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(*fields[i].second, placeholders[i]) << fields[i].first;
    // Custom fields are one flat list in which names and texts alternate.
    EXPECT_EQ(bumper.customFields, (std::vector<std::string>{"CustomInfo1", "CustomValue1"}));

    // An older table: the storage is there but empty.
    TableInformation empty = readFile(kReal + "vp9_res_table.vpt");
    // An empty storage counts as read and gives empty fields. Only a missing storage, as in the
    // next file, has a status of its own.
    for (const auto& [name, value] : empty.standardFields()) EXPECT_EQ(*value, "") << name;
    EXPECT_TRUE(empty.customFields.empty());

    // A very old table has no information storage at all.
    readFile(kReal + "vp8_basetable16.vpt", Family::VisualPinball, false,
             TableInfoStatus::NoInformationStorage);
    // Read as a Future Pinball table, a Visual Pinball file has none either.
    readFile(kReal + "jp_rubber_objects_3.2.vpx", Family::FuturePinball, false,
             TableInfoStatus::NoInformationStorage);
}

// ---- Visual Pinball files written here ----

class VpTableInfoTest : public ::testing::Test {
protected:
    // Has to be declared before the path below, which is built from it: members are initialized in
    // the order of their declaration.
    test::TempDir dir;
    std::string file = dir / "table.vpt";
};

TEST_F(VpTableInfoTest, ReadsFieldsCustomFieldsAndScreenshot) {
    // Each pair becomes a stream of the TableInfo storage. Standard names are matched with their
    // letter case, so "tablename" at the end must not overwrite "TableName" but become a custom
    // field.
    tctest::vpTable({{"TableName", "Big Game"},
                     {"AuthorName", "Joe, Ann"},
                     {"TableVersion", "2.1"},
                     {"ReleaseDate", "2005-03-12"},
                     {"AuthorEmail", "joe@example.org"},
                     {"AuthorWebSite", "http://example.org"},
                     {"TableBlurb", "Short"},
                     {"TableDescription", "Line 1\r\nLine 2"},
                     {"TableRules", "Hit the \\ ramp\ttwice"},
                     {"COMPANYNAME", "Williams"},
                     {"CompanyYear", "1980"},
                     {"TABLETYPE", "Historic"},
                     {"tablename", "lower case is another field"}})
        .stream("TableInfo/Screenshot", tctest::tinyJpeg())
        .storage("TableInfo/NoStream")
        .write(file);
    TableInformation info = readFile(file);
    EXPECT_EQ(info.tableName, "Big Game");
    EXPECT_EQ(info.authorName, "Joe, Ann");
    EXPECT_EQ(info.tableVersion, "2.1");
    EXPECT_EQ(info.releaseDate, "2005-03-12");
    EXPECT_EQ(info.authorEmail, "joe@example.org");
    EXPECT_EQ(info.authorWebSite, "http://example.org");
    EXPECT_EQ(info.tableBlurb, "Short");
    EXPECT_EQ(info.tableDescription, "Line 1\r\nLine 2");
    EXPECT_EQ(info.tableRules, "Hit the \\ ramp\ttwice");

    // Custom fields in the order the storage lists them (shorter names first, then without
    // regard to case); a storage element is no field.
    EXPECT_EQ(info.customFields,
              (std::vector<std::string>{"tablename", "lower case is another field", "TABLETYPE", "Historic",
                                        "COMPANYNAME", "Williams", "CompanyYear", "1980"}));
    // Looking up a custom field ignores letter case, unlike the matching of standard names during
    // the read.
    EXPECT_EQ(info.customFieldText("COMPANYNAME"), "Williams");
    EXPECT_EQ(info.customFieldText("companyname"), "Williams");
    EXPECT_EQ(info.customFieldText("COMPANYYEAR"), "1980");
    // This lookup answers a missing name with an empty text, so it cannot tell a missing field
    // from an empty one. customFieldValue can, because it gives no value at all.
    EXPECT_EQ(info.customFieldText("Missing"), "");
    // The take-over looks at names only: a text equal to a name is no match.
    EXPECT_EQ(info.customFieldValue("COMPANYYEAR"), "1980");
    EXPECT_EQ(info.customFieldValue("TABLETYPE"), "Historic");
    EXPECT_EQ(info.customFieldValue("WILLIAMS"), std::nullopt);
    // The lookup goes through names and texts alike and returns the entry after the match.
    // "Williams" is entry 5, the text of COMPANYNAME, so the result is entry 6, the name of the
    // next field.
    EXPECT_EQ(info.customFieldText("Williams"), "CompanyYear");  // the dialog's lookup does match texts

    EXPECT_TRUE(info.screenshotRead);
    EXPECT_EQ(info.screenshot, tctest::tinyJpeg());
    EXPECT_EQ(info.screenshotFormat, ImageFormat::Jpeg);
}

TEST_F(VpTableInfoTest, ScreenshotIsKeptAsTheOriginalPicture) {
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        ImageFormat format;
    };
    // Bytes that are no known picture are still kept and count as read, with the format Unknown.
    // Only an empty stream counts as no screenshot.
    const std::vector<Case> cases = {
        {"PNG", tctest::tinyPng(), true, ImageFormat::Png},
        {"JPEG", tctest::tinyJpeg(), true, ImageFormat::Jpeg},
        {"no picture", "garbage bytes", true, ImageFormat::Unknown},
        {"empty stream", "", false, ImageFormat::None},
    };
    for (const Case& c : cases) {
        tctest::vpTable({{"TableName", "Pic"}}).stream("TableInfo/Screenshot", c.bytes).write(file);
        TableInformation info = readFile(file);
        EXPECT_EQ(info.screenshotRead, c.read) << c.what;
        EXPECT_EQ(info.screenshot, c.read ? c.bytes : "") << c.what;
        EXPECT_EQ(info.screenshotFormat, c.format) << c.what;
        // The screenshot stream must not turn up among the custom fields, whatever it holds.
        EXPECT_TRUE(info.customFields.empty()) << c.what;
    }
}

TEST_F(VpTableInfoTest, SuppressedExtractionSkipsRulesAndScreenshotOnly) {
    tctest::vpTable({{"TableName", "Mars"},
                     {"TableVersion", "1.2"},
                     {"AuthorName", "Ann"},
                     {"TableRules", "rules"},
                     {"TableBlurb", "blurb"},
                     {"Extra", "x"}})
        .stream("TableInfo/Screenshot", tctest::tinyPng())
        .write(file);
    struct Case {
        bool quiet;
        bool suppress;
        bool extracted;
    };
    // Rules and screenshot are left out only when both flags are set. Either flag alone changes
    // nothing.
    for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true},
                   Case{false, false, true}}) {
        // This overload takes the path from a table record. A record with nothing but its path set
        // is read as a Visual Pinball table.
        TableRecord entry;
        entry.filepath = file;
        TableInformation info;
        ASSERT_EQ(readTableInformation(entry, c.quiet, c.suppress, info), TableInfoStatus::Read);
        EXPECT_EQ(info.tableName, "Mars");
        EXPECT_EQ(info.tableVersion, "1.2");
        EXPECT_EQ(info.authorName, "Ann");
        // The blurb is read in all four cases, as are the custom fields.
        EXPECT_EQ(info.tableBlurb, "blurb");
        EXPECT_EQ(info.customFields, (std::vector<std::string>{"Extra", "x"}));
        EXPECT_EQ(info.tableRules, c.extracted ? "rules" : "") << c.quiet << c.suppress;
        EXPECT_EQ(info.screenshotRead, c.extracted) << c.quiet << c.suppress;
    }
}

TEST_F(VpTableInfoTest, EmptyStreamsGiveEmptyTextsAndEveryReadStartsAfresh) {
    CompoundFile()
        .stream("TableInfo/TableName", "")
        .stream("TableInfo/AuthorName", utf16le("Ann"))
        .stream("TableInfo/Note", "")
        .write(file);
    TableInformation info;
    // The record is filled with old values and passed to the reader directly, because readFile()
    // would start with a new one. A reader that only sets what it finds would leave the old custom
    // field and the screenshot flag behind.
    info.tableName = "left over";
    info.customFields = {"Old", "value"};
    info.screenshotRead = true;
    ASSERT_EQ(readTableInformation(file, Family::VisualPinball, false, info), TableInfoStatus::Read);
    EXPECT_EQ(info.tableName, "");
    EXPECT_EQ(info.authorName, "Ann");
    // A custom field with an empty stream keeps its place in the list with an empty text, so names
    // and texts go on alternating.
    EXPECT_EQ(info.customFields, (std::vector<std::string>{"Note", ""}));
    EXPECT_FALSE(info.screenshotRead);
}

TEST_F(VpTableInfoTest, FilesWithoutInformation) {
    struct Case {
        const char* what;
        std::string path;
        TableInfoStatus status;
    };
    // These two are written ahead of the list, which only names their paths. The other files are
    // created while the list is being built.
    CompoundFile().stream("GameStg/Version", le32(600)).write(dir / "noinfo.vpt");
    CompoundFile().stream("TableInfo", utf16le("a stream, no storage")).write(dir / "stream.vpt");
    // A file that is missing, empty or of another kind is no storage file. CannotOpen is for a
    // file that begins like a compound file but is broken behind its first eight bytes. A stream
    // named TableInfo does not pass for the storage of that name.
    const std::vector<Case> cases = {
        {"text file", dir.write("text.vpt", "TableName Big Game\r\n"), TableInfoStatus::NotStorageFile},
        {"empty file", dir.write("empty.vpt", ""), TableInfoStatus::NotStorageFile},
        {"missing file", dir / "missing.vpt", TableInfoStatus::NotStorageFile},
        {"damaged compound file",
         dir.write("bad.vpt", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1000, '\xFF')),
         TableInfoStatus::CannotOpen},
        {"no TableInfo storage", dir / "noinfo.vpt", TableInfoStatus::NoInformationStorage},
        {"TableInfo is a stream", dir / "stream.vpt", TableInfoStatus::NoInformationStorage},
    };
    for (const Case& c : cases) {
        TableInformation info;
        // The record has to be emptied when the read fails too, or a caller would show the fields
        // of the table read before.
        info.tableName = "left over";
        EXPECT_EQ(readTableInformation(c.path, Family::VisualPinball, false, info), c.status) << c.what;
        EXPECT_EQ(info.tableName, "") << c.what;
    }
}

TEST_F(VpTableInfoTest, ReadOnlyTableFileShowsItsInformation) {
    tctest::vpTable({{"TableName", "Locked"}}).write(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // With the directory closed to writing as well, the read must not depend on creating a file
    // beside the table. The checks below do not end the test, so the last line is reached and
    // gives the directory back its write permission, without which its contents could not be
    // deleted.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    TableInformation info = readFile(file);
    EXPECT_EQ(info.tableName, "Locked");
    ::chmod(dir.path().c_str(), 0755);
}

// ---- Future Pinball files written here ----

class FpTableInfoTest : public ::testing::Test {
protected:
    // Writes the bytes as the "Table Data" stream of a new file over the previous one and reads it
    // back. The read must succeed even if the chunks are damaged, since readFile() expects the
    // status Read.
    TableInformation readData(const std::string& tableData, bool skip = false) {
        tctest::fpTable(tableData).write(file);
        return readFile(file, Family::FuturePinball, skip);
    }
    test::TempDir dir;
    std::string file = dir / "table.fpt";
};

TEST_F(FpTableInfoTest, ReadsEveryTaggedField) {
    TableInformation info = readData(fullTableData());
    EXPECT_TRUE(info.isFuturePinball());
    EXPECT_EQ(info.tableName, "Space Station");
    EXPECT_EQ(info.authorName, "Jane Doe, Joe");
    EXPECT_EQ(info.tableVersion, "1.02");
    EXPECT_EQ(info.releaseDate, "12.03.2005");
    EXPECT_EQ(info.authorEmail, "jane@example.org");
    EXPECT_EQ(info.authorWebSite, "http://example.org/");
    EXPECT_EQ(info.tableDescription, "A station\r\nin space");
    // The reader puts a fixed note in front of the rules. The value that precedes the string in
    // the chunk does not show up in the text.
    EXPECT_EQ(info.tableRules, std::string(kFpRulesNote) + "Shoot the ramps");
    EXPECT_EQ(info.tableRules.rfind("Note: Future Pinball table rules are compressed", 0), 0u);
    EXPECT_EQ(info.tableBlurb, "");
    // The two chunks with unknown tags are dropped and do not become custom fields.
    EXPECT_TRUE(info.customFields.empty());
    EXPECT_FALSE(info.screenshotRead);
}

TEST_F(FpTableInfoTest, ChunkEdgeCases) {
    struct Case {
        const char* what;
        std::string data;
        std::string name;
        std::string author;
    };
    // A chunk's own length decides where the next one starts, not the string inside it. A string
    // that claims 50 bytes but has 5 gives "Trunc", and the author behind it is still found; spare
    // bytes after a string are skipped the same way. If the stream itself ends early, as with a
    // string of 40 bytes of which 3 exist, the part that is there counts. A length of 0 ends the
    // data, so an author behind it stays empty.
    const std::vector<Case> cases = {
        {"first chunk of length 0", le32(0) + fullTableData(), "", ""},
        {"empty stream", "", "", ""},
        {"length 0 later ends the data",
         fpChunk(kFpTagName, fpString("First")) + le32(0) + fpChunk(kFpTagAuthor, fpString("Ann")), "First",
         ""},
        {"repeated tag overwrites",
         fpChunk(kFpTagName, fpString("First")) + fpChunk(kFpTagAuthor, fpString("Ann")) +
             fpChunk(kFpTagName, fpString("Second")),
         "Second", "Ann"},
        {"string longer than its chunk",
         fpChunk(kFpTagName, le32(50) + "Trunc") + fpChunk(kFpTagAuthor, fpString("Ann")), "Trunc", "Ann"},
        {"string longer than the stream",
         fpChunk(kFpTagAuthor, fpString("Ann")) + le32(60) + le32(kFpTagName) + le32(40) + "Cut", "Cut",
         "Ann"},
        {"chunk without string", fpChunk(kFpTagName, "") + fpChunk(kFpTagAuthor, fpString("Ann")), "", "Ann"},
        {"chunk with spare data",
         fpChunk(kFpTagName, fpString("Spare") + "more bytes") + fpChunk(kFpTagAuthor, fpString("Ann")),
         "Spare", "Ann"},
        {"8-bit strings", fpChunk(kFpTagName, fpString("Eight")) + fpChunk(kFpTagAuthor, fpString("Bit")),
         "Eight", "Bit"},
    };
    for (const Case& c : cases) {
        TableInformation info = readData(c.data);
        EXPECT_EQ(info.tableName, c.name) << c.what;
        EXPECT_EQ(info.authorName, c.author) << c.what;
    }
}

TEST_F(FpTableInfoTest, RulesNeedTheirValueAndAreSkippedWhenSuppressed) {
    // Skipping the rules leaves out the note as well, so the field is really empty.
    EXPECT_EQ(readData(fullTableData(), true).tableRules, "");
    EXPECT_EQ(readData(fullTableData(), true).tableName, "Space Station");
    // Rules chunk too short for its value: the note alone.
    EXPECT_EQ(readData(fpChunk(kFpTagRules, "\x01\x02")).tableRules, kFpRulesNote);
}

TEST_F(FpTableInfoTest, OtherStreamsAreNoFieldsAndTableDataEndsTheWalk) {
    // "Table Data" comes before the longer "TableCustomInfo" and after the shorter "Notes":
    // the walk ends with "Table Data".
    CompoundFile()
        .stream("Future Pinball/Notes", utf16le("ignored"))
        .stream("Future Pinball/Table Data", fpChunk(kFpTagName, fpString("Walk")))
        .stream("Future Pinball/TableCustomInfo", utf16le("ignored"))
        .stream("Future Pinball/Screenshot", "")
        .write(file);
    // "Screenshot" is as long as "Table Data" and sorts before it, so the walk does meet that
    // stream. Being empty, it gives no screenshot.
    TableInformation info = readFile(file, Family::FuturePinball);
    EXPECT_EQ(info.tableName, "Walk");
    EXPECT_TRUE(info.customFields.empty());
    EXPECT_FALSE(info.screenshotRead);

    // A Future Pinball file without "Table Data" reads nothing, and without its storage it
    // has no information.
    CompoundFile().stream("Future Pinball/Table MAC", "x").write(file);
    // Here the storage exists, so the status is Read although no field was found.
    EXPECT_EQ(readFile(file, Family::FuturePinball).tableName, "");
    // The data is complete but lies in a storage of another name, where the reader does not look.
    CompoundFile().stream("Other/Table Data", fullTableData()).write(file);
    readFile(file, Family::FuturePinball, false, TableInfoStatus::NoInformationStorage);
}

TEST(TableInfoElement, VisitsOnlyStreams) {
    test::TempDir dir;
    std::string file = dir / "t.vpt";
    CompoundFile().stream("TableInfo/TableName", utf16le("Direct")).storage("TableInfo/Sub").write(file);
    // The root is opened first and, being declared first, is released after the storage taken from
    // it.
    auto root = openStorageFile(file, kReadShared);
    ASSERT_NE(root, nullptr);
    auto storage = root->openStorage("TableInfo", kReadShared);
    ASSERT_NE(storage, nullptr);
    TableInformation info;
    // True lets the walk go on to the next element. A storage is passed over without leaving a
    // field.
    EXPECT_TRUE(readInfoElement(info, false, "Sub", STGTY_STORAGE, *storage));
    EXPECT_TRUE(info.customFields.empty());
    EXPECT_TRUE(readInfoElement(info, false, "TableName", STGTY_STREAM, *storage));
    EXPECT_EQ(info.tableName, "Direct");
    // A stream that cannot be opened counts as empty.
    EXPECT_TRUE(readInfoElement(info, false, "TableName2", STGTY_STREAM, *storage));
    // Standard names have to match as a whole, so "TableName2" is a custom field.
    EXPECT_EQ(info.customFields, (std::vector<std::string>{"TableName2", ""}));
    // False ends the walk. The name alone decides this, as the storage has no such stream.
    EXPECT_FALSE(readInfoElement(info, false, "Table Data", STGTY_STREAM, *storage));
}
