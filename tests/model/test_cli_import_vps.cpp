// tablecrate-cli import-vps and update-vps on real files and a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/cli_in_process.h"
#include "support/httpserver.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Runs import-vps and update-vps inside the test process and judges them by exit status, the two
// output streams and the files left behind. The test directories are temporary, so what a run
// finds there was put there by the test itself or by an earlier run in it. Exit status 1 means the
// work failed, 2 that the command line was wrong. The sample database holds one game with a VPX
// and an FP file, so a full import gives one row in each of the two databases.
const char* kDatabase =
    "[{\"id\":\"a\",\"name\":\"Attack from Mars\",\"manufacturer\":\"Bally\",\"year\":1995,"
    "\"tableFiles\":[{\"id\":\"f\",\"tableFormat\":\"VPX\",\"version\":\"2.0\"},"
    "{\"id\":\"g\",\"tableFormat\":\"FP\",\"version\":\"1.0\"}]}]";

}  // namespace

TEST(CliImportVps, ImportsAFileIntoTheOutputDirectory) {
    test::TempDir dir;
    const std::string file = dir.write("download/vpsdb.json", kDatabase);
    // The user's own database is planted in the output directory beforehand, so that the last
    // check can show the import leaves it byte for byte as it was.
    dir.write("out/Tablecrate.userdat", "mine\r\n");
    test::CliRun run = test::runCommand({"import-vps", file, "--output-dir", dir / "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "1 games imported: 1 Visual Pinball tables into \"Tablecrate.dat\", 1 Future Pinball tables into "
        "\"Tablecrate.FPdat\".\n");
    // Values the source does not give become "?", and the third field is put together from name,
    // manufacturer and year. The Visual Pinball row ends in two more separators than the Future
    // Pinball row below, so the two expected texts are not interchangeable.
    EXPECT_EQ(
        dir.read("out/Tablecrate.dat"),
        "Attack from Mars\\2.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\Historic\\?\\?\\y\\\\\r\n");
    EXPECT_EQ(dir.read("out/Tablecrate.FPdat"),
              "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\Historic\\?\\?\\y\r\n");
    EXPECT_EQ(dir.read("out/Tablecrate.userdat"), "mine\r\n");
}

TEST(CliImportVps, ADamagedFileNamesThePlaceAndWritesNothing) {
    test::TempDir dir;
    const std::string file = dir.write("vpsdb.json", "[\n{\"id\":\"a\",\n\"name\":\"x\"\n");
    test::CliRun run = test::runCommand({"--program-dir", dir.path(), "import-vps", file});
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 asks whether the text starts this way. The parser's own wording after
    // the place is left open, and the file is named without its directory.
    EXPECT_EQ(run.err.rfind("tablecrate-cli: vpsdb.json, line 4, column 1: ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.dat"));
}

TEST(CliImportVps, ADatabaseNoImportWroteIsReplacedOnlyWithReplace) {
    test::TempDir dir;
    const std::string file = dir.write("vpsdb.json", kDatabase);
    // A well-formed row, so the refusal comes from who wrote the database and not from damage in
    // it.
    const std::string own = "Mine\\1\\Mine\\Me\\1990\\B\\Original\\?\\?\\y\\\\\r\n";
    dir.write("Tablecrate.dat", own);
    test::CliRun kept = test::runCommand({"--program-dir", dir.path(), "import-vps", file});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(
        kept.err,
        "tablecrate-cli: Nothing was imported: \"Tablecrate.dat\" holds a database that no import wrote, "
        "kept as it is. --replace replaces it, keeping a dated copy.\n");
    EXPECT_EQ(dir.read("Tablecrate.dat"), own);
    // Nothing stood in the way of the Future Pinball half, yet it must not be written either: a
    // refusal holds for both databases, or the two would come from different sources.
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.FPdat"));

    test::CliRun replaced = test::runCommand({"--program-dir", dir.path(), "import-vps", file, "--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(dir.read("Tablecrate.dat"), own);
    // The copy's name carries a date, so only its fixed beginning can be compared. Counting the
    // matches also catches a run that leaves no copy or more than one.
    int copies = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        if (item.path().filename().string().starts_with("Tablecrate.dat.2")) {
            EXPECT_EQ(test::TempDir::readFile(item.path().string()), own);
            ++copies;
        }
    EXPECT_EQ(copies, 1);
}

TEST(CliImportVps, WrongCommandLines) {
    test::TempDir dir;
    // A missing file name, a second file name and an option without its value are faults of the
    // command line itself and give 2, before it matters whether the files exist.
    EXPECT_EQ(test::runCommand({"import-vps"}).status, 2);
    EXPECT_EQ(test::runCommand({"import-vps", "a.json", "b.json"}).status, 2);
    EXPECT_EQ(test::runCommand({"import-vps", "a.json", "--output-dir"}).status, 2);
    // Here the command line is well formed and only the file is missing, which gives 1. The next
    // case adds an output directory that does not exist, and the status stays 1.
    EXPECT_EQ(test::runCommand({"import-vps", dir / "missing.json", "--output-dir", dir.path()}).status, 1);
    EXPECT_EQ(test::runCommand({"import-vps", dir / "missing.json", "--output-dir", dir / "nowhere"}).status,
              1);
    EXPECT_EQ(test::runCommand({"update-vps", "--port"}).status, 2);
}

TEST(CliImportVps, UpdateDownloadsOnlyAChangedDatabase) {
    test::TempDir program;
    test::TempDir site;
    site.write("db/vpsdb.json", kDatabase);
    site.write("db/lastUpdated.json", "1700000000000");
    test::LocalHttpServer server(site.path(), program.path());
    // Without a port the URLs below would lead nowhere, so the test ends here instead of failing
    // in each later step.
    ASSERT_GT(server.port(), 0);
    const std::string url = server.url("/db/vpsdb.json");

    test::CliRun first = test::runCommand({"--program-dir", program.path(), "update-vps", "--url", url});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.rfind("1 games imported", 0), 0u) << first.out;
    EXPECT_TRUE(std::filesystem::exists(program / "Tablecrate.dat"));

    // Nothing on the site has changed since the first run, so the same command must succeed and
    // say so instead of importing again.
    test::CliRun second = test::runCommand({"--program-dir", program.path(), "update-vps", "--url", url});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("up to date"), std::string::npos) << second.out;

    // The site has no such path. The database from the first run is already in place, but that
    // must not turn a failed download into a success, and the message has to name the address that
    // failed.
    test::CliRun missing = test::runCommand(
        {"--program-dir", program.path(), "update-vps", "--url", server.url("/none/vpsdb.json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/none/vpsdb.json"), std::string::npos) << missing.err;
}
