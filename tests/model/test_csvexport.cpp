/*
 * Pins down the semicolon-separated export of table records: column order, quoting of single
 * cells, lookup of a column by its title, and the state on disk after a failed write. A small
 * builder supplies records with fixed values, so the expected text can be spelled out in full;
 * just the picture names differ between records. Tests that write do so in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "core/tabledb.h"
#include "maintenance/csvexport.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

TableRecord table(std::array<std::string, 4> pictures) {
    TableRecord t;
    t.name = "Big Game";
    t.version = "?";
    t.searchname = "$0A1B2C3D";
    t.authors = "Joe";
    t.year = "1980";
    t.company = "-";
    t.tabletype = "Historic";
    t.pictures = std::move(pictures);
    t.rulesname = "bgrules";
    return t;
}

}  // namespace

TEST(CsvExport, HeaderAndValuesInTheChosenOrder) {
    TableRecord a = table({"bg.jpg", "f1.jpg", "", "f3.jpg"});
    TableRecord b = table({"", "", "f2.jpg", ""});
    // Each number is a field index and its position is the output column, so 9 in front puts the
    // rules file name first. Index 8 joins pictures 1 to 3 with slashes: an empty second or third
    // flyer adds nothing, but an empty first one keeps the slash, which gives /f2.jpg for b.
    std::vector<int> fields{9, 0, 8, 1, 7, 2, 3, 4, 5, 6};
    EXPECT_EQ(
        exportText(fields, {&a, &b}),
        "Rules File Name;Table Name;Flyer File Name(s);Version;Screenshot File Name;CRC32/File Name;Author;"
        "Year;Company;Type\r\n"
        "bgrules;Big Game;f1.jpg/f3.jpg;?;bg.jpg;$0A1B2C3D;Joe;1980;-;Historic\r\n"
        "bgrules;Big Game;/f2.jpg;?;;$0A1B2C3D;Joe;1980;-;Historic\r\n");
}

struct CellCase {
    const char* name;
    const char* value;
    const char* cell;
};

void PrintTo(const CellCase& cellCase, std::ostream* out) { *out << cellCase.name; }

class CsvExportCells : public ::testing::TestWithParam<CellCase> {};

// A semicolon, a quote or a line break forces quotes around the cell, and inner quotes are
// doubled; a comma does not separate columns here and stays bare.
TEST_P(CsvExportCells, KeepsItsColumn) { EXPECT_EQ(exportCell(GetParam().value), GetParam().cell); }

INSTANTIATE_TEST_SUITE_P(Values, CsvExportCells,
                         ::testing::Values(CellCase{"Plain", "Joe, Ann", "Joe, Ann"},
                                           CellCase{"Semicolon", "Joe; Ann", "\"Joe; Ann\""},
                                           CellCase{"Quote", "The \"Big\" One", "\"The \"\"Big\"\" One\""},
                                           CellCase{"LineBreak", "one\r\ntwo", "\"one\r\ntwo\""},
                                           CellCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvExport, FieldNamesAreKnown) {
    EXPECT_EQ(exportFieldIndex("Flyer File Name(s)"), 8);
    // Titles match by exact case, and an unknown one gives no index instead of a default column.
    EXPECT_EQ(exportFieldIndex("flyer file name(s)"), std::nullopt);
}

TEST(CsvExport, FailedWriteLeavesTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.write("out/tables.csv", "old");
    // A disk that takes no more than a few bytes: the write fails for every user.
    TableRecord a = table({"", "", "", ""});
    a.name = std::string(4096, 'x');
    {
        test::FileSizeLimit full(16);
        EXPECT_THROW(writeExportFile(path, {0}, {&a}), FileError);
    }
    // The old content survives only if the target is not truncated before the new text is
    // complete.
    EXPECT_EQ(dir.read("out/tables.csv"), "old");
}
