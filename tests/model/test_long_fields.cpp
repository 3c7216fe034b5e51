// Single-line fields far longer than any view can show (a name of 10 MB in a database line
// or a table file) are cut where they are read into the records: 1,000 characters, the
// last one "…", so that no view ever lays out megabytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "application/appstate.h"
#include "core/favourites.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "model/cli_in_process.h"
#include "model/compound_writer.h"
#include "support/tempdir.h"
#include "tablefiles/tableinfo.h"

using namespace tc;

namespace {

// These three bytes are one character, U+2026, in UTF-8; the next constant is the same character
// as the single Windows-1252 byte 0x85. Cut fields therefore differ in byte length: 999 ASCII
// letters come to 1,002 bytes with this one and to 1,000 with the other.
const std::string kEllipsisUtf8 = "\xE2\x80\xA6";
const std::string kEllipsis1252 = "\x85";
constexpr std::size_t kTenMegabytes = 10u << 20;

// Characters as the views count them: code points of UTF-8, bytes otherwise.
std::size_t characters(const std::string& text) {
    // A lone 0xE9, é in Windows-1252, is not valid UTF-8, so such a text counts one character for
    // each byte.
    if (!isValidUtf8(text)) return text.size();
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are left out, so a code point counts once, by
    // its first byte. For é, 0xC3 & 0xC0 is 0xC0 and counts, while 0xA9 & 0xC0 is 0x80 and does
    // not.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

struct CapCase {
    const char* what;
    std::string field;
    std::string expected;
};

}  // namespace

TEST(CappedField, CutsAtTheLimitWithAnEllipsisInTheFieldsOwnEncoding) {
    const std::string e = "\xC3\xA9";  // é in UTF-8
    std::string thousandE;
    for (int i = 0; i < 1000; ++i) thousandE += e;
    std::string nineHundredNinetyNineE;
    for (int i = 0; i < 999; ++i) nineHundredNinetyNineE += e;
    // A cut spends the thousandth character on the ellipsis, so a field of 1,001 letters keeps 999
    // of them. Pure ASCII does not tell its encoding and gets the one-byte ellipsis; here only the
    // field with multi-byte UTF-8 gets the three-byte one.
    const CapCase cases[] = {
        {"short", "Big Game", "Big Game"},
        {"exactly the limit", std::string(1000, 'a'), std::string(1000, 'a')},
        {"one beyond (ASCII: the Windows-1252 ellipsis)", std::string(1001, 'a'),
         std::string(999, 'a') + kEllipsis1252},
        {"ten megabytes", std::string(kTenMegabytes, 'a'), std::string(999, 'a') + kEllipsis1252},
        {"UTF-8 of 1,000 characters in 2,000 bytes", thousandE, thousandE},
        {"UTF-8 beyond", thousandE + e, nineHundredNinetyNineE + kEllipsisUtf8},
        {"Windows-1252 beyond", std::string(1500, '\xE9'), std::string(999, '\xE9') + kEllipsis1252},
    };
    for (const CapCase& c : cases) {
        const std::string cut = cappedField(c.field);
        EXPECT_EQ(cut, c.expected) << c.what;
        EXPECT_LE(characters(cut), kMaxFieldCharacters) << c.what;
        // A field left whole has no ellipsis to look for. For a cut one, displayText must turn
        // either form into the UTF-8 ellipsis and still show exactly 1,000 characters.
        if (cut != c.field) {
            // shown as the user reads it: the characters kept, then "…"
            const std::string shown = displayText(cut);
            EXPECT_TRUE(shown.ends_with(kEllipsisUtf8)) << c.what;
            EXPECT_EQ(characters(shown), kMaxFieldCharacters) << c.what;
        }
    }
}

TEST(LongFields, DatabaseAndUserLinesAreCutWhereTheyAreRead) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    const std::string huge(kTenMegabytes, 'N');
    const std::string hugeAuthors(kTenMegabytes, 'A');
    dir.write("Tablecrate.dat",
              huge + "\\1.0\\huge search\\" + hugeAuthors + "\\1980\\Bally\\" +
                  std::string(kTenMegabytes, 'T') +
                  "\\pic.jpg\\rules\\y\r\nShort\\1\\short\\Joe\\1990\\Maker\\Original\\\\\\n\r\n");
    dir.write("Tablecrate.FPdat", "");
    // a user line with a version of megabytes for the first entry
    dir.write("Tablecrate.userdat",
              "?\\" + std::string(kTenMegabytes, 'V') + "\\huge search\\?\\?\\?\\?\\?\\?\\y\r\n");
    // The load takes its files from programDir, so all three have to be written before this call.
    loadDatabases(state.collection, state.collectionSettings());

    ASSERT_EQ(state.vpDatabase.size(), 2u);
    const TableRecord& first = state.vpDatabase.first()->info;
    EXPECT_EQ(first.name, std::string(999, 'N') + kEllipsis1252);
    EXPECT_EQ(first.authors, std::string(999, 'A') + kEllipsis1252);
    EXPECT_EQ(first.tabletype, std::string(999, 'T') + kEllipsis1252);
    // The user line finds its entry by the search name "huge search". Its "?" fields leave the
    // database's values alone, which is why the name above and the year 1980 below survive the
    // merge while the version is replaced.
    EXPECT_EQ(first.version, std::string(999, 'V') + kEllipsis1252) << "the user line merged";
    EXPECT_EQ(first.year, "1980");
    EXPECT_EQ(state.vpDatabase.first()->next->info.name, "Short");
}

TEST(LongFields, TableInformationOfATableFileIsCut) {
    test::TempDir dir;
    const std::string file = dir / "huge.vpx";
    const std::string hugeName(kTenMegabytes / 2, 'n');  // UTF-16 in the file: 10 MB
    tctest::vpTable({{"TableName", hugeName},
                     {"AuthorName", std::string(5000, 'a')},
                     {"TableVersion", "1.0"},
                     {"TableDescription", std::string(5000, 'd')},
                     {"COMPANYNAME", std::string(3000, 'c')}})
        .write(file);
    TableInformation info;
    ASSERT_EQ(readTableInformation(file, Family::VisualPinball, false, info), TableInfoStatus::Read);
    EXPECT_EQ(info.tableName, std::string(999, 'n') + kEllipsis1252);
    EXPECT_EQ(info.authorName, std::string(999, 'a') + kEllipsis1252);
    EXPECT_EQ(info.tableVersion, "1.0");
    // The limit holds for single-line fields only: the description and the custom field come back
    // with all their characters.
    EXPECT_EQ(info.tableDescription, std::string(5000, 'd')) << "texts of many lines stay whole";
    EXPECT_EQ(info.customFieldText("COMPANYNAME"), std::string(3000, 'c')) << "shown whole in the dialog";
}

// The scan takes the cut name over into the user database and prints it cut.
TEST(LongFields, ScanTakesOverTheCutNameOfATableFile) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "");
    dir.write("Tablecrate.FPdat", "");
    std::filesystem::create_directories(dir / "tables");
    tctest::vpTable({{"TableName", std::string(kTenMegabytes / 2, 'n')},
                     {"TableVersion", "1.0"},
                     {"COMPANYNAME", std::string(3000, 'c')}})
        .write(dir / "tables/huge.vpx");
    // The scanned directory is listed under TableDirs with its closing slash; dir.path() already
    // ends in one.
    dir.write("Tablecrate1.ini",
              "302\r\nVPPath: \r\nFPPath: \r\nTableDirs:\r\n" + dir.path() + "tables/\r\n###\r\n");
    const test::CliRun scan = test::runCommand({"--program-dir", dir.path(), "scan"});
    ASSERT_EQ(scan.status, 0) << scan.err;
    ASSERT_EQ(scan.lines().size(), 1u);
    EXPECT_LT(scan.out.size(), 5000u);
    const std::string userLine = dir.read("Tablecrate.userdat");
    // The name opens the user line, and 999 letters plus the one-byte ellipsis fill exactly its
    // first 1,000 bytes.
    EXPECT_EQ(userLine.substr(0, 1000), std::string(999, 'n') + kEllipsis1252);
    EXPECT_NE(userLine.find(std::string(999, 'c') + kEllipsis1252), std::string::npos)
        << "the company cut too";
    // The cut name and company take 2,000 bytes together, which leaves less than 1,000 for the
    // rest of the line.
    EXPECT_LT(userLine.size(), 3000u);
}

TEST(LongFields, AFavouriteOfACutNameIsFoundAgain) {
    test::TempDir dir;
    AppState state;
    state.programDir = dir.path();
    const std::string longName(5000, 'x');
    addFavourite(dir.path(), longName, Family::VisualPinball);
    // One cut name of 1,000 bytes leaves less than 100 for everything else in the file, so the
    // 5,000 characters cannot have been stored whole.
    EXPECT_LT(dir.read("Tablecrate.favourites").size(), 1100u);
    auto* node = new TableNode;
    node->info.name = cappedField(longName);  // as the database load keeps it
    state.vpTables.pushBack(node);
    applyFavouritesAndRatings(state.collection, state.collectionSettings());
    // Both sides must cut alike: the favourite was added under the full name, the node holds the
    // cut one, and they meet only if the stored favourite was cut to the same text.
    EXPECT_EQ(node->info.favourite, 1);
}
