// "tablecrate-cli info FILE" on real and written table files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "compound_writer.h"
#include "model/cli_in_process.h"
#include "support/tempdir.h"
#include "tablefiles/tableinfo.h"

using tctest::fpChunk;
using tctest::fpString;
using tctest::utf16le;

namespace {

// Runs the info command on real table files and on files put together by the test writers, then
// checks its line format: a field name, one tab and the escaped value. Nine fixed fields come
// first, further fields of the file follow, and the screenshot line ends the list. Failures must
// leave standard output empty and name the file on standard error. The path below is joined from a
// build-time macro and leads to the real sample files.
const std::string kReal = std::string(TABLECRATE_TESTDATA) + "/real/";

using CliRun = tc::test::CliRun;

class CliInfoTest : public ::testing::Test {
protected:
    CliRun run(const std::vector<std::string>& args) { return tc::test::runCommand(args); }

    // GoogleTest makes a new fixture object for each test, so files written here do not reach the
    // next test.
    tc::test::TempDir dir;
};

}  // namespace

TEST_F(CliInfoTest, PrintsARealTableFile) {
    CliRun r = run({"info", kReal + "jp_rubber_objects_3.2.vpx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < r.out.size()) {
        std::size_t end = r.out.find('\n', start);
        // This has to stop the test and not just record a failure: with no line end found, end + 1
        // would wrap round to 0 and the loop would start over without end.
        ASSERT_NE(end, std::string::npos) << "last line without line end";
        lines.push_back(r.out.substr(start, end - start));
        start = end + 1;
    }
    // The checks below index up to lines[11], so a shorter output must end the test here.
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(lines[0], "TableName\tCount Down");
    EXPECT_EQ(lines[1], "AuthorName\tjpsalas");
    EXPECT_EQ(lines[2], "TableVersion\t1.0.0");
    EXPECT_EQ(lines[3], "ReleaseDate\t17.05.2018");
    EXPECT_EQ(lines[4], "AuthorEmail\tjpsalas@online.no");
    EXPECT_EQ(lines[5], "AuthorWebSite\thttp://sofie40.no/jpsalas");
    EXPECT_EQ(lines[6], "TableBlurb\t");
    EXPECT_EQ(lines[7].rfind("TableDescription\tBased on the Gottlieb table from 1978.", 0), 0u);
    // The doubled backslashes stand for the characters \t and \n as printed: a tab and a line
    // break inside the description stay on its one output line.
    EXPECT_NE(lines[7].find("\\t\\nThanks to Scapino"), std::string::npos) << lines[7];
    EXPECT_EQ(lines[8].rfind("TableRules\t", 0), 0u);
    // Since tabs in values are escaped, the only real tab in a line is the one after the field
    // name. A reader can therefore split at it without looking at the value.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find('\r'), std::string::npos) << i;
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 1) << i;
    }
    // The file's additional fields come after the nine fixed ones and before the screenshot line.
    EXPECT_EQ(lines[9], "TableSaveRev\t162");
    EXPECT_EQ(lines[10], "TableSaveDate\tMon Mar 21 21:57:52 2022");
    EXPECT_EQ(lines[11], "Screenshot\t");
}

TEST_F(CliInfoTest, EscapesBreaksTabsAndBackslashesAndShowsTheScreenshot) {
    std::string file = dir / "t.vpt";
    // The description mixes all three kinds of line break, the rules hold characters beyond ASCII,
    // and COMPANYNAME is not among the nine fixed fields. The fixed fields not set here must still
    // appear, with empty values.
    tctest::vpTable({{"TableName", "A\\B\tC"},
                     {"TableDescription", "one\r\ntwo\nthree\rfour\r\n"},
                     {"TableRules", "\u0141\u00f3d\u017a \u20ac"},
                     {"COMPANYNAME", "Williams"}})
        .stream("TableInfo/Screenshot", tctest::tinyPng())
        .write(file);
    CliRun r = run({"info", file});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string png = std::to_string(tctest::tinyPng().size());
    // Each break becomes one \n whatever its kind, so "\r\n" does not count twice. The backslash
    // itself is doubled, which keeps a backslash followed by "n" in a value distinct from an
    // escaped break.
    EXPECT_EQ(r.out,
              "TableName\tA\\\\B\\tC\n"
              "AuthorName\t\n"
              "TableVersion\t\n"
              "ReleaseDate\t\n"
              "AuthorEmail\t\n"
              "AuthorWebSite\t\n"
              "TableBlurb\t\n"
              "TableDescription\tone\\ntwo\\nthree\\nfour\\n\n"
              "TableRules\t\u0141\u00f3d\u017a \u20ac\n"
              "COMPANYNAME\tWilliams\n"
              "Screenshot\t" +
                  png + " bytes, PNG\n");

    // Same file and same stream name, only the picture's bytes differ, so the format shown must
    // come from the bytes.
    tctest::vpTable({{"TableName", "Jay"}}).stream("TableInfo/Screenshot", tctest::tinyJpeg()).write(file);
    r = run({"info", file});
    EXPECT_NE(r.out.find("Screenshot\t" + std::to_string(tctest::tinyJpeg().size()) + " bytes, JPEG\n"),
              std::string::npos)
        << r.out;
}

TEST_F(CliInfoTest, ReadsFuturePinballFilesByExtension) {
    // The name is stored as UTF-16LE text, while the rules are a four-byte little-endian number
    // followed by plain text.
    std::string data = fpChunk(tc::kFpTagName, fpString(utf16le("Space"))) +
                       fpChunk(tc::kFpTagRules, tctest::le32(1) + fpString("Ramp"));
    // The capital letters in the extension are part of the test: the family must be recognised in
    // any case.
    tctest::fpTable(data).write(dir / "space.FPT");
    CliRun r = run({"info", dir / "space.FPT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("TableName\tSpace\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("TableRules\tNote: Future Pinball table rules are compressed"), std::string::npos);
    // The note's breaks are escaped, so "Ramp" still belongs to the TableRules line. The first
    // real line end comes after it, followed by an empty screenshot line.
    EXPECT_NE(r.out.find("result:\\n\\nRamp\nScreenshot\t\n"), std::string::npos) << r.out;

    // The same file under a Visual Pinball name has no "TableInfo" storage.
    std::filesystem::copy_file(dir / "space.FPT", dir / "space.vpt");
    r = run({"info", dir / "space.vpt"});
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliInfoTest, FilesWithoutInformationGiveStatusOne) {
    struct Case {
        // Shown when a check fails, to tell which round of the loop it was.
        const char* what;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"old table without TableInfo", kReal + "vp8_basetable16.vpt"},
        {"text file", dir.write("text.vpt", "not a table\r\n")},
        {"missing file", dir / "missing.vpt"},
    };
    for (const Case& c : cases) {
        CliRun r = run({"info", c.path});
        EXPECT_EQ(r.status, 1) << c.what;
        // A caller that reads standard output must not get half a list from a file that could not
        // be read.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(c.path), std::string::npos) << c.what << ": " << r.err;
    }
    EXPECT_NE(run({"info", kReal + "vp8_basetable16.vpt"}).err.find("No table information available."),
              std::string::npos);

    // An empty information storage is information without content: nine empty fields.
    CliRun empty = run({"info", kReal + "vp9_res_table.vpt"});
    EXPECT_EQ(empty.status, 0);
    // Nine empty fields and the screenshot line make ten line ends.
    EXPECT_EQ(std::count(empty.out.begin(), empty.out.end(), '\n'), 10);
}

TEST_F(CliInfoTest, WrongCommandLines) {
    EXPECT_EQ(run({"info"}).status, 2);
    EXPECT_EQ(run({"info", "a.vpt", "b.vpt"}).status, 2);
    CliRun help = run({"--help"});
    EXPECT_NE(help.out.find("info FILE"), std::string::npos) << help.out;
}

// An output that takes nothing (a full disk, a closed pipe): the information is not
// reported as printed.
TEST_F(CliInfoTest, OutputThatCannotBeWrittenGivesStatusOne) {
    // The buffer has no room of its own, so the first character written goes to overflow. The
    // end-of-file answer there makes the stream set its error state, as a failed write would.
    struct RefusingBuffer : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // Called directly instead of through the fixture, because the test has to supply the output
    // stream itself. The file is one that prints with status 0 above, so a status of 1 can only
    // come from the output.
    const int status =
        tc::cli::runCommandLine({"info", kReal + "jp_rubber_objects_3.2.vpx"}, out, err, dir.path());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str().rfind("tablecrate-cli: cannot write the output", 0), 0u) << err.str();
}
