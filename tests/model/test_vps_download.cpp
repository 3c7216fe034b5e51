// The download of the table database from a real HTTP server on 127.0.0.1 (Debian's
// python3 -m http.server, started by each test).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "matching/progress.h"
#include "support/httpserver.h"
#include "support/tempdir.h"
#include "vpsdb/vpsdownload.h"
#include "vpsdb/vpsimport.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

const char* kDatabase =
    R"([{"id":"a","name":"Attack from Mars","manufacturer":"Bally","year":1995,"type":"EM",)"
    R"("tableFiles":[{"id":"f","tableFormat":"VPX","version":"2.0"}]}])";

// The game's type is EM and it has no ROM files, hence "Historic"; authors, picture and rules are
// unknown, hence "?". As the game's only release it is the latest ("y") and its search name
// carries no version.
const std::string kAfmLine =
    "Attack from Mars\\2.0\\Attack from Mars (Bally 1995)\\?\\1995\\Bally\\Historic\\?\\?\\y\\\\\r\n";

// What one test works on: a directory the server publishes and a separate one standing for the
// program's, both new for each test.
struct Site {
    test::TempDir served;
    test::TempDir program;
    // Members are constructed in the order they are declared, so the server must stay below the
    // two directories whose paths it takes. It is also destroyed before them.
    test::LocalHttpServer server{served.path(), program.path()};
    DownloadLimits limits;

    Site() {
        limits.connectTimeoutSeconds = 5;
        limits.stallTimeoutSeconds = 5;
        limits.totalTimeoutSeconds = 20;
    }
    std::string databaseUrl() const { return server.url("/db/vpsdb.json"); }

    // The update as the program runs it: fetch, then import.
    FetchedDatabase update() {
        FetchedDatabase fetched = fetchVpsDatabase(databaseUrl(), program.path(), limits, {});
        // The stamp is handed over together with the body. A fetch that throws never gets here, so
        // the stored stamp stays the old one and the next update tries again.
        if (!fetched.upToDate) {
            NoProgress progress;
            importVpsDatabase(fetched.body, fetched.sourceName, program.path(), fetched.stamp, progress);
        }
        return fetched;
    }
};

TEST(VpsDownload, DownloadsImportsAndSkipsAnUnchangedDatabase) {
    Site site;
    ASSERT_GT(site.server.port(), 0) << site.server.output();
    site.served.write("db/vpsdb.json", kDatabase);
    // The line end is not part of the stamp: both the fetched and the stored value are expected
    // without it.
    site.served.write("db/lastUpdated.json", "1700000000000\n");

    FetchedDatabase first = site.update();
    EXPECT_FALSE(first.upToDate);
    EXPECT_EQ(first.stamp, "1700000000000");
    EXPECT_EQ(site.program.read("Tablecrate.dat"), kAfmLine);
    EXPECT_EQ(site.program.read("Tablecrate.vpsupdated"), "1700000000000");

    // Unchanged: the database is not fetched again (it is gone from the server).
    fs::remove(site.served / "db/vpsdb.json");
    EXPECT_TRUE(site.update().upToDate);

    // Changed, but the download fails: nothing changes.
    site.served.write("db/lastUpdated.json", "1800000000000");
    // The new stamp differs from the stored one, so the database is requested; it is still gone
    // from the server, and the error comes before the import.
    EXPECT_THROW(site.update(), DownloadError);
    EXPECT_EQ(site.program.read("Tablecrate.dat"), kAfmLine);
    EXPECT_EQ(site.program.read("Tablecrate.vpsupdated"), "1700000000000");
    EXPECT_FALSE(fs::exists(site.program / "Tablecrate.dat.bak"));
}

TEST(VpsDownload, WithoutLastUpdatedTheDatabaseIsDownloadedEveryTime) {
    Site site;
    site.served.write("db/vpsdb.json", kDatabase);
    EXPECT_FALSE(site.update().upToDate);
    // The second import may replace Tablecrate.dat without a question because the first one wrote
    // it.
    EXPECT_FALSE(site.update().upToDate);
    EXPECT_EQ(site.program.read("Tablecrate.dat"), kAfmLine);
    EXPECT_FALSE(fs::exists(site.program / "Tablecrate.vpsupdated"));
}

TEST(VpsDownload, AMissingFileIsAnErrorNamingTheAddress) {
    Site site;
    try {
        // Nothing is served, not even lastUpdated.json. Its absence alone is no error, so the
        // address in the message must be the database's.
        site.update();
        FAIL() << "no error";
    } catch (const DownloadError& error) {
        EXPECT_NE(std::string(error.what()).find(site.databaseUrl()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("404"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(site.program / "Tablecrate.dat"));
}

TEST(VpsDownload, ADamagedDownloadWritesNothing) {
    Site site;
    site.program.write("Tablecrate.dat", "kept\r\n");
    // The first 60 characters end after "Bally", inside the first game. The transfer itself
    // succeeds, so the error is the import's VpsFormatError and not a DownloadError.
    site.served.write("db/vpsdb.json", std::string(kDatabase).substr(0, 60));
    EXPECT_THROW(site.update(), VpsFormatError);
    EXPECT_EQ(site.program.read("Tablecrate.dat"), "kept\r\n");
}

TEST(VpsDownload, CancelledOrTooLarge) {
    Site site;
    site.served.write("db/vpsdb.json", kDatabase);
    try {
        fetchVpsDatabase(site.databaseUrl(), site.program.path(), site.limits,
                         [](std::int64_t, std::int64_t) { return false; });
        FAIL() << "not cancelled";
    } catch (const DownloadError& error) {
        EXPECT_TRUE(error.cancelled()) << error.what();
    }
    // The database text is longer than 20 bytes, so the same address now fails on its size.
    site.limits.maxBytes = 20;
    EXPECT_THROW(downloadUrl(site.databaseUrl(), site.limits, {}), DownloadError);
}

TEST(VpsDownload, OnlyWebAddresses) {
    DownloadLimits limits;
    // The file address usually names a readable file, so merely failing to open it cannot be
    // relied on for the error: the scheme has to be refused.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/vpsdb.json", "", "/tmp/vpsdb.json"})
        EXPECT_THROW(fetchVpsDatabase(address, "/nonexistent/", limits, {}), DownloadError) << address;
}

TEST(VpsDownload, AServerThatNeverAnswersTimesOut) {
    test::TempDir program;
    test::LocalHttpServer silent(program.path(), program.path(), test::LocalHttpServer::Stall);
    ASSERT_GT(silent.port(), 0) << silent.output();
    DownloadLimits limits;
    limits.connectTimeoutSeconds = 2;
    // Shorter than the total of 3 seconds, so silence should end the wait first. The test accepts
    // either limit, as both give a DownloadError.
    limits.stallTimeoutSeconds = 1;
    limits.totalTimeoutSeconds = 3;
    EXPECT_THROW(downloadUrl(silent.url("/db/vpsdb.json"), limits, {}), DownloadError);
}

TEST(VpsDownload, LastUpdatedBesideTheDatabase) {
    EXPECT_EQ(lastUpdatedUrl("https://example.org/vps-db/db/vpsdb.json"),
              "https://example.org/vps-db/db/lastUpdated.json");
    // The query goes together with the file name: "vpsdb.json?x=1" as a whole becomes
    // "lastUpdated.json", while the port and directory stay.
    EXPECT_EQ(lastUpdatedUrl("http://127.0.0.1:8000/db/vpsdb.json?x=1"),
              "http://127.0.0.1:8000/db/lastUpdated.json");
}

}  // namespace
