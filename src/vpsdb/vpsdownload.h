// The download of the community's table database: "lastUpdated.json" beside the database
// file says whether it changed since the last download; only then is the file fetched.
// Runs without windows, so a window can run it on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace tc {

struct DownloadLimits {
    long connectTimeoutSeconds = 30;
    // A transfer slower than 1 byte per second for this long is given up.
    long stallTimeoutSeconds = 60;
    long totalTimeoutSeconds = 900;
    std::int64_t maxBytes = 256LL * 1024 * 1024;
};

// Called during a transfer with the bytes received and the expected size (0: unknown);
// returning false cancels the download.
using DownloadProgress = std::function<bool(std::int64_t received, std::int64_t total)>;

// A download failed (no connection, time-out, an HTTP error, cancelled); the text says
// what and names the address.
class DownloadError : public std::runtime_error {
public:
    DownloadError(const std::string& text, bool cancelled = false)
        : std::runtime_error(text), cancelled_(cancelled) {}
    bool cancelled() const { return cancelled_; }

private:
    bool cancelled_;
};

// The body of an http or https address. Throws DownloadError.
std::string downloadUrl(const std::string& url, const DownloadLimits& limits,
                        const DownloadProgress& progress);

// The address of "lastUpdated.json" in the directory of the database address.
std::string lastUpdatedUrl(const std::string& databaseUrl);

struct FetchedDatabase {
    bool upToDate = false;   // "lastUpdated.json" equals the one of the last import
    std::string body;        // the database file (empty when up to date)
    std::string stamp;       // the text of "lastUpdated.json"; empty when it could not be had
    std::string sourceName;  // the file name of the address, for error texts
};

// Asks "lastUpdated.json" and, unless it equals what "Tablecrate.vpsupdated" in programDir
// remembers (and "Tablecrate.dat" is there), downloads the database. A missing
// "lastUpdated.json" only means the database is downloaded. Throws DownloadError; writes
// nothing.
FetchedDatabase fetchVpsDatabase(const std::string& databaseUrl, const std::string& programDir,
                                 const DownloadLimits& limits, const DownloadProgress& progress);

}  // namespace tc
