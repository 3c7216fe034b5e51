// Sending e-mail: plain addresses, the MIME message, and deliveries to a real SMTP server
// on 127.0.0.1 (aiosmtpd) with and without login and STARTTLS, to a port that refuses and
// to a server that never answers. Also the default account of a Thunderbird profile and
// the rating e-mail.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "application/appstate.h"
#include "configuration/configuration.h"
#include "core/tabledb.h"
#include "email/address.h"
#include "email/mailer.h"
#include "email/mailmessage.h"
#include "email/rating.h"
#include "email/smtp.h"
#include "email/thunderbird.h"
#include "support/casename.h"
#include "support/scriptedprompts.h"
#include "support/smtpserver.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Whether the whole text matches the pattern (QRegularExpression: std::regex takes long to
// compile).
bool matchesWhole(const std::string& text, const char* pattern) {
    // The anchored pattern has to cover the text from end to end; without it a match somewhere
    // inside would be enough, and stray text around a date or an id would go unnoticed.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(QString::fromStdString(text))
        .hasMatch();
}

// The first of the two messages after a failed delivery; the second carries the low-level error
// text.
const std::string kConnectionMessage =
    "Error sending email.\r\nIs your computer connected to the internet?\r\nPress the OK button and the low "
    "level "
    "error message is shown, which might help in finding the problem.";

// what names the case and plain is the expected answer for text.
struct AddressCase {
    const char* what;
    const char* text;
    bool plain;
};

// How gtest names the case in its messages and in ctest.
inline void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.what; }

class PlainAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(PlainAddress, IsTold) {
    EXPECT_EQ(isPlainAddress(GetParam().text), GetParam().plain) << GetParam().text;
}

// A plain address is one local part, one "@" and a domain of non-empty labels, all in ASCII.
// Display names, quotes and blanks are refused. So are line breaks, even a single one at the end:
// SMTP ends a command at CR LF, so an address holding one would carry a second command with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainAddress,
    testing::Values(AddressCase{"simple", "jo@example.org", true},
                    AddressCase{"dots and plus", "jo.smith+pins@mail.example.org", true},
                    AddressCase{"one label domain", "root@localhost", true},
                    AddressCase{"apostrophe and hyphen", "o'neil@x-y.example", true},
                    AddressCase{"empty", "", false}, AddressCase{"no at sign", "jo", false},
                    AddressCase{"no local part", "@example.org", false},
                    AddressCase{"no domain", "jo@", false},
                    AddressCase{"two at signs", "jo@@example.org", false},
                    AddressCase{"empty label", "jo@example..org", false},
                    AddressCase{"leading dot", ".jo@example.org", false},
                    AddressCase{"blank", "jo smith@example.org", false},
                    AddressCase{"display name", "Jo <jo@example.org>", false},
                    AddressCase{"CR LF and a command", "jo@example.org\r\nRCPT TO:<x@evil.example>", false},
                    AddressCase{"trailing LF", "jo@example.org\n", false},
                    AddressCase{"not ASCII", "j\xc3\xb6@example.org", false},
                    AddressCase{"label starts with hyphen", "jo@-example.org", false},
                    AddressCase{"quoted local part", "\"jo\"@example.org", false}),
    test::NameByWhat());

// Blanks around an address are cut and empty pieces between commas vanish, so a text of commas and
// blanks gives an empty list rather than a list with empty addresses.
TEST(AddressList, SplitsAtCommasAndDropsBlanks) {
    EXPECT_EQ(splitAddressList(" a@x.org, b@y.org ,,c@z.org "),
              (std::vector<std::string>{"a@x.org", "b@y.org", "c@z.org"}));
    EXPECT_TRUE(splitAddressList(" , ").empty());
}

// The header block of a message, and one header's value.
std::string headerBlock(const std::string& data) { return data.substr(0, data.find("\r\n\r\n") + 2); }
// Skips the four characters of the blank line, so data must contain one.
std::string bodyOf(const std::string& data) { return data.substr(data.find("\r\n\r\n") + 4); }
std::string header(const std::string& data, const std::string& name) {
    const std::string block = "\r\n" + headerBlock(data);
    const std::size_t at = block.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "<none>";
    const std::size_t start = at + name.size() + 4;
    return block.substr(start, block.find("\r\n", start) - start);
}

TEST(MailMessage, HeadersBodyAndLineEnds) {
    MailMessage message{"me@example.org", {"a@x.org", "b@y.org"}, "Hello", "line 1\nline 2\r\n\rline 4"};
    const std::string data = mimeMessage(message, 0, "<id@example.org>");
    EXPECT_EQ(header(data, "From"), "me@example.org");
    EXPECT_EQ(header(data, "To"), "a@x.org,");  // folded onto the next line
    EXPECT_NE(data.find("To: a@x.org,\r\n b@y.org\r\n"), std::string::npos);
    EXPECT_EQ(header(data, "Subject"), "Hello");
    EXPECT_EQ(header(data, "Message-ID"), "<id@example.org>");
    EXPECT_EQ(header(data, "MIME-Version"), "1.0");
    EXPECT_EQ(header(data, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(header(data, "Content-Transfer-Encoding"), "7bit");
    // Time 0 is the start of 1970 in UTC, which is still 31 December 1969 in time zones west of
    // it, hence the two months and years in the pattern.
    EXPECT_TRUE(
        matchesWhole(header(data, "Date"),
                     R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d (Jan|Dec) 19(69|70) \d\d:\d\d:\d\d [+-]\d{4})"))
        << header(data, "Date");
    EXPECT_EQ(bodyOf(data), "line 1\r\nline 2\r\n\r\nline 4\r\n");
    // No bare CR or LF anywhere.
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Reading one past the last character is allowed here: a std::string gives a zero there,
        // which fails the check as a bare CR should.
        if (data[i] == '\r') {
            EXPECT_EQ(data[i + 1], '\n') << i;
        }
        if (data[i] == '\n') {
            EXPECT_EQ(data[i - 1], '\r') << i;
        }
    }
}

// A line break in a header would start a new header, so each CR and each LF in the subject becomes
// a blank: "Table\r\nBcc" turns into "Table  Bcc" with two blanks. The words stay, but inside the
// subject. headerText treats tabs and other control characters the same way.
TEST(MailMessage, NoTextCanAddAHeader) {
    MailMessage message{"me@example.org", {"a@x.org"}, "Table\r\nBcc: victim@x.org\nX-Evil: 1\rEnd", "body"};
    const std::string data = mimeMessage(message, 0, "<id@x>");
    EXPECT_EQ(header(data, "Subject"), "Table  Bcc: victim@x.org X-Evil: 1 End");
    EXPECT_EQ(header(data, "Bcc"), "<none>");
    EXPECT_EQ(header(data, "X-Evil"), "<none>");
    // The literal is split because a hex escape takes every hex digit that follows, and "c" is
    // one.
    EXPECT_EQ(headerText("a\tb\x7f"
                         "c\x01"),
              "a b c ");
}

// The subject becomes an encoded word and the body goes base64 as a whole. The line ends are
// converted before the encoding: the nine bytes of the body with CR LF give the twelve characters
// "R3LDvMOfZQ0K", whose last four stand for "e", CR and LF.
TEST(MailMessage, TextBeyondAsciiIsEncoded) {
    MailMessage message{"me@example.org",
                        {"a@x.org"},
                        "Fl\xc3\xbcgel",
                        "Gr\xc3\xbc\xc3\x9f"
                        "e\n"};
    const std::string data = mimeMessage(message, 0, "<id@x>");
    EXPECT_EQ(header(data, "Subject"), "=?UTF-8?B?RmzDvGdlbA==?=");
    EXPECT_EQ(header(data, "Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(bodyOf(data), "R3LDvMOfZQ0K\r\n");
    // A long line goes base64 too, in lines of 76.
    message.body = std::string(1200, 'x');
    // This text is plain ASCII, but the mail standard allows at most 998 characters in a line, so
    // 1200 in one line can't go as 7bit.
    const std::string longData = mimeMessage(message, 0, "<id@x>");
    EXPECT_EQ(header(longData, "Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(bodyOf(longData).find("\r\n"), 76u);
}

// The id has the form <32 hex digits.decimal digits@domain>, with the domain cut from the sender's
// address. Two calls with the same sender must differ, so the id can't depend on the address
// alone.
TEST(MailMessage, MessageIdsAreUniqueAndUseTheSendersDomain) {
    const std::string first = newMessageId("me@example.org");
    EXPECT_TRUE(matchesWhole(first, R"(<[0-9a-f]{32}\.\d+@example\.org>)")) << first;
    EXPECT_NE(first, newMessageId("me@example.org"));
}

struct UrlCase {
    const char* what;
    const char* host;
    const char* port;
    const char* url;  // empty: refused
};

inline void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.what; }

class ServerUrl : public testing::TestWithParam<UrlCase> {};

// Exactly one of the two comes back filled: a URL with an empty error, or an empty URL with an
// error text.
TEST_P(ServerUrl, IsBuiltFromItsParts) {
    SmtpServer server;
    server.host = GetParam().host;
    server.port = GetParam().port;
    std::string error;
    EXPECT_EQ(smtpServerUrl(server, error), GetParam().url);
    EXPECT_EQ(error.empty(), *GetParam().url != '\0') << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerUrl,
    testing::Values(UrlCase{"submission port", "smtp.example.org", "587", "smtp://smtp.example.org:587/"},
                    UrlCase{"port 465 is smtps", "smtp.example.org", "465", "smtps://smtp.example.org:465/"},
                    UrlCase{"address", "127.0.0.1", "25", "smtp://127.0.0.1:25/"},
                    UrlCase{"leading digits of the port", "mail.example.org", "2x5",
                            "smtp://mail.example.org:2/"},
                    UrlCase{"empty host", "", "25", ""},
                    UrlCase{"host with a path", "evil.example/path", "25", ""},
                    UrlCase{"host with credentials", "user:pw@evil.example", "25", ""},
                    UrlCase{"host with a line break", "mail.example.org\r\nQUIT", "25", ""}),
    test::NameByWhat());

// Sending through Mailer with the configuration's settings; prompts are scripted.
class Sending : public testing::Test {
protected:
    // The mailer is built before the tests finish the configuration, and it sees what they set
    // afterwards, such as the port of a server started in the test. The limits are set here so
    // that a hanging delivery ends within half a minute.
    Sending() : scope(prompts), mailer(config) {
        config.emailSupport = true;
        config.emailAddress = "me@example.org";
        config.smtpServer = "127.0.0.1";
        mailer.limits.connectSeconds = 10;
        mailer.limits.totalSeconds = 30;
    }

    // Members are built in this order: the prompts exist before the scope that puts them to use,
    // and the configuration before the mailer that takes it.
    ScriptedPrompts prompts;
    PromptsScope scope;
    Configuration config;
    Mailer mailer;
};

TEST_F(Sending, AMessageReachesTheServerAsBuilt) {
    test::SmtpTestServer server;
    config.smtpPort = server.portText();
    EXPECT_EQ(mailer.sendEmail("a@x.org, b@y.org", "Mars 1.2", "Hello\nthere\n.\nend"), kEmailSent);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front().text;
    // Back at 0, so each busy display that was opened has been closed again, which the failing
    // deliveries check as well.
    EXPECT_EQ(prompts.busyDepth, 0);

    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    const test::ReceivedMail& mail = mails[0];
    EXPECT_EQ(mail.mailFrom, "me@example.org");
    // These are the envelope's recipients from the SMTP commands, apart from the To header checked
    // below. Both have to name the two addresses.
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"a@x.org", "b@y.org"}));
    EXPECT_FALSE(mail.tls);
    EXPECT_EQ(mail.login, "");
    EXPECT_EQ(header(mail.data, "From"), "me@example.org");
    EXPECT_NE(mail.data.find("\r\nTo: a@x.org,\r\n b@y.org\r\n"), std::string::npos) << mail.data;
    EXPECT_EQ(header(mail.data, "Subject"), "Mars 1.2");
    EXPECT_NE(header(mail.data, "Date"), "<none>");
    EXPECT_TRUE(header(mail.data, "Message-ID").ends_with("@example.org>"));
    EXPECT_EQ(header(mail.data, "Content-Type"), "text/plain; charset=UTF-8");
    // The lone dot line arrives as a line, not as the end of the data.
    EXPECT_EQ(bodyOf(mail.data), "Hello\r\nthere\r\n.\r\nend\r\n");
}

// How a delivery with a login ends.
enum class LoginEnd { Sent, Refused, NoEncryption };

// loginsTried holds one entry per login that reached the server, the user name followed by "plain"
// or "tls". An empty list proves that the login never left the client.
struct LoginCase {
    const char* what;
    bool withTls;
    bool allowPlainLogin;
    const char* password;
    LoginEnd end;
    std::vector<std::string> loginsTried;  // as the server noted them
};

inline void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.what; }

// Sending is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SendingWithLogin : public Sending, public testing::WithParamInterface<LoginCase> {};

// The server always expects the user "pinball" with the same password; the case varies the
// password sent, the encryption offered and the permission to log in without it. Each ending then
// has its own number of prompts: none when sent, two when the server refuses, one when the client
// holds the login back.
TEST_P(SendingWithLogin, TheServerDecides) {
    const LoginCase& c = GetParam();
    // Declared before the server, which gets a plain pointer to it, so the certificate is
    // destroyed after the server. Left empty, it makes a server without STARTTLS.
    std::unique_ptr<test::SelfSignedCertificate> certificate;
    if (c.withTls) {
        certificate = std::make_unique<test::SelfSignedCertificate>();
        mailer.limits.caFile = certificate->certFile().toStdString();
    }
    test::SmtpTestServer server({QStringLiteral("pinball:s3cret word"), certificate.get()});
    config.smtpPort = server.portText();
    config.accountType = 1;
    config.account = "pinball";
    config.password = c.password;
    config.allowPlainLogin = c.allowPlainLogin;

    const int result = mailer.sendEmail("a@x.org", "Login", "Body");
    const auto mails = server.received();
    EXPECT_EQ(server.loginAttempts(), c.loginsTried);
    switch (c.end) {
        case LoginEnd::Sent:
            EXPECT_EQ(result, kEmailSent);
            EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front().text;
            // An ASSERT, as the next lines read mails[0], which an empty list does not have.
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_EQ(mails[0].login, "pinball");
            EXPECT_EQ(mails[0].tls, c.withTls);
            break;
        case LoginEnd::Refused:
            EXPECT_EQ(result, kEmailFailed);
            EXPECT_TRUE(mails.empty());
            ASSERT_EQ(prompts.shown.size(), 2u);
            EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
            EXPECT_EQ(prompts.shown[0].text, kConnectionMessage);
            EXPECT_NE(prompts.shown[1].text.find("Login denied"), std::string::npos) << prompts.shown[1].text;
            // The low-level text is put before the user, so it must not repeat the password,
            // "wrong" in these cases.
            EXPECT_EQ(prompts.shown[1].text.find(c.password), std::string::npos);
            break;
        case LoginEnd::NoEncryption:
            // One clear message that names the way out; no low-level text.
            EXPECT_EQ(result, kEmailFailed);
            EXPECT_TRUE(mails.empty());
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
            EXPECT_EQ(
                prompts.shown[0].text,
                "The mail server \"127.0.0.1\" offers no encryption (STARTTLS), so your login and "
                "password were not sent and no email went out.\r\nUse the server's encrypted port (465, "
                "or 587 with STARTTLS). For a server of your own on this computer or your home network, "
                "check \"Allow login without encryption\" in the email settings.");
            break;
    }
    EXPECT_EQ(prompts.busyDepth, 0);
}

// allowPlainLogin matters only where the server offers no STARTTLS. There, false stops the
// delivery before the login and true sends it as "pinball plain". Where STARTTLS is offered the
// login goes as "pinball tls" even with the permission set, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendingWithLogin,
    testing::Values(
        // A server without STARTTLS (or one whose offer an attacker struck out) never sees the login.
        LoginCase{"plain refused before the login", false, false, "s3cret word", LoginEnd::NoEncryption, {}},
        LoginCase{
            "plain allowed and accepted", false, true, "s3cret word", LoginEnd::Sent, {"pinball plain"}},
        LoginCase{"plain allowed and refused", false, true, "wrong", LoginEnd::Refused, {"pinball plain"}},
        LoginCase{"STARTTLS accepted", true, false, "s3cret word", LoginEnd::Sent, {"pinball tls"}},
        LoginCase{"STARTTLS refused", true, false, "wrong", LoginEnd::Refused, {"pinball tls"}},
        LoginCase{"STARTTLS with plain allowed", true, true, "s3cret word", LoginEnd::Sent, {"pinball tls"}}),
    test::NameByWhat());

// A server that never greets, and one that stalls after EHLO: a cancel from another thread
// ends the delivery long before its time-outs.
struct StallCase {
    const char* what;
    // false picks a server that accepts the connection and stays silent, true one that talks up to
    // EHLO and then stalls.
    bool greets;
};

inline void PrintTo(const StallCase& c, std::ostream* os) { *os << c.what; }

class CancelledDelivery : public testing::TestWithParam<StallCase> {};

// The delivery runs in its own thread while the test waits for it to get stuck, sets the flag and
// measures how long the end takes. Only one of the two servers is created, depending on the case.
TEST_P(CancelledDelivery, EndsWithoutWaitingForTheServer) {
    std::unique_ptr<test::MuteServer> mute;
    std::unique_ptr<test::SmtpTestServer> stalling;
    SmtpServer server;
    server.host = "127.0.0.1";
    if (GetParam().greets) {
        test::SmtpServerOptions options;
        options.stallAfterEhlo = true;
        stalling = std::make_unique<test::SmtpTestServer>(options);
        server.port = stalling->portText();
    } else {
        mute = std::make_unique<test::MuteServer>();
        server.port = mute->portText();
    }
    SmtpLimits limits;  // the time-outs as the program has them
    // Atomic, because this thread sets it while the delivery thread reads it.
    std::atomic<bool> cancel{false};
    SmtpOutcome outcome;
    // Everything is captured by reference, so the thread has to be joined before these variables
    // go. outcome is written there and read here only after the join, which is why it needs no
    // lock.
    std::thread delivery([&] {
        outcome =
            sendSmtp(server, limits, "me@example.org", {"a@x.org"}, "Subject: x\r\n\r\nBody\r\n", &cancel);
    });
    // Cancelled once the server has the connection (and, stalling, the MAIL command).
    auto reached = [&] { return GetParam().greets ? stalling->stalled() : mute->accepted() > 0; };
    // Waits at most 600 times 50 milliseconds, that is 30 seconds, and goes on as soon as the
    // server is reached.
    for (int wait = 0; wait < 600 && !reached(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An EXPECT, not an ASSERT: leaving the test here would destroy a thread that was not joined,
    // and that ends the whole program.
    EXPECT_TRUE(reached());
    // Taken before the flag is set, so the measured time covers the whole way from cancel to join.
    const auto cancelledAt = std::chrono::steady_clock::now();
    cancel = true;
    delivery.join();
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.failure, SmtpOutcome::Failure::Cancelled) << outcome.errorText;
    // Ended by the cancel, not by a time-out (the bound is half the shortest one; a cancel
    // takes a tenth of a second).
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt,
              std::chrono::seconds(limits.connectSeconds / 2));
}

INSTANTIATE_TEST_SUITE_P(Servers, CancelledDelivery,
                         testing::Values(StallCase{"never greets", false},
                                         StallCase{"stalls after EHLO", true}),
                         test::NameByWhat());

// No login is involved here: the empty text sets none, and the delivery encrypts all the same. The
// first attempt fails because a self-signed certificate is not trusted by itself, the second
// passes once that certificate is given as the CA file. The server ends up with one mail, so
// nothing of the failed attempt got through.
TEST_F(Sending, StartTlsIsUsedWheneverOffered) {
    test::SelfSignedCertificate certificate;
    test::SmtpTestServer server({QString(), &certificate});
    config.smtpPort = server.portText();
    // Without trusting the certificate the delivery stops rather than going on in the clear.
    EXPECT_EQ(mailer.sendEmail("a@x.org", "TLS", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(server.received().empty());

    mailer.limits.caFile = certificate.certFile().toStdString();
    EXPECT_EQ(mailer.sendEmail("a@x.org", "TLS", "Body"), kEmailSent);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
}

TEST_F(Sending, ARefusedConnectionShowsBothMessages) {
    test::LocalSocket refusing(test::LocalSocket::Kind::Refusing);
    config.smtpPort = refusing.portText();
    EXPECT_EQ(mailer.sendEmail("a@x.org", "Subject", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.shown[0].text, kConnectionMessage);
    // Without its first letter the word matches both "Connect" and "connect".
    EXPECT_NE(prompts.shown[1].text.find("onnect"), std::string::npos) << prompts.shown[1].text;
    EXPECT_EQ(prompts.busyDepth, 0);
}

// The connection is made but no greeting follows, so only the total limit can end the delivery.
// One second replaces the fixture's 30 to keep the test short.
TEST_F(Sending, AServerThatNeverAnswersTimesOut) {
    test::LocalSocket silent(test::LocalSocket::Kind::Silent);
    config.smtpPort = silent.portText();
    mailer.limits.totalSeconds = 1;
    EXPECT_EQ(mailer.sendEmail("a@x.org", "Subject", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_NE(prompts.shown[1].text.find("timed out"), std::string::npos) << prompts.shown[1].text;
}

// The same rule as in NoTextCanAddAHeader, now through the whole delivery: the address in the
// subject shows up neither as a header nor among the recipients the server was given.
TEST_F(Sending, ASubjectWithLineBreaksStaysOneHeader) {
    test::SmtpTestServer server;
    config.smtpPort = server.portText();
    EXPECT_EQ(mailer.sendEmail("a@x.org", "Visual Pinball table Mars\r\nBcc: victim@evil.example", "Body"),
              kEmailSent);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"a@x.org"});
    EXPECT_EQ(header(mails[0].data, "Subject"), "Visual Pinball table Mars  Bcc: victim@evil.example");
    EXPECT_EQ(header(mails[0].data, "Bcc"), "<none>");
}

// message is the full text of the one prompt expected for these recipients and this sender.
struct RefusedCase {
    const char* what;
    const char* recipients;
    const char* sender;
    const char* message;
};

inline void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class SendingRefused : public Sending, public testing::WithParamInterface<RefusedCase> {};

// The server is up and would take the mail, so the refusal can only come from the checks before
// the delivery. That also shows in the prompts: one exact message instead of the connection
// message and the low-level text.
TEST_P(SendingRefused, BeforeAnythingIsSent) {
    test::SmtpTestServer server;
    config.smtpPort = server.portText();
    config.emailAddress = GetParam().sender;
    EXPECT_EQ(mailer.sendEmail(GetParam().recipients, "Subject", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.shown[0].text, GetParam().message);
    EXPECT_TRUE(server.received().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendingRefused,
    testing::Values(
        RefusedCase{
            "recipient with a line break", "a@x.org\r\nRCPT TO:<victim@evil.example>", "me@example.org",
            "Error: \"a@x.org  RCPT TO:<victim@evil.example>\" is not a valid email address.\r\nSeparate "
            "several addresses by commas."},
        RefusedCase{"recipient with a name", "a@x.org, Bob <b@y.org>", "me@example.org",
                    "Error: \"Bob <b@y.org>\" is not a valid email address.\r\nSeparate several addresses by "
                    "commas."},
        RefusedCase{"no recipient", " , ", "me@example.org", "Error: No recipient given!"},
        RefusedCase{
            "sender with a line break", "a@x.org", "me@example.org\nBcc: victim@evil.example",
            "Error: Your email address \"me@example.org Bcc: victim@evil.example\" is not a valid email "
            "address."}),
    test::NameByWhat());

// The switch alone refuses the mail: the addresses are valid, and no server is started or port
// set.
TEST_F(Sending, EmailSupportOffSendsNothing) {
    config.emailSupport = false;
    EXPECT_EQ(mailer.sendEmail("a@x.org", "Subject", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0],
              "Error: Email support not enabled, no email can be sent.\r\nUse menu item \"Configuration\" in "
              "\"System\" menu and enable email support.");
}

// An empty server name is not caught up front like a bad address. It takes the way of a failed
// delivery, with the connection message first and then some low-level text, whose wording is left
// open here.
TEST_F(Sending, AnEmptyServerFailsInTheClient) {
    config.smtpServer.clear();
    config.smtpPort = "25";
    EXPECT_EQ(mailer.sendEmail("a@x.org", "Subject", "Body"), kEmailFailed);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, kConnectionMessage);
    EXPECT_FALSE(prompts.shown[1].text.empty());
}

// Thunderbird's files in a temporary home directory.
const char* const kPrefs =
    "// Mozilla User Preferences\n"
    "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
    "user_pref(\"mail.account.account2.identities\", \"id2,id3\");\n"
    "user_pref(\"mail.accountmanager.accounts\", \"account2,account1\");\n"
    "user_pref(\"mail.accountmanager.defaultaccount\", \"account2\");\n"
    "user_pref(\"mail.identity.id1.useremail\", \"old@example.org\");\n"
    "user_pref(\"mail.identity.id2.useremail\", \"jo@example.org\");\n"
    "user_pref(\"mail.identity.id2.smtpServer\", \"smtp2\");\n"
    "user_pref(\"mail.smtp.defaultserver\", \"smtp1\");\n"
    "user_pref(\"mail.smtpserver.smtp1.hostname\", \"mail.old.example\");\n"
    "user_pref(\"mail.smtpserver.smtp2.hostname\", \"smtp.example.org\");\n"
    "user_pref(\"mail.smtpserver.smtp2.port\", 587);\n"
    "user_pref(\"mail.smtpserver.smtp2.username\", \"jo\\\"q\");\n";

// The Default of the Install section picks the profile, ahead of the Default=1 of Profile0. In its
// preferences the default account2 leads to the identities "id2,id3", of which the first counts,
// and id2 names smtp2 as its server. So smtp1, the general default, is not used. The port is a
// bare number there but comes back as text, and the escaped quote in the user name is resolved.
TEST(Thunderbird, TheDefaultIdentityAndItsServer) {
    test::TempDir home;
    home.write(".thunderbird/profiles.ini",
               "[Profile0]\nName=old\nIsRelative=1\nPath=old.default\nDefault=1\n\n"
               "[Profile1]\nName=default-release\nIsRelative=1\nPath=abc.default-release\n\n"
               "[Install4F96D1932A9F858E]\nDefault=abc.default-release\nLocked=1\n");
    home.write(".thunderbird/abc.default-release/prefs.js", kPrefs);
    // This profile has a server but no account or identity, so choosing it by mistake would not
    // give the expected address.
    home.write(".thunderbird/old.default/prefs.js",
               "user_pref(\"mail.smtpserver.smtp1.hostname\", \"x\");\n");
    const auto account = thunderbirdDefaultAccount(home.path());
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->address, "jo@example.org");
    EXPECT_EQ(account->smtpHost, "smtp.example.org");
    EXPECT_EQ(account->smtpPort, "587");
    EXPECT_EQ(account->username, "jo\"q");
}

// Each step falls back here. Without an Install section the profile with Default=1 is taken,
// without a default account the first one of the account list, and as id1 names no server,
// mail.smtp.defaultserver decides. A port or user name that is not in the file comes back empty
// rather than as a guess such as 25.
TEST(Thunderbird, OlderProfilesAndTheDefaultServer) {
    test::TempDir home;
    home.write(".thunderbird/profiles.ini",
               "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\nDefault=1\n");
    home.write(".thunderbird/p.default/prefs.js",
               "user_pref(\"mail.accountmanager.accounts\", \"account1\");\n"
               "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
               "user_pref(\"mail.identity.id1.useremail\", \"old@example.org\");\n"
               "user_pref(\"mail.smtp.defaultserver\", \"smtp1\");\n"
               "user_pref(\"mail.smtpserver.smtp1.hostname\", \"mail.old.example\");\n");
    const auto account = thunderbirdDefaultAccount(home.path());
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->address, "old@example.org");
    EXPECT_EQ(account->smtpHost, "mail.old.example");
    EXPECT_EQ(account->smtpPort, "");
    EXPECT_EQ(account->username, "");
}

// Three ways to find nothing: no profile folder, preferences in which no account leads to the
// identity, and an empty home path. The broken line at the end of the preferences must not cause
// more than an empty result.
TEST(Thunderbird, NothingFoundIsNone) {
    test::TempDir home;
    EXPECT_FALSE(thunderbirdDefaultAccount(home.path()).has_value());
    home.write(".thunderbird/profiles.ini", "[Profile0]\nIsRelative=1\nPath=p\n");
    home.write(".thunderbird/p/prefs.js",
               "user_pref(\"mail.identity.id1.useremail\", \"a@b.org\");\nbroken(\n");
    EXPECT_FALSE(thunderbirdDefaultAccount(home.path()).has_value());
    EXPECT_FALSE(thunderbirdDefaultAccount("").has_value());
}

// The body is one line of six parts joined by backslashes: a fixed first part, then name, version,
// type, rating and sender. The family changes only the subject. Stored names are Windows-1252 and
// the body is UTF-8, so the single byte e9 arrives as the two bytes c3 a9.
TEST(RatingEmail, SubjectAndBodyOfBothFamilies) {
    TableRecord table;
    table.name = "Mars";
    table.version = "1.2";
    table.tabletype = "SS";
    EXPECT_EQ(ratingEmailSubject(table), "Visual Pinball Table Rating");
    EXPECT_EQ(ratingEmailBody(table, 7, "me@example.org"), "Tablecrate302\\Mars\\1.2\\SS\\7\\me@example.org");
    table.family = Family::FuturePinball;
    table.name = "Caf\xe9";  // stored as Windows-1252
    EXPECT_EQ(ratingEmailSubject(table), "Future Pinball Table Rating");
    EXPECT_EQ(ratingEmailBody(table, 10, "me@example.org"),
              "Tablecrate302\\Caf\xc3\xa9\\1.2\\SS\\10\\me@example.org");
    // a name from a file name may hold line breaks and the separator: the body stays one
    // line of six fields
    table.name = "Two\r\nLines\\Back";
    table.version = "1\n2";
    // Replaced one for one: CR LF gives two blanks, a lone LF one, and the backslash in the name a
    // slash, so the count of separators stays at five. The sender gets the same treatment and is
    // not trimmed, hence the two blanks at the end.
    EXPECT_EQ(ratingEmailBody(table, 4, "me@example.org\r\n"),
              "Tablecrate302\\Two  Lines/Back\\1 2\\SS\\4\\me@example.org  ");
}

}  // namespace
