// The built tablecrate-cli started as the user starts it: its own arguments, standard
// output, standard error and exit status, in the program directory it lies in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "core/version.h"
#include "support/clirun.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

TEST(CliProgram, RunsCommandsInTheProgramDirectoryItLiesIn) {
    const std::string built = TABLECRATE_CLI_PROGRAM;
    ASSERT_TRUE(fs::exists(built)) << built << " was not built";
    test::TempDir dir;
    dir.write("Tablecrate.dat", "Check\\1.0\\$CBF43926\\A\\1990\\M\\Original\\?\\?\\y\r\n");
    dir.write("Tablecrate.FPdat", "");
    const std::string table = dir.write("tables/check.vpx", "123456789");
    AppState state;
    state.programDir = dir.path();
    state.config.tableDirs = {dir / "tables/"};
    state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
    saveConfig(state);
    const std::string program = dir / "tablecrate-cli";
    fs::copy_file(built, program);

    const test::CliRun scan = test::runCli(program, {"scan"});
    EXPECT_FALSE(scan.hung);
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.err, "");
    ASSERT_EQ(scan.lines().size(), 1u) << scan.out;
    EXPECT_EQ(scan.lines()[0].substr(0, 15), "VP\tcrc\tCheck\t1.") << scan.out;
    EXPECT_TRUE(fs::exists(dir / "Tablecrate.matches")) << "the cache of the program directory";

    // Output and messages go to their own streams, and the exit status tells the failure.
    const test::CliRun crc = test::runCli(program, {"crc", table, dir / "missing.vpx"});
    EXPECT_EQ(crc.status, 1);
    EXPECT_EQ(crc.out, "$CBF43926\t" + table + "\n");
    EXPECT_EQ(crc.err.rfind("tablecrate-cli: ", 0), 0u) << crc.err;
    EXPECT_NE(crc.err.find(dir / "missing.vpx"), std::string::npos) << crc.err;

    const test::CliRun wrong = test::runCli(program, {"--frobnicate", "scan"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "tablecrate-cli: unknown option --frobnicate (see --help)\n");

    const test::CliRun version = test::runCli(program, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find(dir.path()), std::string::npos) << version.out;
}

// The window program answers --help and --version on standard output and ends with 0, as
// every program does, also where no display can be opened (Qt would end it with an abort).
TEST(WindowProgram, HelpAndVersionNeedNoDisplay) {
    const std::string program = TABLECRATE_WINDOW_PROGRAM;
    ASSERT_TRUE(fs::exists(program)) << program << " was not built";
    const test::ScopedEnv noDisplay("DISPLAY", nullptr);
    const test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    const test::ScopedEnv x11("QT_QPA_PLATFORM", "xcb");
    for (const char* option : {"--help", "-h"}) {
        const test::CliRun help = test::runCli(program, {option});
        EXPECT_FALSE(help.hung);
        EXPECT_EQ(help.status, 0) << option << ": " << help.err;
        EXPECT_EQ(help.out.rfind("Usage: tablecrate [--program-dir DIR]", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--play"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    }
    const test::CliRun version = test::runCli(program, {"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("tablecrate ") + kVersionNumber + "\n");
    // Also after other arguments; after "--" it is a file name, no option.
    EXPECT_EQ(test::runCli(program, {"-admin", "--version"}).out,
              std::string("tablecrate ") + kVersionNumber + "\n");
    const test::CliRun afterEnd = test::runCli(program, {"--", "--version"});
    EXPECT_NE(afterEnd.status, 0);
    EXPECT_EQ(afterEnd.out, "");
}

}  // namespace
}  // namespace tc
