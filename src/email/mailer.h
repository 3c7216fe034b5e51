// Sending an e-mail with the e-mail settings of the configuration: the checks, the busy
// cursor, the delivery and the two failure messages. Used by the send dialog, the test
// message and the rating.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "email/smtp.h"

namespace tc {

struct Configuration;

// Results passed between the e-mail operations.
inline constexpr int kEmailSent = 1;
inline constexpr int kEmailNotSent = 2;  // e-mail support off or cancelled (send dialog)
inline constexpr int kEmailFailed = 7;   // sending failed or e-mail support off

class Mailer {
public:
    explicit Mailer(const Configuration& config) : config_(config) {}

    // Sends body to the comma-separated recipients. Texts are UTF-8. Shows
    // "noEmailSupport" when e-mail support is off, a clear message for a recipient or
    // sender that is not a plain address, one for a login the server would take without
    // encryption, and on any other failure "RSerrorSendingEmail" followed by libcurl's own
    // text. Returns kEmailSent, kEmailFailed, or kEmailNotSent (no message) once cancelled.
    int sendEmail(const std::string& recipients, const std::string& subject, const std::string& body);
    // Ends the delivery under way (from the thread that runs the windows, while runDelivery
    // waits).
    void cancel() { cancelled_ = true; }

    SmtpLimits limits;
    // Runs the delivery; the windows run it on a worker thread while they keep repainting.
    std::function<void(const std::function<void()>& delivery)> runDelivery = [](const auto& delivery) {
        delivery();
    };

private:
    const Configuration& config_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace tc
