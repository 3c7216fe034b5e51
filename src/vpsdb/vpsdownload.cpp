/*
 * Fetches the database over HTTP with libcurl, holding the body in memory. fetchVpsDatabase first
 * gets the small stamp file, compares it with the remembered one and then either reports "up to
 * date" or downloads the database itself. Both downloads go through downloadUrl, whose two
 * callbacks share a Transfer: they note there why they stopped, and downloadUrl reads those notes
 * to choose the error text.
 */
#include "vpsdb/vpsdownload.h"

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "core/tabledb.h"
#include "core/text.h"
#include "core/version.h"
#include "vpsdb/vpsimport.h"
#include "vpsdb/vpslinks.h"

namespace tc {

namespace {

// "lastUpdated.json" is a time stamp; anything longer is not one.
constexpr std::int64_t kMaxStampBytes = 4096;

// What the curl callbacks share with downloadUrl. The two flags tell a stop made here from a
// failure of the network, since curl itself reports just an error code.
struct Transfer {
    std::string body;
    std::int64_t maxBytes = 0;
    bool tooLarge = false;
    const DownloadProgress* progress = nullptr;
    bool cancelled = false;
};

size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before the append, so the body does not grow past maxBytes. With a limit of 4096 and
    // 4000 bytes held, a block of 200 would make 4200 and stops the transfer; exactly 4096 still
    // passes.
    if (static_cast<std::int64_t>(transfer->body.size() + bytes) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int reportProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // An empty progress function is allowed and means that nobody cancels.
    if (transfer->progress && *transfer->progress && !(*transfer->progress)(received, total)) {
        transfer->cancelled = true;
        return 1;  // aborts
    }
    return 0;
}

// The global set-up must run once before the first handle is made; call_once keeps two worker
// threads from running it at the same time.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimmed(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The query and fragment are cut off first, as they may contain slashes: "/db/vpsdb.json?from=a/b"
// gives "vpsdb.json". An address that ends in a slash gets the default name.
std::string fileNameOfUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? std::string("vpsdb.json") : name;
}

}  // namespace

std::string downloadUrl(const std::string& url, const DownloadLimits& limits,
                        const DownloadProgress& progress) {
    if (!isWebAddress(url)) throw DownloadError("\"" + url + "\" is no http or https address.");
    initialiseCurl();
    // The deleter releases the handle on each way out, the exceptions below included.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw DownloadError("The download of " + url + " could not be started.");
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.progress = &progress;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only the web: a redirect to file:// or any other scheme is refused.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Makes an HTTP status of 400 or above an error; otherwise the server's error page would be
    // returned as the body.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its time-outs, which matters when the download runs on a
    // worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");  // gzip when the server offers it
    curl_easy_setopt(handle, CURLOPT_USERAGENT, (std::string("Tablecrate/") + kVersionNumber).c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    // Works together with the next option: fewer than 1 byte per second for stallTimeoutSeconds
    // ends the transfer.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.stallTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only when this is 0; without it a download could not be
    // cancelled.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK) return std::move(transfer.body);
    // A stop by a callback also reaches this point as a curl error, so the flags are tested before
    // curl's own reason is used.
    if (transfer.cancelled) throw DownloadError("The download of " + url + " was cancelled.", true);
    if (transfer.tooLarge)
        throw DownloadError("The download of " + url + " was stopped: it is larger than " +
                            std::to_string(limits.maxBytes / (1024 * 1024)) + " MB.");
    // curl does not fill the buffer for every error; the general text for the code then stands in.
    std::string reason = errorText[0] ? errorText : curl_easy_strerror(code);
    throw DownloadError("The download of " + url + " failed: " + reason);
}

// Replaces what follows the last slash: "/db/vpsdb.json?x=1" gives "/db/lastUpdated.json".
std::string lastUpdatedUrl(const std::string& databaseUrl) {
    std::string path = databaseUrl.substr(0, databaseUrl.find_first_of("?#"));
    std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path + "/" : path.substr(0, slash + 1)) + "lastUpdated.json";
}

FetchedDatabase fetchVpsDatabase(const std::string& databaseUrl, const std::string& programDir,
                                 const DownloadLimits& limits, const DownloadProgress& progress) {
    FetchedDatabase fetched;
    fetched.sourceName = fileNameOfUrl(databaseUrl);
    if (!isWebAddress(databaseUrl))
        throw DownloadError("\"" + databaseUrl + "\" is no http or https address.");
    // Only the size limit is tightened for the stamp; the time limits stay those of the caller.
    DownloadLimits stampLimits = limits;
    stampLimits.maxBytes = kMaxStampBytes;
    try {
        fetched.stamp = trimmed(downloadUrl(lastUpdatedUrl(databaseUrl), stampLimits, progress));
    } catch (const DownloadError& error) {
        // A cancel must end the whole fetch. Swallowed like the other errors, it would be followed
        // by the large download.
        if (error.cancelled()) throw;
        fetched.stamp.clear();  // unknown: the database itself is fetched
    }
    std::string remembered;
    std::error_code error;
    // All must hold to skip the download: a stamp was received, one is remembered, both are equal
    // without surrounding white space, and the database file still exists. A deleted database is
    // thus fetched again although the stamp has not changed.
    if (!fetched.stamp.empty() && readFileBytes(programDir + kVpsStampFile, remembered) &&
        trimmed(remembered) == fetched.stamp &&
        std::filesystem::exists(programDir + kVpDatabaseFile, error)) {
        fetched.upToDate = true;
        return fetched;
    }
    fetched.body = downloadUrl(databaseUrl, limits, progress);
    return fetched;
}

}  // namespace tc
