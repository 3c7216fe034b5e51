// tablecrate-cli import-vps and update-vps run as processes on real files and a real HTTP
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/httpserver.h"
#include "common/tempdir.h"

using namespace tc;

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& arguments) {
    test::TempDir io;
    const std::string outFile = io / "out", errFile = io / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* cli = std::getenv("TABLECRATE_CLI");
    std::vector<std::string> all{cli ? cli : "tablecrate-cli"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    CliRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = test::TempDir::readFile(outFile);
    run.err = test::TempDir::readFile(errFile);
    return run;
}

const char* kDatabase = "[{\"id\":\"a\",\"name\":\"Attack from Mars\",\"manufacturer\":\"Bally\",\"year\":1995,"
                        "\"tableFiles\":[{\"id\":\"f\",\"tableFormat\":\"VPX\",\"version\":\"2.0\"},"
                        "{\"id\":\"g\",\"tableFormat\":\"FP\",\"version\":\"1.0\"}]}]";

}  // namespace

TEST(CliImportVps, ImportsAFileIntoTheOutputDirectory) {
    ASSERT_NE(std::getenv("TABLECRATE_CLI"), nullptr);
    test::TempDir dir;
    const std::string file = dir.write("download/vpsdb.json", kDatabase);
    dir.write("out/Tablecrate.userdat", "mine\r\n");
    CliRun run = runCli({"import-vps", file, "--output-dir", dir / "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "1 games imported: 1 Visual Pinball tables into \"Tablecrate.dat\", 1 Future Pinball tables into "
              "\"Tablecrate.FPdat\".\n");
    EXPECT_EQ(dir.read("out/Tablecrate.dat"),
              "Attack from Mars\\2.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\Historic\\?\\?\\y\\\\\r\n");
    EXPECT_EQ(dir.read("out/Tablecrate.FPdat"),
              "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\Historic\\?\\?\\y\r\n");
    EXPECT_EQ(dir.read("out/Tablecrate.userdat"), "mine\r\n");
}

TEST(CliImportVps, ADamagedFileNamesThePlaceAndWritesNothing) {
    test::TempDir dir;
    const std::string file = dir.write("vpsdb.json", "[\n{\"id\":\"a\",\n\"name\":\"x\"\n");
    CliRun run = runCli({"--program-dir", dir.path(), "import-vps", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("tablecrate-cli: vpsdb.json, line 4, column 1: ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.dat"));
}

TEST(CliImportVps, WrongCommandLines) {
    test::TempDir dir;
    EXPECT_EQ(runCli({"import-vps"}).status, 2);
    EXPECT_EQ(runCli({"import-vps", "a.json", "b.json"}).status, 2);
    EXPECT_EQ(runCli({"import-vps", "a.json", "--output-dir"}).status, 2);
    EXPECT_EQ(runCli({"import-vps", dir / "missing.json", "--output-dir", dir.path()}).status, 1);
    EXPECT_EQ(runCli({"import-vps", dir / "missing.json", "--output-dir", dir / "nowhere"}).status, 1);
    EXPECT_EQ(runCli({"update-vps", "--port"}).status, 2);
}

TEST(CliImportVps, UpdateDownloadsOnlyAChangedDatabase) {
    test::TempDir program;
    test::TempDir site;
    site.write("db/vpsdb.json", kDatabase);
    site.write("db/lastUpdated.json", "1700000000000");
    test::LocalHttpServer server(site.path(), program.path());
    ASSERT_GT(server.port(), 0);
    const std::string url = server.url("/db/vpsdb.json");

    CliRun first = runCli({"--program-dir", program.path(), "update-vps", "--url", url});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.rfind("1 games imported", 0), 0u) << first.out;
    EXPECT_TRUE(std::filesystem::exists(program / "Tablecrate.dat"));

    CliRun second = runCli({"--program-dir", program.path(), "update-vps", "--url", url});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("up to date"), std::string::npos) << second.out;

    CliRun missing = runCli({"--program-dir", program.path(), "update-vps", "--url", server.url("/none/vpsdb.json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/none/vpsdb.json"), std::string::npos) << missing.err;
}
