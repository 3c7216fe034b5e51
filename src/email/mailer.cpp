/*
 * Checks the settings and addresses, builds the message and delivers it through sendSmtp,
 * reporting each failure to the user. The checks run before a connection is opened, and the first
 * one that fails ends the call. How the delivery runs is left to runDelivery; cancelled_ is the
 * flag through which another thread can end it.
 */
#include "email/mailer.h"

#include <ctime>

#include "configuration/configuration.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "email/address.h"
#include "email/emailmessages.h"
#include "email/mailmessage.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// With a different account type the delivery sets no user name or password.
constexpr int kAccountTypeLogin = 1;

}  // namespace

int Mailer::sendEmail(const std::string& recipients, const std::string& subject, const std::string& body) {
    if (!config_.emailSupport) {
        prompts().error(tr(msg::noEmailSupport));
        return kEmailFailed;
    }
    MailMessage message;
    message.from = displayText(config_.emailAddress);
    if (!isPlainAddress(message.from)) {
        prompts().error(formatText(tr(msg::RSinvalidSender), {headerText(message.from)}));
        return kEmailFailed;
    }
    message.to = splitAddressList(recipients);
    if (message.to.empty()) {
        prompts().error(tr(msg::RSnoRecipient));
        return kEmailFailed;
    }
    for (const std::string& address : message.to) {
        if (!isPlainAddress(address)) {
            prompts().error(formatText(tr(msg::RSinvalidRecipient), {headerText(address)}));
            return kEmailFailed;
        }
    }
    message.subject = subject;
    message.body = body;

    // The settings are copied here, so a change to the configuration while the windows keep
    // answering does not reach a delivery under way.
    SmtpServer server;
    server.host = displayText(config_.smtpServer);
    server.port = config_.smtpPort;
    server.login = config_.accountType == kAccountTypeLogin;
    server.account = displayText(config_.account);
    server.password = displayText(config_.password);
    server.allowPlainLogin = config_.allowPlainLogin;
    const std::string data = mimeMessage(message, std::time(nullptr), newMessageId(message.from));

    SmtpOutcome outcome;
    // Cleared for each delivery, or a cancel of the previous one would end this one too.
    cancelled_ = false;
    {
        BusyCursor busy;
        // The lambda writes to locals by reference, so runDelivery must not return before the
        // delivery has ended.
        runDelivery([&] { outcome = sendSmtp(server, limits, message.from, message.to, data, &cancelled_); });
    }
    if (outcome.sent) return kEmailSent;
    if (outcome.failure == SmtpOutcome::Failure::Cancelled) return kEmailNotSent;
    if (outcome.failure == SmtpOutcome::Failure::NoEncryption) {
        prompts().error(formatText(tr(msg::RSloginNeedsEncryption), {server.host}));
        return kEmailFailed;
    }
    prompts().error(tr(msg::RSerrorSendingEmail));
    prompts().information(outcome.errorText);
    return kEmailFailed;
}

}  // namespace tc
