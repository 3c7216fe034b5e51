// "tablecrate-cli scan" extracts table information as the program does; without the
// windowing library it keeps JPEG screenshots and converts nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "configuration/config_file.h"
#include "core/appstate.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "matching/crc.h"
#include "model/compound_writer.h"

extern char** environ;

namespace tc {
namespace {

using test::TempDir;

int runScan(const std::string& programDir, std::string& out) {
    const char* cli = std::getenv("TABLECRATE_CLI");
    TempDir io;
    const std::string outFile = io / "out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{cli, "--program-dir", programDir, "scan"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, cli, &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    out = io.read("out");
    return status;
}

TEST(TakeOverCli, ScanExtractsAndKeepsOnlyJpegScreenshots) {
    const char* cli = std::getenv("TABLECRATE_CLI");
    if (!cli || !std::filesystem::exists(cli)) GTEST_SKIP() << "TABLECRATE_CLI does not name the built tablecrate-cli";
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
    const std::string jay = fileCrcText(dir / "tables/jay.vpt");
    const std::string pea = fileCrcText(dir / "tables/pea.vpt");

    std::string out;
    ASSERT_EQ(runScan(dir.path(), out), 0);
    EXPECT_NE(out.find("\tJay\t1\t"), std::string::npos) << out;
    EXPECT_EQ(dir.read("Screenshots/Jay1.jpg"), tctest::tinyJpeg());
    EXPECT_EQ(dir.read("Rules/Jay1.txt"), "Rules.\r\n");
    EXPECT_FALSE(fileExists(dir / "Screenshots/Pea2.jpg"));
    EXPECT_EQ(dir.read(kVpUserFile), "Jay\\1\\" + jay + "\\?\\?\\?\\?\\Jay1.jpg\\Jay1\\n\r\n" +
                                         "Pea\\2\\" + pea + "\\?\\?\\?\\?\\?\\?\\n\r\n");
}

}  // namespace
}  // namespace tc
