// The e-mail windows driven through real events: the settings dialog (enabling rule, the
// checks on OK, the Thunderbird take-over, the test message), the send dialog, "Send
// Email" of the table information, and "Rate Table..." in the main window with the rating
// dialog, the ratings file and the rating e-mail. Messages go to a real SMTP server on
// 127.0.0.1 (aiosmtpd); prompts are scripted.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "configuration/configuration.h"
#include "configuration/gui/formconfig.h"
#include "display/gui/maindisplay.h"
#include "display/gui/stringgridgv.h"
#include "email/gui/formconfigemail.h"
#include "email/gui/formsendemail.h"
#include "email/gui/formtablerating.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"
#include "support/smtpserver.h"
#include "tablefiles/gui/formtableinfo.h"

using tc::test::child;

using namespace tc;

namespace {

// Compared as a whole with what the prompt shows, so wording, line ends (\r\n) and the quotes
// around the menu names have to match the program's message exactly.
const std::string kNoEmailSupport =
    "Error: Email support not enabled, no email can be sent.\r\nUse menu item \"Configuration\" in "
    "\"System\" menu "
    "and enable email support.";
// The first of two messages after a failed sending. It announces a second one with the low level
// error, which is why the tests that expect it count two prompts.
const std::string kConnectionMessage =
    "Error sending email.\r\nIs your computer connected to the internet?\r\nPress the OK button and the low "
    "level "
    "error message is shown, which might help in finding the problem.";

// The click is handled before this returns. For a button that opens a modal dialog this means that
// the dialog has already been answered and closed by then, so its answers must be set up before
// the click.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
// Radio buttons and check boxes take the click on their indicator and text only; the space
// key chooses them wherever the style draws those.
void choose(QWidget* button) { QTest::keyClick(button, Qt::Key_Space); }

// Goes through key events rather than setText(), so the field sees the same edits as from a user.
// The old text is deleted first, because typing would otherwise add to it; with an empty text the
// field simply ends up empty, as for the preset port 25 in the "no port" case.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Headers and body are parted by the first empty line; the 4 skips its "\r\n\r\n". The data has to
// contain that empty line.
std::string bodyOf(const std::string& data) { return data.substr(data.find("\r\n\r\n") + 4); }
// Searches the headers only, so the same text in the body does not count. The + 2 keeps the line
// end of the last header, since a match needs "\r\n" on both sides: "Subject: Hi" is not found in
// "Subject: Hi there".
bool hasHeader(const std::string& data, const std::string& line) {
    return data.substr(0, data.find("\r\n\r\n") + 2).find("\r\n" + line + "\r\n") != std::string::npos;
}

// A configuration file with the e-mail settings.
void writeEmailConfig(const test::Collection& collection, int displayType, const std::string& port,
                      const std::string& ratingAddress) {
    // Has to run before the Application is built, which reads its settings from the saved file. A
    // test that already has an Application changes app.state.config instead.
    AppState state;
    state.programDir = collection.program();
    state.displayType = displayType;
    state.config.vpPath = "/opt/vpx/VPinballX_GL";
    state.config.tableDirs = {collection.tables()};
    state.config.emailSupport = true;
    state.config.emailAddress = "me@example.org";
    state.config.smtpServer = "127.0.0.1";
    state.config.smtpPort = port;
    // A non-empty rating address is what makes "send rating" available and ticked in the rating
    // dialog.
    state.config.ratingAddress = ratingAddress;
    // The sizes are those of the collection's two data files as they are on disk at this moment,
    // so these files must not change between this call and the start of the program.
    state.vpDatFileSize = fileSizeOf(collection.program() + "Tablecrate.dat");
    state.fpDatFileSize = fileSizeOf(collection.program() + "Tablecrate.FPdat");
    saveConfig(state);
}

// Selects the grid row of the table with that name; its row number.
int selectGridRow(TFormMain& form, const std::string& name) {
    // The search starts at row 1, so a result is never 0 and "row > 0" is enough to tell a hit
    // from the -1 for an unknown name. With two tables of the same name the first row wins.
    TStringGridGV* grid = child<TStringGridGV>(form, "StringGrid");
    for (int row = 1; row < grid->rowCount(); ++row) {
        // The node hangs on the cell in column 0. A row without one gives null and is passed over.
        const auto* entry = static_cast<const TableNode*>(grid->object(0, row));
        if (entry && entry->info.name == name) {
            grid->selectRow(row);
            return row;
        }
    }
    // Nothing was selected here; the selection is still the one from before the call.
    return -1;
}

// The tree node of the table with that name (a node with detail lines), selected.
QTreeWidgetItem* selectTreeNode(TFormMain& form, const std::string& name) {
    // Walks the whole tree depth first, so a table is found below group nodes too, whatever the
    // depth.
    QTreeWidgetItemIterator it(child<QTreeWidget>(form, "TreeView"));
    for (; *it; ++it) {
        // An information line returns the same entry as the table node above it. Comparing with
        // the parent's entry therefore tells the two apart: for a table node the parent is missing
        // or has another entry.
        const TableNode* entry = treeItemEntry(*it);
        // The table's own node, not one of its information lines (made when it is opened).
        const QTreeWidgetItem* parent = (*it)->parent();
        if (entry && entry->info.name == name && !(parent && treeItemEntry(parent) == entry)) {
            (*it)->setExpanded(true);
            // The menu commands work on the tree's current item, so finding the node is not
            // enough. It was expanded first so that its information lines exist when the caller
            // reads them.
            child<QTreeWidget>(form, "TreeView")->setCurrentItem(*it);
            return *it;
        }
    }
    return nullptr;
}

// The texts of the direct children in column 0, from top to bottom; deeper levels are left out. A
// node that was never opened may have no lines yet.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int child = 0; child < node->childCount(); ++child) texts << node->child(child)->text(0);
    return texts;
}

}  // namespace

// Each test, and each data row of a test, starts with an empty home directory and a fresh prompt
// record, so none depends on what ran before it. The windows are built inside the tests and are
// gone before cleanup() takes the prompts away.
class TestEmailWindows : public QObject {
    Q_OBJECT

    QTemporaryDir keys_;
    // Serves as HOME for the whole run. Its content is thrown away before each test, so a
    // Thunderbird profile exists only in the test that writes one.
    QTemporaryDir home_;
    // Answers the program's prompts in place of a user and keeps a record: "shown" lists the
    // messages, and "busyDepth" must be back at 0 once an action is over.
    std::unique_ptr<ScriptedPrompts> prompts_;
    // Built from *prompts_, so it must go first. Being declared after prompts_ ensures this at
    // destruction too, as members are destroyed in reverse order.
    std::unique_ptr<PromptsScope> scope_;

    // A Thunderbird profile in the test's home directory.
    void writeThunderbirdProfile() {
        // Both directories are made in one go before any file is written, because QFile creates a
        // file but not the directories above it.
        QDir home(home_.path());
        home.mkpath(".thunderbird/abc.default-release");
        auto write = [&](const QString& name, const QByteArray& text) {
            // The file is closed when the lambda ends, so its text is on disk before the next one
            // is written. A failing QVERIFY leaves only the lambda, not the test that called it.
            QFile file(home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        // Names the profile directory, relative to .thunderbird; it must be the same directory
        // that the next call writes prefs.js into.
        write(".thunderbird/profiles.ini", "[Install1]\nDefault=abc.default-release\n");
        write(".thunderbird/abc.default-release/prefs.js",
              "user_pref(\"mail.accountmanager.defaultaccount\", \"account1\");\n"
              "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
              "user_pref(\"mail.identity.id1.useremail\", \"jo@example.org\");\n"
              "user_pref(\"mail.identity.id1.smtpServer\", \"smtp1\");\n"
              "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.example.org\");\n"
              "user_pref(\"mail.smtpserver.smtp1.port\", 587);\n"
              "user_pref(\"mail.smtpserver.smtp1.username\", \"jo\");\n");
    }

private slots:
    // Runs once, before the first test. The two paths stay the same for the whole run; init() only
    // renews what lies behind HOME, so the variables need not be set again.
    void initTestCase() {
        // No key file and no Thunderbird profile of the real user is ever touched.
        qputenv("XDG_CONFIG_HOME", keys_.path().toUtf8());
        qputenv("HOME", home_.path().toUtf8());
    }

    void init() {
        // A new record per test: a message left over from the test before would break the checks
        // for an empty list.
        prompts_ = std::make_unique<ScriptedPrompts>();
        scope_ = std::make_unique<PromptsScope>(*prompts_);
        // removeRecursively() deletes the directory itself along with its content, so it has to be
        // made again under the same path, which HOME still names.
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(home_.path());
    }

    void cleanup() {
        // The scope goes before the prompts it was built from; the other way round it would be
        // left with a destroyed object.
        scope_.reset();
        prompts_.reset();
    }

    void settingsFollowTheEnablingRule() {
        Configuration config;
        // The settings dialog is handed the send dialog for its test message, so the send dialog
        // is built first and, as a local variable, destroyed last.
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        QVERIFY(child<QRadioButton>(form, "RadioButtonNoEmail")->isChecked());
        // A default configuration already shows port 25 and no login, although the fields cannot
        // be edited yet.
        QCOMPARE(child<QLineEdit>(form, "EditPort")->text(), QStringLiteral("25"));
        QCOMPARE(child<QComboBox>(form, "ComboBoxType")->currentText(), QStringLiteral("None"));
        QCOMPARE(child<QLineEdit>(form, "EditPassword")->echoMode(), QLineEdit::Password);
        // True only if each listed widget is in the wanted state. That is why the off state is
        // asked with fieldsEnabled(false): a plain !fieldsEnabled(true) would be content with a
        // single disabled widget. isEnabled() is also false for a widget inside a disabled parent.
        auto fieldsEnabled = [&](bool enabled) {
            // The list type is written out because the elements are pointers to different widget
            // classes, from which no common type could be deduced.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     child<QGroupBox>(form, "GroupBox1"), child<QLineEdit>(form, "EditYourEmail"),
                     child<QLabel>(form, "LabelYourEmail"), child<QLineEdit>(form, "EditSMTPServer"),
                     child<QLineEdit>(form, "EditPort"), child<QComboBox>(form, "ComboBoxType"),
                     child<QLineEdit>(form, "EditAccount"), child<QLineEdit>(form, "EditPassword"),
                     child<QLabel>(form, "LabelPassword")})
                if (w->isEnabled() != enabled) return false;
            return true;
        };
        QVERIFY(fieldsEnabled(false));
        QVERIFY(!child<QPushButton>(form, "ButtonTest")->isEnabled());

        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        QVERIFY(fieldsEnabled(true));
        QVERIFY(child<QPushButton>(form, "ButtonTest")->isEnabled());
        // The configuration follows at once, without OK: the choice here and the typed server
        // below are already stored while the dialog is still open.
        QVERIFY(config.emailSupport);
        typeInto(child<QLineEdit>(form, "EditSMTPServer"), QStringLiteral("mail.example.org"));
        QCOMPARE(config.smtpServer, std::string("mail.example.org"));

        choose(child<QRadioButton>(form, "RadioButtonNoEmail"));
        // The typed server does not keep the fields open; the radio button alone decides.
        QVERIFY(fieldsEnabled(false));
        QVERIFY(!child<QPushButton>(form, "ButtonTest")->isEnabled());
        QVERIFY(!config.emailSupport);
        // "No email support" needs no checks: OK closes.
        click(child<QPushButton>(form, "ButtonOK"));
        QVERIFY(form.isHidden());
        QVERIFY(prompts_->shown.empty());
    }

    void okChecksTheSettings_data() {
        // One row per outcome. An empty message stands for settings that are accepted; otherwise
        // it is the full text of the one error expected.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // With all three fields empty only the address is complained about, so this check comes
        // before those for server and port, and the first error ends the checking.
        QTest::newRow("no address")
            << ""
            << ""
            << ""
            << "Error: You have to enter your email address in the appropriate field!";
        QTest::newRow("no server") << "me@example.org"
                                   << ""
                                   << "25"
                                   << "Error: You have to specify the SMTP server to use!";
        // An empty port is told apart from one that is not a number, as in the next row; each has
        // its own message.
        QTest::newRow("no port")
            << "me@example.org"
            << "mail.example.org"
            << ""
            << "Error: No Port for the SMTP server specified.\r\nUse 25 if you don't know which port to use.";
        QTest::newRow("port 2x5") << "me@example.org"
                                  << "mail.example.org"
                                  << "2x5"
                                  << "Error: Value in field \"Port\" has to be a number!";
        // A filled field is not enough: the address is checked for its form as well, and the
        // message repeats it as typed.
        QTest::newRow("address with a blank")
            << "me @example.org"
            << "mail.example.org"
            << "25"
            << "Error: Your email address \"me @example.org\" is not a valid email address.";
        // Uses 587 and not the preset 25, so that comparing the stored port shows that the typed
        // value arrived.
        QTest::newRow("valid") << "me@example.org"
                               << "mail.example.org"
                               << "587"
                               << "";
    }

    void okChecksTheSettings() {
        QFETCH(QString, address);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, message);
        Configuration config;
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        // The fields can be typed into only after this choice. The home directory is empty here,
        // so no Thunderbird account fills them and each row starts from the same values.
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        typeInto(child<QLineEdit>(form, "EditYourEmail"), address);
        typeInto(child<QLineEdit>(form, "EditSMTPServer"), server);
        typeInto(child<QLineEdit>(form, "EditPort"), port);
        click(child<QPushButton>(form, "ButtonOK"));
        if (message.isEmpty()) {
            QVERIFY(prompts_->shown.empty());
            QVERIFY(form.isHidden());
            QCOMPARE(config.smtpPort, port.toStdString());
        } else {
            // Comparing the whole list also proves that there was just one message: a second
            // failed check must not add its own.
            QCOMPARE(prompts_->messages(), std::vector<std::string>{message.toStdString()});
            QCOMPARE(prompts_->shown[0].kind, PromptKind::Error);
            QVERIFY(form.isVisible());
        }
        // The values stay whatever the outcome.
        QCOMPARE(config.emailAddress, address.toStdString());
    }

    void builtinTakesOverThunderbirdsDefaultAccount() {
        // The profile has to be in place before the radio button is chosen, since that is the
        // moment at which the account is looked up.
        writeThunderbirdProfile();
        Configuration config;
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        QCOMPARE(child<QLineEdit>(form, "EditYourEmail")->text(), QStringLiteral("jo@example.org"));
        QCOMPARE(child<QLineEdit>(form, "EditSMTPServer")->text(), QStringLiteral("smtp.example.org"));
        QCOMPARE(child<QLineEdit>(form, "EditPort")->text(), QStringLiteral("587"));
        QCOMPARE(child<QLineEdit>(form, "EditAccount")->text(), QStringLiteral("jo"));
        // The account has a user name, "jo", so a login is chosen along with it; the configuration
        // holds "Simple Login" as type 1.
        QCOMPARE(child<QComboBox>(form, "ComboBoxType")->currentText(), QStringLiteral("Simple Login"));
        QCOMPARE(config.smtpServer, std::string("smtp.example.org"));
        QCOMPARE(config.accountType, 1);

        // A server already given is kept.
        typeInto(child<QLineEdit>(form, "EditSMTPServer"), QStringLiteral("mine.example.org"));
        typeInto(child<QLineEdit>(form, "EditYourEmail"), QStringLiteral("me@example.org"));
        // The take-over happens on choosing the built-in support, so it is switched off and on
        // again to give it a second chance. The profile is still there and would bring back
        // smtp.example.org if the given server were not respected.
        choose(child<QRadioButton>(form, "RadioButtonNoEmail"));
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        QCOMPARE(child<QLineEdit>(form, "EditSMTPServer")->text(), QStringLiteral("mine.example.org"));
        QCOMPARE(child<QLineEdit>(form, "EditYourEmail")->text(), QStringLiteral("me@example.org"));
    }

    void withoutAnAccountTheFieldsStayAsTheyWere() {
        Configuration config;
        // Only the address is set. The server stays empty, so a take-over would be allowed; there
        // is just no profile to take anything from.
        config.emailAddress = "me@example.org";
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        QCOMPARE(child<QLineEdit>(form, "EditYourEmail")->text(), QStringLiteral("me@example.org"));
        QCOMPARE(child<QLineEdit>(form, "EditSMTPServer")->text(), QString());
        QCOMPARE(child<QLineEdit>(form, "EditPort")->text(), QStringLiteral("25"));
        QCOMPARE(child<QComboBox>(form, "ComboBoxType")->currentText(), QStringLiteral("None"));
        // Finding no Thunderbird account is no error and is not reported.
        QVERIFY(prompts_->shown.empty());
    }

    void testButtonSendsTheTestMessage() {
        test::SmtpTestServer server;
        Configuration config;
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        typeInto(child<QLineEdit>(form, "EditYourEmail"), QStringLiteral("me@example.org"));
        typeInto(child<QLineEdit>(form, "EditSMTPServer"), QStringLiteral("127.0.0.1"));
        // The server's port is known only once it runs, so it is asked for rather than fixed.
        typeInto(child<QLineEdit>(form, "EditPort"), QString::fromStdString(server.portText()));
        // Set up before the click on the test button, which returns only when the send dialog has
        // closed. The handler plays the user in that dialog and has to close it.
        test::ModalAnswers modal([&](QWidget* window) {
            // The settings dialog opens the very send dialog it was given, not one of its own.
            QCOMPARE(window, static_cast<QWidget*>(&send));
            QCOMPARE(send.windowTitle(), QStringLiteral("Send Email"));
            // The test message goes to the user's own address, so sender and recipient are the
            // same.
            QCOMPARE(child<QLineEdit>(send, "EditTo")->text(), QStringLiteral("me@example.org"));
            QCOMPARE(child<QLineEdit>(send, "EditSubject")->text(), QStringLiteral("Tablecrate email test"));
            QCOMPARE(child<QPlainTextEdit>(send, "MemoBody")->toPlainText(),
                     QStringLiteral("Tablecrate email support correctly configured."));
            click(child<QPushButton>(send, "ButtonSend"));
        });
        click(child<QPushButton>(form, "ButtonTest"));
        // One modal window and no more: neither a second dialog nor a repeated sending.
        QCOMPARE(modal.seen, std::vector<std::string>{"FormSendEmail"});
        QVERIFY(send.isHidden());
        QVERIFY(prompts_->shown.empty());
        QCOMPARE(prompts_->busyDepth, 0);
        const auto mails = server.received();
        QCOMPARE(mails.size(), std::size_t(1));
        QCOMPARE(mails[0].recipients, std::vector<std::string>{"me@example.org"});
        QVERIFY(hasHeader(mails[0].data, "Subject: Tablecrate email test"));
        // The text in the dialog has no line end; the message that arrives closes its last line
        // with \r\n.
        QCOMPARE(bodyOf(mails[0].data), std::string("Tablecrate email support correctly configured.\r\n"));
    }

    void aFailedSendingKeepsTheDialogOpen() {
        // Gives a port on which the connection is refused, so the sending fails at once without
        // waiting for a time-out.
        test::LocalSocket refusing(test::LocalSocket::Kind::Refusing);
        Configuration config;
        config.emailSupport = true;
        config.emailAddress = "me@example.org";
        config.smtpServer = "127.0.0.1";
        config.smtpPort = refusing.portText();
        TFormSendEmail send(config);
        // The state has to be noted inside the handler, between the failed sending and Cancel;
        // after openSendEmail() returns, the dialog is closed in either case.
        bool stayedOpen = false;
        test::ModalAnswers modal([&](QWidget*) {
            click(child<QPushButton>(send, "ButtonSend"));
            stayedOpen = send.isVisible() && send.isEnabled();
            // Without this the dialog would stay open and openSendEmail() would not return.
            click(child<QPushButton>(send, "ButtonCancel"));
        });
        QCOMPARE(send.openSendEmail("jo@example.org", "Hi", "Text"), kEmailNotSent);
        QVERIFY(stayedOpen);
        QCOMPARE(prompts_->shown.size(), std::size_t(2));
        QCOMPARE(prompts_->shown[0].text, kConnectionMessage);
        // The low level text is not fixed here; it only has to say something.
        QVERIFY(!prompts_->shown[1].text.empty());
        QCOMPARE(prompts_->busyDepth, 0);
    }

    void theWindowsRunWhileAServerNeverAnswers() {
        // Accepts no conversation and refuses nothing, so only a time-out can end this sending.
        test::LocalSocket silent(test::LocalSocket::Kind::Silent);
        Configuration config;
        config.emailSupport = true;
        config.emailAddress = "me@example.org";
        config.smtpServer = "127.0.0.1";
        config.smtpPort = silent.portText();
        TFormSendEmail send(config);
        // Shortens the wait for the test to about one second. It must be set before the sending
        // starts.
        send.mailer.limits.totalSeconds = 1;
        // These four start with the opposite of what is expected (not run, Send on, Cancel off,
        // busy 0), so the checks below fail if the timer's function never runs.
        bool ranDuringSending = false;
        bool sendEnabledDuringSending = true;
        bool cancelEnabledDuringSending = false;
        int busyDuringSending = 0;
        test::ModalAnswers modal([&](QWidget*) {
            // Runs only if events are handled while the click's sending is under way.
            QTimer::singleShot(0, &send, [&] {
                ranDuringSending = true;
                sendEnabledDuringSending = child<QPushButton>(send, "ButtonSend")->isEnabled();
                cancelEnabledDuringSending = child<QPushButton>(send, "ButtonCancel")->isEnabled();
                busyDuringSending = prompts_->busyDepth;
            });
            // Returns only when the sending has ended. The timer was queued just before, so it can
            // fire during the sending only if the program keeps handling events meanwhile.
            click(child<QPushButton>(send, "ButtonSend"));
            // Nobody cancelled: the time-out is told and the dialog stays for another try.
            QVERIFY(send.isVisible());
            QVERIFY(child<QPushButton>(send, "ButtonSend")->isEnabled());
            click(child<QPushButton>(send, "ButtonCancel"));
        });
        QCOMPARE(send.openSendEmail("jo@example.org", "Hi", "Text"), kEmailNotSent);
        QVERIFY(ranDuringSending);
        QVERIFY(!sendEnabledDuringSending);
        QVERIFY(cancelEnabledDuringSending);
        // The busy state is entered once during the sending and left again afterwards, also when
        // it ends in a time-out.
        QCOMPARE(busyDuringSending, 1);
        QCOMPARE(prompts_->busyDepth, 0);
        QCOMPARE(prompts_->shown.size(), std::size_t(2));
        QCOMPARE(prompts_->shown[0].text, kConnectionMessage);
        // The first message is the same as for a refused connection; only the second one tells
        // that time ran out.
        QVERIFY(QString::fromStdString(prompts_->shown[1].text).contains("timed out"));
    }

    // A server that never greets and one that stalls after EHLO (real servers on 127.0.0.1):
    // Cancel, Escape or the close button while the message goes out end the sending, long
    // before the time-outs, and close the dialog without a message.
    void cancelEndsAStalledSending_data() {
        // "greets" picks the server: false for one that stays mute, true for one that answers up
        // to EHLO. "how" is the way in which the user gives up.
        QTest::addColumn<bool>("greets");
        QTest::addColumn<QString>("how");
        // Cancel is tried against both servers, Escape and the close button against one each.
        QTest::newRow("never greets, Cancel") << false << "Cancel";
        QTest::newRow("stalls after EHLO, Cancel") << true << "Cancel";
        QTest::newRow("stalls after EHLO, Escape") << true << "Escape";
        QTest::newRow("never greets, close button") << false << "close";
    }

    void cancelEndsAStalledSending() {
        QFETCH(bool, greets);
        QFETCH(QString, how);
        // Only one of the two is made per row. They are declared before the send dialog so that
        // the server still exists while the dialog is in use.
        std::unique_ptr<test::MuteServer> mute;
        std::unique_ptr<test::SmtpTestServer> stalling;
        Configuration config;
        config.emailSupport = true;
        config.emailAddress = "me@example.org";
        config.smtpServer = "127.0.0.1";
        if (greets) {
            test::SmtpServerOptions options;
            options.stallAfterEhlo = true;
            stalling = std::make_unique<test::SmtpTestServer>(options);
            config.smtpPort = stalling->portText();
        } else {
            mute = std::make_unique<test::MuteServer>();
            config.smtpPort = mute->portText();
        }
        // Tells when the sending really hangs, so that the cancel does not come before the
        // connection. Which server is asked depends on "greets", because the other pointer is
        // null.
        auto stalled = [&] { return greets ? stalling->stalled() : mute->accepted() > 0; };
        TFormSendEmail send(config);  // the program's time-outs
        bool cancelled = false;
        QElapsedTimer sinceCancel;
        // Declared outside the handler, like the flag and the clock, so that it is still there for
        // later events of the same sending.
        QTimer watch;
        test::ModalAnswers modal([&](QWidget*) {
            // Once the server holds the sending: the user gives up.
            connect(&watch, &QTimer::timeout, &send, [&] {
                // Tried every 20 ms until the server holds the sending. After the first cancel the
                // timer goes on ticking, and the flag keeps it from cancelling again.
                if (!stalled() || cancelled) return;
                // Set before the click or key below, as these may handle events and so let the
                // timer in once more.
                cancelled = true;
                sinceCancel.start();
                QVERIFY(!child<QPushButton>(send, "ButtonSend")->isEnabled());
                QVERIFY(child<QPushButton>(send, "ButtonCancel")->isEnabled());
                if (how == "Cancel")
                    click(child<QPushButton>(send, "ButtonCancel"));
                else if (how == "Escape")
                    QTest::keyClick(&send, Qt::Key_Escape);
                else
                    send.close();
            });
            // Has to start before the click on Send, which does not return while the sending is
            // stalled; the cancel can come only from the timer.
            watch.start(20);
            click(child<QPushButton>(send, "ButtonSend"));
        });
        QCOMPARE(send.openSendEmail("jo@example.org", "Hi", "Text"), kEmailNotSent);
        // Comes before the time is checked: had the cancel never happened, the clock would not
        // have been started and its value would mean nothing.
        QVERIFY(cancelled);
        // Ended by the cancel, not by a time-out (the bound is half the shortest one; a cancel
        // takes a tenth of a second).
        QVERIFY(sinceCancel.elapsed() < send.mailer.limits.connectSeconds * 1000 / 2);
        QVERIFY(send.isHidden());
        // On failure the first message is shown as the reason; the condition keeps shown[0] from
        // being read when the list is empty.
        QVERIFY2(prompts_->shown.empty(), prompts_->shown.empty() ? "" : prompts_->shown[0].text.c_str());
        QCOMPARE(prompts_->busyDepth, 0);
    }

    // The settings' "Allow login without encryption": off at first, kept in the
    // configuration, and what decides whether a login reaches a server without STARTTLS.
    void aLoginGoesWithoutEncryptionOnlyWhenAllowed() {
        // The server accepts the same account and password that are typed below, so a login that
        // does not arrive was held back by the program and not turned down by the server.
        test::SmtpTestServer server({QStringLiteral("pinball:s3cret"), nullptr});
        Configuration config;
        TFormSendEmail send(config);
        TFormConfigEmail form(config, send);
        form.show();
        QCheckBox* allow = child<QCheckBox>(form, "CheckBoxAllowPlainLogin");
        QCOMPARE(allow->text(), QStringLiteral("Allow login without encryption"));
        QVERIFY(!allow->isChecked());
        // Belongs to the fields that follow the enabling rule: without e-mail support it cannot be
        // ticked.
        QVERIFY(!allow->isEnabled());
        choose(child<QRadioButton>(form, "RadioButtonBuiltin"));
        QVERIFY(allow->isEnabled());
        typeInto(child<QLineEdit>(form, "EditYourEmail"), QStringLiteral("me@example.org"));
        typeInto(child<QLineEdit>(form, "EditSMTPServer"), QStringLiteral("127.0.0.1"));
        typeInto(child<QLineEdit>(form, "EditPort"), QString::fromStdString(server.portText()));
        // Switches to the login with account and password; with "None" there would be no login
        // whose sending could be held back.
        child<QComboBox>(form, "ComboBoxType")->setCurrentIndex(1);
        typeInto(child<QLineEdit>(form, "EditAccount"), QStringLiteral("pinball"));
        typeInto(child<QLineEdit>(form, "EditPassword"), QStringLiteral("s3cret"));
        // Sends one test message and makes sure that the dialog is closed afterwards. The answers
        // live only for this one call, so the second sending starts with new ones.
        auto sendTest = [&] {
            test::ModalAnswers modal([&](QWidget*) {
                click(child<QPushButton>(send, "ButtonSend"));
                // After a refusal the dialog stays open and has to be cancelled; after a success
                // it has closed by itself.
                if (send.isVisible()) click(child<QPushButton>(send, "ButtonCancel"));
            });
            click(child<QPushButton>(form, "ButtonTest"));
        };
        sendTest();
        // One message here, not two as with a connection error.
        QCOMPARE(prompts_->shown.size(), std::size_t(1));
        QVERIFY(prompts_->shown[0].text.find("offers no encryption") != std::string::npos);
        // The sending stops before the login: the server saw neither account nor password, and no
        // message either.
        QVERIFY(server.loginAttempts().empty());
        QVERIFY(server.received().empty());

        choose(allow);
        QVERIFY(config.allowPlainLogin);
        sendTest();
        // The list was not cleared, so the single entry is the refusal from before; the second
        // sending added none.
        QCOMPARE(prompts_->shown.size(), std::size_t(1));
        QCOMPARE(server.loginAttempts(), std::vector<std::string>{"pinball plain"});
        QCOMPARE(server.received().size(), std::size_t(1));
    }

    void sendEmailOfTheTableInformation() {
        test::Collection collection;
        // The configuration is written before the Application is built, as it is read from the
        // collection's directory.
        collection.writeConfig("1", 1, {collection.tables()});
        Application app(collection.program(), {});
        app.FormShow();
        TFormTableInfo& info = *app.formTableInfo;
        info.show();
        // The fields are filled directly, without a table being selected; the button works with
        // what stands in the window.
        child<QLineEdit>(info, "EditName")->setText(QStringLiteral("Mars"));
        child<QLineEdit>(info, "EditEmail")->setText(QStringLiteral("jo@example.org, ann@example.org"));
        // E-mail support off: the message and no send dialog.
        test::ModalAnswers modal;
        click(child<QPushButton>(info, "ButtonEmail"));
        QCOMPARE(prompts_->messages(), std::vector<std::string>{kNoEmailSupport});
        QVERIFY(modal.seen.empty());

        test::SmtpTestServer server;
        // Changed in the running program and not in the file. The next click already finds the
        // support enabled, so the setting is looked up at each click.
        app.state.config.emailSupport = true;
        app.state.config.emailAddress = "me@example.org";
        app.state.config.smtpServer = "127.0.0.1";
        app.state.config.smtpPort = server.portText();
        // The same ModalAnswers as before, which had nothing to do in the first part, now gets its
        // answers for the second click.
        modal.setHandler([&](QWidget* window) {
            TFormSendEmail& send = *app.formSendEmail;
            QCOMPARE(window, static_cast<QWidget*>(&send));
            // Built from the name field as it stands in the window, here "Mars".
            QCOMPARE(child<QLineEdit>(send, "EditSubject")->text(),
                     QStringLiteral("Visual Pinball table Mars"));
            QCOMPARE(child<QPlainTextEdit>(send, "MemoBody")->toPlainText(), QString());
            QTest::keyClicks(child<QPlainTextEdit>(send, "MemoBody"), "Great table!");
            click(child<QPushButton>(send, "ButtonSend"));
        });
        click(child<QPushButton>(info, "ButtonEmail"));
        const auto mails = server.received();
        QCOMPARE(mails.size(), std::size_t(1));
        // The two addresses separated by a comma become two recipients of one message.
        QCOMPARE(mails[0].recipients, (std::vector<std::string>{"jo@example.org", "ann@example.org"}));
        QCOMPARE(bodyOf(mails[0].data), std::string("Great table!\r\n"));
        info.hide();
    }

    void configureEmailOpensTheSettings() {
        test::Collection collection;
        collection.writeConfig("1", 1, {collection.tables()});
        Application app(collection.program(), {});
        app.FormShow();
        app.formConfig->show();
        QVERIFY(child<QPushButton>(app.formConfig, "Button1")->isEnabled());
        click(child<QPushButton>(app.formConfig, "Button1"));
        // The settings window is open when the click returns, so it is not run as a blocking
        // dialog and needs no ModalAnswers.
        QVERIFY(app.formConfigEmail->isVisible());
        QCOMPARE(app.formConfigEmail->windowTitle(), QStringLiteral("Configure Email"));
        app.formConfigEmail->close();
        app.formConfig->close();
    }

    void rateTableStoresShowsAndSurvivesARestart() {
        test::Collection collection;
        collection.writeConfig("1", 1, {collection.tables()});
        {
            // In a block of its own: the first program must be gone before the second one starts
            // on the same directory, so that the rating can come only from the file.
            Application app(collection.program(), {});
            app.FormShow();
            TFormMain& form = *app.formMain;
            QAction* rate = form.popupItem("menuItemRateTable");
            QVERIFY(rate);
            QCOMPARE(rate->text(), QStringLiteral("Rate Table..."));
            // The menu holds the same action object as the popup menu, so triggering it once
            // covers both.
            QVERIFY(child<QMenu>(form, "menuExtra")->actions().contains(rate));
            const int row = selectGridRow(form, "Old Timer");
            QVERIFY(row > 0);

            // Unrated: 5 preselected; nothing can be sent without a rating address; Cancel
            // changes nothing.
            TFormTableRating& dialog = *app.formTableRating;
            // One dialog object serves each rating in this program, so its values are prepared
            // anew at every opening; the handlers check what it starts with.
            test::ModalAnswers modal([&](QWidget* window) {
                QCOMPARE(window, static_cast<QWidget*>(&dialog));
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Table Rating"));
                QCOMPARE(child<QLabel>(dialog, "LabelTableName")->text(),
                         QStringLiteral("Table Name: Old Timer"));
                QCOMPARE(child<QComboBox>(dialog, "ComboBoxRating")->count(), 10);
                QCOMPARE(child<QComboBox>(dialog, "ComboBoxRating")->currentText(), QStringLiteral("5"));
                QVERIFY(!child<QCheckBox>(dialog, "CheckBoxSendRating")->isChecked());
                QVERIFY(!child<QCheckBox>(dialog, "CheckBoxSendRating")->isEnabled());
                click(child<QPushButton>(dialog, "ButtonCancel"));
            });
            rate->trigger();
            QCOMPARE(modal.seen.size(), std::size_t(1));
            // Cancel does not even create the ratings file.
            QVERIFY(!std::filesystem::exists(collection.dir / "Tablecrate.userratings"));
            // Column 1 of the grid shows the rating and is empty for an unrated table.
            QCOMPARE(child<TStringGridGV>(form, "StringGrid")->cell(1, row), std::string());

            // 8 chosen with the keyboard and confirmed with OK.
            modal.forget();
            modal.setHandler([&](QWidget*) {
                // Typing a digit makes the combo box jump to the entry that begins with it,
                // without opening its list.
                QTest::keyClick(child<QComboBox>(dialog, "ComboBoxRating"), Qt::Key_8);
                click(child<QPushButton>(dialog, "ButtonOK"));
            });
            rate->trigger();
            // One line per table, fields parted by single backslashes (doubled only in C++ text):
            // the name first, the rating last, ended by \r\n.
            QCOMPARE(collection.dir.read("Tablecrate.userratings"),
                     std::string("Old Timer\\Historic\\8\r\n"));
            QCOMPARE(child<TStringGridGV>(form, "StringGrid")->cell(1, row), std::string("8"));
            // The cell text and the table's data are two places; both must carry the new rating.
            QCOMPARE(static_cast<const TableNode*>(child<TStringGridGV>(form, "StringGrid")->object(0, row))
                         ->info.rating,
                     8);
            QVERIFY(prompts_->shown.empty());

            // Rated 8: 8 preselected; closing the window gives no rating.
            modal.forget();
            modal.setHandler([&](QWidget*) {
                // The preselection comes from the stored rating and not from the fixed 5 that an
                // unrated table gets.
                QCOMPARE(child<QComboBox>(dialog, "ComboBoxRating")->currentText(), QStringLiteral("8"));
                dialog.close();
            });
            rate->trigger();
            QCOMPARE(collection.dir.read("Tablecrate.userratings"),
                     std::string("Old Timer\\Historic\\8\r\n"));
            form.close();
        }
        Application again(collection.program(), {});
        again.FormShow();
        // Looked up again, as this is another window with a grid of its own.
        const int row = selectGridRow(*again.formMain, "Old Timer");
        QCOMPARE(child<TStringGridGV>(again.formMain, "StringGrid")->cell(1, row), std::string("8"));
    }

    void theTreeShowsTheNewRatingAndNoSelectionRatesNothing() {
        test::Collection collection;
        // Here 5 instead of the 1 in the tests that read the grid; this test works on the tree.
        collection.writeConfig("1", 5, {collection.tables()});
        Application app(collection.program(), {});
        app.FormShow();
        TFormMain& form = *app.formMain;
        QAction* rate = form.popupItem("menuItemRateTable");
        // Current item and selection are two separate things in Qt, so both are cleared to leave
        // no table for the command.
        child<QTreeWidget>(form, "TreeView")->setCurrentItem(nullptr);
        child<QTreeWidget>(form, "TreeView")->clearSelection();
        test::ModalAnswers modal;
        rate->trigger();
        QVERIFY(modal.seen.empty());

        QTreeWidgetItem* node = selectTreeNode(form, "Fantasy");
        QVERIFY(node);
        // Joined to one text so that "Rating:" is found with any number behind it; contains() on
        // the list would compare whole lines, as it does further down with "Rating: 6".
        QVERIFY(!childTexts(node).join('|').contains("Rating:"));
        TFormTableRating& dialog = *app.formTableRating;
        modal.setHandler([&](QWidget*) {
            QTest::keyClick(child<QComboBox>(dialog, "ComboBoxRating"), Qt::Key_6);
            click(child<QPushButton>(dialog, "ButtonOK"));
        });
        rate->trigger();
        // Read from the node found before the rating, so the change shows in the existing node,
        // without opening it again.
        QVERIFY(childTexts(node).contains(QStringLiteral("Rating: 6")));
        QCOMPARE(collection.dir.read("Tablecrate.userratings"), std::string("Fantasy\\Original\\6\r\n"));
    }

    void theRatingEmailOfAFuturePinballTable() {
        test::SmtpTestServer server;
        test::Collection collection;
        // The port is part of the saved settings, so the server has to be running before they are
        // written.
        writeEmailConfig(collection, 1, server.portText(), "ratings@example.org");
        Application app(collection.program(), {});
        app.FormShow();
        const int row = selectGridRow(*app.formMain, "Space Race");
        QVERIFY(row > 0);
        TFormTableRating& dialog = *app.formTableRating;
        test::ModalAnswers modal([&](QWidget*) {
            QVERIFY(child<QCheckBox>(dialog, "CheckBoxSendRating")->isEnabled());
            // With a rating address the box is ticked from the start; nobody has to choose the
            // sending.
            QVERIFY(child<QCheckBox>(dialog, "CheckBoxSendRating")->isChecked());
            QTest::keyClick(child<QComboBox>(dialog, "ComboBoxRating"), Qt::Key_9);
            click(child<QPushButton>(dialog, "ButtonOK"));
        });
        // Returns when the dialog is closed and the sending is over, so the message can be looked
        // up at the server right after it.
        app.formMain->popupItem("menuItemRateTable")->trigger();
        QVERIFY(prompts_->shown.empty());
        const auto mails = server.received();
        QCOMPARE(mails.size(), std::size_t(1));
        QCOMPARE(mails[0].mailFrom, std::string("me@example.org"));
        QCOMPARE(mails[0].recipients, std::vector<std::string>{"ratings@example.org"});
        QVERIFY(hasHeader(mails[0].data, "Subject: Future Pinball Table Rating"));
        // A single line parted by backslashes: after the program's name and number come the
        // table's details, the chosen rating 9 and the user's own address, which is also the
        // sender.
        QCOMPARE(bodyOf(mails[0].data),
                 std::string("Tablecrate302\\Space Race\\1\\Original\\9\\me@example.org\r\n"));
        // Future Pinball tables have a ratings file of their own; Visual Pinball ratings go to
        // Tablecrate.userratings.
        QCOMPARE(collection.dir.read("Tablecrate.FPuserratings"), std::string("Space Race\\Original\\9\r\n"));
        QCOMPARE(child<TStringGridGV>(app.formMain, "StringGrid")->cell(1, row), std::string("9"));
    }

    void aRatingIsStoredAlthoughSendingFailed() {
        test::LocalSocket refusing(test::LocalSocket::Kind::Refusing);
        test::Collection collection;
        writeEmailConfig(collection, 1, refusing.portText(), "ratings@example.org");
        Application app(collection.program(), {});
        app.FormShow();
        selectGridRow(*app.formMain, "Fantasy");
        TFormTableRating& dialog = *app.formTableRating;
        // OK without a choice takes the preselected 5, which is what the file holds below.
        test::ModalAnswers modal([&](QWidget*) { click(child<QPushButton>(dialog, "ButtonOK")); });
        app.formMain->popupItem("menuItemRateTable")->trigger();
        // The same two messages as for a failed sending from the send dialog. They do not stop the
        // rating from being stored.
        QCOMPARE(prompts_->shown.size(), std::size_t(2));
        QCOMPARE(prompts_->shown[0].text, kConnectionMessage);
        QCOMPARE(collection.dir.read("Tablecrate.userratings"), std::string("Fantasy\\Original\\5\r\n"));

        // Unticked, the next rating sends nothing, and the box stays unticked.
        prompts_->shown.clear();
        modal.forget();
        modal.setHandler([&](QWidget*) {
            // The space key toggles, and the box is ticked when the dialog opens, so one key press
            // clears it; the next line makes sure of that.
            choose(child<QCheckBox>(dialog, "CheckBoxSendRating"));
            QVERIFY(!child<QCheckBox>(dialog, "CheckBoxSendRating")->isChecked());
            QTest::keyClick(child<QComboBox>(dialog, "ComboBoxRating"), Qt::Key_3);
            click(child<QPushButton>(dialog, "ButtonOK"));
        });
        app.formMain->popupItem("menuItemRateTable")->trigger();
        QVERIFY(prompts_->shown.empty());
        // The 5 has been replaced, not followed by a second line for the same table.
        QCOMPARE(collection.dir.read("Tablecrate.userratings"), std::string("Fantasy\\Original\\3\r\n"));
        // Starts as false, so the last check also fails if the dialog never opens.
        bool stillUnticked = false;
        modal.forget();
        modal.setHandler([&](QWidget*) {
            stillUnticked = !child<QCheckBox>(dialog, "CheckBoxSendRating")->isChecked();
            click(child<QPushButton>(dialog, "ButtonCancel"));
        });
        app.formMain->popupItem("menuItemRateTable")->trigger();
        QVERIFY(stillUnticked);
    }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the code that moc makes
// for it is included at the end, where the class is fully known.
TABLECRATE_GUI_TEST(TestEmailWindows)
#include "test_email_windows.moc"
