// "tablecrate-cli scan" extracts table information as the program does; without the
// windowing library it keeps JPEG screenshots and converts nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "matching/crc.h"
#include "model/cli_in_process.h"
#include "model/compound_writer.h"
#include "support/tempdir.h"

namespace tc {
namespace {

using test::TempDir;

// Builds a small program directory with two tables in it, runs the scan command on it and checks
// the files the command leaves behind. The configuration is saved to disk first, because the
// command is given nothing but the directory and has to find the table folders from there. runScan
// returns the exit status and puts the captured output in out, so that a failed check can print
// it.
int runScan(const std::string& programDir, std::string& out) {
    const test::CliRun run = test::runCommand({"--program-dir", programDir, "scan"});
    out = run.out;
    return run.status;
}

TEST(TakeOverCli, ScanExtractsAndKeepsOnlyJpegScreenshots) {
    TempDir dir;
    for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots", "tables"})
        std::filesystem::create_directory(dir / sub);
    dir.write(kVpDatabaseFile, "");
    dir.write(kFpDatabaseFile, "");
    tctest::vpTable({{"TableName", "Jay"}, {"TableVersion", "1"}, {"TableRules", "Rules."}})
        .stream("TableInfo/Screenshot", tctest::tinyJpeg())
        .write(dir / "tables/jay.vpt");
    tctest::vpTable({{"TableName", "Pea"}, {"TableVersion", "2"}})
        .stream("TableInfo/Screenshot", tctest::tinyPng())
        .write(dir / "tables/pea.vpt");
    {
        AppState state;
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "tables/"};
        saveConfig(state);
    }
    // Taken from the files as written, so the expected database lines hold whatever bytes the
    // writer produces.
    const std::string jay = fileCrcText(dir / "tables/jay.vpt");
    const std::string pea = fileCrcText(dir / "tables/pea.vpt");

    std::string out;
    ASSERT_EQ(runScan(dir.path(), out), 0);
    EXPECT_NE(out.find("\tJay\t1\t"), std::string::npos) << out;
    EXPECT_EQ(dir.read("Screenshots/Jay1.jpg"), tctest::tinyJpeg());
    EXPECT_EQ(dir.read("Rules/Jay1.txt"), "Rules.\r\n");
    EXPECT_FALSE(fileExists(dir / "Screenshots/Pea2.jpg"));
    // A question mark fills a field without a value: Pea has neither a kept picture nor rules, so
    // its last two fields before the n stay unset.
    EXPECT_EQ(dir.read(kVpUserFile), "Jay\\1\\" + jay + "\\?\\?\\?\\?\\Jay1.jpg\\Jay1\\n\r\n" + "Pea\\2\\" +
                                         pea + "\\?\\?\\?\\?\\?\\?\\n\r\n");
}

}  // namespace
}  // namespace tc
