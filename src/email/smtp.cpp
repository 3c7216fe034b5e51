/*
 * Delivers one finished message to an SMTP server with libcurl and reports how it ended. sendSmtp
 * builds the URL, sets up one easy handle and drives it in a loop through the multi interface,
 * while readUpload feeds it the message. The socket callbacks keep a list of the open descriptors,
 * which the loop shuts down when the cancel flag is set. The call blocks until the transfer ends
 * or is given up, so callers with windows run it on another thread.
 */
#include "email/smtp.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/text.h"

namespace tc {

namespace {

constexpr long kSmtpsPort = 465;

// Deliveries may run on different threads, and curl_global_init is not thread-safe in every
// libcurl; call_once lets one thread do it while others wait.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// The longest single wait for the network, so a cancel is noticed after about 100 ms even from a
// silent server. Together with kRoundsAfterCancel it limits the waiting after a cancel to about 20
// x 100 ms, or 2 seconds.
constexpr int kCancelCheckMs = 100;
// After a cancel the connection is shut down, and libcurl ends the transfer on its next
// rounds; these many rounds at most.
constexpr int kRoundsAfterCancel = 20;

// The delivery's sockets, so that a cancel can shut them down: libcurl would otherwise end a
// transfer taken from it half-way by sending the end of the data and waiting for the
// server's answer.
struct OpenSockets {
    std::vector<curl_socket_t> descriptors;
};

curl_socket_t openSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
    // SOCK_CLOEXEC keeps the connection from being inherited by a program started meanwhile.
    const curl_socket_t descriptor =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (descriptor != CURL_SOCKET_BAD) static_cast<OpenSockets*>(sockets)->descriptors.push_back(descriptor);
    return descriptor;
}

// The descriptor leaves the list before it is closed, because the system may reuse its number at
// once and a later cancel would then shut down an unrelated socket.
int closeSocket(void* sockets, curl_socket_t descriptor) {
    std::erase(static_cast<OpenSockets*>(sockets)->descriptors, descriptor);
    return ::close(descriptor);
}

struct UploadSource {
    const std::string* data;
    std::size_t offset = 0;
};

// Copies the next piece of the message and moves the offset on. With room for 16384 bytes, a
// message of 40000 goes as 16384, 16384 and 7232; the next call returns 0, which tells libcurl
// that the data has ended.
std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* userData) {
    auto* source = static_cast<UploadSource*>(userData);
    const std::size_t room = size * count;
    const std::size_t left = source->data->size() - source->offset;
    const std::size_t length = left < room ? left : room;
    std::memcpy(buffer, source->data->data() + source->offset, length);
    source->offset += length;
    return length;
}

}  // namespace

std::string smtpServerUrl(const SmtpServer& server, std::string& error) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const long port = static_cast<long>(leadingNumber(server.port));
    // Port 465 speaks TLS from the first byte. On another port, such as 587, the connection starts
    // plain and may change to TLS by STARTTLS.
    const char* scheme = port == kSmtpsPort ? "smtps" : "smtp";
    // Each step runs only if the one before succeeded, so code keeps the first error for the
    // message below.
    CURLUcode code = curl_url_set(url.get(), CURLUPART_SCHEME, scheme, 0);
    if (code == CURLUE_OK) code = curl_url_set(url.get(), CURLUPART_HOST, server.host.c_str(), 0);
    if (code == CURLUE_OK) code = curl_url_set(url.get(), CURLUPART_PORT, std::to_string(port).c_str(), 0);
    char* text = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(url.get(), CURLUPART_URL, &text, 0);
    if (code != CURLUE_OK) {
        error = curl_url_strerror(code);
        return {};
    }
    std::string result = text;
    curl_free(text);
    return result;
}

SmtpOutcome sendSmtp(const SmtpServer& server, const SmtpLimits& limits, const std::string& sender,
                     const std::vector<std::string>& recipients, const std::string& message,
                     const std::atomic<bool>* cancel) {
    initialiseCurlOnce();
    SmtpOutcome outcome;
    const std::string url = smtpServerUrl(server, outcome.errorText);
    if (url.empty()) return outcome;

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
        return outcome;
    }
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    for (const std::string& recipient : recipients) {
        // On failure the append returns null and leaves the old list alone, which rcpt still owns
        // and frees.
        curl_slist* appended = curl_slist_append(rcpt.get(), ("<" + recipient + ">").c_str());
        if (!appended) {
            outcome.errorText = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
            return outcome;
        }
        // The append returns the head of the list, the same pointer as before once the list has an
        // entry. Without the release, reset would free the list it is about to hold.
        rcpt.release();
        rcpt.reset(appended);
    }
    const std::string mailFrom = "<" + sender + ">";
    // libcurl keeps only pointers to source, the error buffer and the recipient list, so they must
    // stay in place until the transfer is over.
    UploadSource source{&message};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A password goes over TLS only: a server (or whoever stands between) that offers no
    // STARTTLS ends the delivery before the login.
    const bool tlsRequired = server.login && !server.allowPlainLogin;
    // CURLUSESSL_TRY uses TLS when the server offers it and otherwise carries on without;
    // CURLUSESSL_ALL fails with CURLE_USE_SSL_FAILED instead.
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     static_cast<long>(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.totalSeconds);
    if (!limits.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, limits.caFile.c_str());
    if (server.login) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.account.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &source);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    // Declared before multi and so destroyed after it: cleaning up multi can still close a kept
    // connection, and closeSocket then writes to this list.
    OpenSockets sockets;
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &sockets);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &sockets);

    // The multi interface, so that a cancel is noticed while the server keeps silent.
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        outcome.failure = SmtpOutcome::Failure::Other;
        outcome.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
        return outcome;
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    bool cancelling = false;
    // Each round lets libcurl work, looks whether the transfer has ended, waits for the network
    // and then checks for a cancel.
    for (int running = 1, roundsAfterCancel = 0;;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            finished = true;
            int left = 0;
            while (CURLMsg* done = curl_multi_info_read(multi.get(), &left))
                if (done->msg == CURLMSG_DONE && done->easy_handle == handle) result = done->data.result;
            break;
        }
        // Leaves finished false, so the CURLE_OK that result started with is not taken for a
        // delivered message.
        if (cancelling && ++roundsAfterCancel > kRoundsAfterCancel) break;
        if (curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!cancelling && cancel && cancel->load()) {
            cancelling = true;
            // Only shut down, not closed: libcurl still owns the descriptors, sees the connection
            // end and closes them through closeSocket.
            for (curl_socket_t descriptor : sockets.descriptors) ::shutdown(descriptor, SHUT_RDWR);
        }
    }
    // libcurl wants the easy handle taken out before either handle is cleaned up.
    curl_multi_remove_handle(multi.get(), handle);
    // A message the server took just as the cancel came is sent all the same.
    if (finished && result == CURLE_OK) {
        outcome.sent = true;
        return outcome;
    }
    // The cancel is tested first, because the shutdown makes libcurl report an ordinary transfer
    // error that would otherwise be shown as a failure.
    outcome.failure = cancelling                                      ? SmtpOutcome::Failure::Cancelled
                      : result == CURLE_USE_SSL_FAILED && tlsRequired ? SmtpOutcome::Failure::NoEncryption
                                                                      : SmtpOutcome::Failure::Other;
    // The buffer holds the more detailed text but stays empty for some errors; the general text
    // for the code then takes its place.
    outcome.errorText =
        errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
    return outcome;
}

}  // namespace tc
