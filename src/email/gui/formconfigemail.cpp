/*
 * Edits the e-mail settings in config_ directly: a change in a field runs storeTexts, which writes
 * the state of all fields back at once, so closing the dialog without OK undoes nothing. Showing
 * the dialog goes the other way through loadControls, and loading_ keeps that from triggering the
 * store. OK and the test button first run the same checks; OK then merely closes the dialog, while
 * the test opens the send dialog with a prepared message.
 */
#include "email/gui/formconfigemail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "configuration/configuration.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "email/address.h"
#include "email/emailmessages.h"
#include "email/gui/dialogparts.h"
#include "email/gui/formsendemail.h"
#include "email/thunderbird.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// The stored number for "Simple Login", which is entry 1 of the type list. Any other stored number
// is shown as "None" and becomes 0 at the next store.
constexpr int kAccountTypeLogin = 1;

// Compares with '0' to '9' itself because QChar::isDigit also accepts the digits of other scripts.
// A sign or a blank fails too, so "-1" and " 25" are refused.
bool isDecimalNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

TFormConfigEmail::TFormConfigEmail(Configuration& config, TFormSendEmail& sendEmail, QWidget* parent)
    : QDialog(parent), config_(config), sendEmail_(sendEmail) {
    setObjectName(QStringLiteral("FormConfigEmail"));
    setWindowTitle(QStringLiteral("Configure Email"));

    RadioButtonNoEmail = new QRadioButton(QStringLiteral("No email support"), this);
    RadioButtonNoEmail->setObjectName(QStringLiteral("RadioButtonNoEmail"));
    RadioButtonBuiltin = new QRadioButton(QStringLiteral("Use built-in email support"), this);
    RadioButtonBuiltin->setObjectName(QStringLiteral("RadioButtonBuiltin"));
    // Both radio buttons have the dialog as parent, so Qt makes them exclusive and checking one
    // unchecks the other.
    RadioButtonNoEmail->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral("For Built-in Email Support:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    LabelYourEmail = newNamedLabel(GroupBox1, "LabelYourEmail", "Your Email Address:");
    EditYourEmail = newNamedLineEdit(GroupBox1, "EditYourEmail");
    LabelSMTPServer = newNamedLabel(GroupBox1, "LabelSMTPServer", "Outgoing Mail Server (SMTP):");
    EditSMTPServer = newNamedLineEdit(GroupBox1, "EditSMTPServer");
    LabelPort = newNamedLabel(GroupBox1, "LabelPort", "Port:");
    EditPort = newNamedLineEdit(GroupBox1, "EditPort");
    EditPort->setText(QStringLiteral("25"));
    LabelType = newNamedLabel(GroupBox1, "LabelType", "Type:");
    ComboBoxType = new QComboBox(GroupBox1);
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    ComboBoxType->addItems({QStringLiteral("None"), QStringLiteral("Simple Login")});
    LabelAccount = newNamedLabel(GroupBox1, "LabelAccount", "Account (optional):");
    EditAccount = newNamedLineEdit(GroupBox1, "EditAccount");
    LabelPassword = newNamedLabel(GroupBox1, "LabelPassword", "Password (optional):");
    EditPassword = newNamedLineEdit(GroupBox1, "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    CheckBoxAllowPlainLogin = new QCheckBox(QStringLiteral("Allow login without encryption"), GroupBox1);
    CheckBoxAllowPlainLogin->setObjectName(QStringLiteral("CheckBoxAllowPlainLogin"));
    CheckBoxAllowPlainLogin->setToolTip(
        QStringLiteral("Only for a mail server of your own on this computer or your home network: without "
                       "encryption the password can be read on the way."));
    LabelYourEmail->setBuddy(EditYourEmail);
    LabelSMTPServer->setBuddy(EditSMTPServer);
    LabelPort->setBuddy(EditPort);
    LabelType->setBuddy(ComboBoxType);
    LabelAccount->setBuddy(EditAccount);
    LabelPassword->setBuddy(EditPassword);

    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(LabelYourEmail, 0, 0);
    fields->addWidget(EditYourEmail, 0, 1, 1, 3);
    fields->addWidget(LabelSMTPServer, 1, 0);
    fields->addWidget(EditSMTPServer, 1, 1);
    fields->addWidget(LabelPort, 1, 2);
    fields->addWidget(EditPort, 1, 3);
    fields->addWidget(LabelType, 2, 0);
    fields->addWidget(ComboBoxType, 2, 1);
    fields->addWidget(LabelAccount, 3, 0);
    fields->addWidget(EditAccount, 3, 1);
    fields->addWidget(LabelPassword, 4, 0);
    fields->addWidget(EditPassword, 4, 1);
    fields->addWidget(CheckBoxAllowPlainLogin, 5, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    EditPort->setMaximumWidth(80);
    EditSMTPServer->setMinimumWidth(200);

    ButtonTest = newNamedButton(this, "ButtonTest", "Send Test Email...");
    ButtonOK = newNamedButton(this, "ButtonOK", "OK");
    ButtonOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioButtonNoEmail);
    layout->addWidget(RadioButtonBuiltin);
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonTest);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    layout->addLayout(buttons);
    resize(560, 300);

    // clicked comes from the user's action and not from setChecked, so loadControls can set the
    // radio buttons without starting the take-over of a mail account.
    connect(RadioButtonNoEmail, &QRadioButton::clicked, this, &TFormConfigEmail::RadioButtonNoEmailClick);
    connect(RadioButtonBuiltin, &QRadioButton::clicked, this, &TFormConfigEmail::RadioButtonBuiltinClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormConfigEmail::ButtonOKClick);
    connect(ButtonTest, &QPushButton::clicked, this, &TFormConfigEmail::ButtonTestClick);
    // Connected only after the initial texts are set; otherwise setting port "25" above would
    // already store the empty fields over the settings in config_.
    for (QLineEdit* edit : {EditYourEmail, EditSMTPServer, EditPort, EditAccount, EditPassword})
        connect(edit, &QLineEdit::textChanged, this, [this] { storeTexts(); });
    connect(ComboBoxType, &QComboBox::currentIndexChanged, this, [this] { storeTexts(); });
    connect(CheckBoxAllowPlainLogin, &QCheckBox::toggled, this, [this] { storeTexts(); });
    updateEmailControls();
}

void TFormConfigEmail::loadControls() {
    // setText and setCurrentIndex emit their change signals at once. Without the flag, loading a
    // new address would run storeTexts while the server field still shows its old text, and that
    // would replace config_.smtpServer before it is read below.
    loading_ = true;
    RadioButtonBuiltin->setChecked(config_.emailSupport);
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair, so the
    // call that passes true is the one that moves the selection.
    RadioButtonNoEmail->setChecked(!config_.emailSupport);
    EditYourEmail->setText(qStringFromStored(config_.emailAddress));
    EditSMTPServer->setText(qStringFromStored(config_.smtpServer));
    EditPort->setText(qStringFromStored(config_.smtpPort));
    ComboBoxType->setCurrentIndex(config_.accountType == kAccountTypeLogin ? 1 : 0);
    EditAccount->setText(qStringFromStored(config_.account));
    EditPassword->setText(qStringFromStored(config_.password));
    CheckBoxAllowPlainLogin->setChecked(config_.allowPlainLogin);
    loading_ = false;
}

// Stores disabled fields as well, so switching to "No email support" keeps the server and login
// for a later return to built-in sending.
void TFormConfigEmail::storeTexts() {
    if (loading_) return;
    config_.emailSupport = RadioButtonBuiltin->isChecked();
    config_.emailAddress = storedFromQString(EditYourEmail->text());
    config_.smtpServer = storedFromQString(EditSMTPServer->text());
    config_.smtpPort = storedFromQString(EditPort->text());
    config_.accountType = ComboBoxType->currentIndex() == 1 ? kAccountTypeLogin : 0;
    config_.account = storedFromQString(EditAccount->text());
    config_.password = storedFromQString(EditPassword->text());
    config_.allowPlainLogin = CheckBoxAllowPlainLogin->isChecked();
}

void TFormConfigEmail::showEvent(QShowEvent* event) {
    // Loads at each show, so the controls pick up what has changed in config_ since the dialog was
    // last open.
    FormShow();
    QDialog::showEvent(event);
}

void TFormConfigEmail::FormShow() {
    loadControls();
    // setChecked in loadControls does not run the click slots, so the enabled states have to be
    // brought in line here.
    updateEmailControls();
}

void TFormConfigEmail::updateEmailControls() {
    const bool builtin = RadioButtonBuiltin->isChecked();
    GroupBox1->setEnabled(builtin);
    for (QWidget* control : std::initializer_list<QWidget*>{
             LabelYourEmail, EditYourEmail, LabelSMTPServer, EditSMTPServer, LabelPort, EditPort, LabelType,
             ComboBoxType, LabelAccount, EditAccount, LabelPassword, EditPassword, CheckBoxAllowPlainLogin})
        control->setEnabled(builtin);
    ButtonTest->setEnabled(!RadioButtonNoEmail->isChecked());
}

void TFormConfigEmail::RadioButtonNoEmailClick() {
    updateEmailControls();
    storeTexts();
}

void TFormConfigEmail::RadioButtonBuiltinClick() {
    updateEmailControls();
    takeOverDefaultAccount();
    // Fields filled by the take-over have stored themselves through their change signals. This
    // call is for the case where nothing was taken over and only the radio button changed.
    storeTexts();
}

void TFormConfigEmail::takeOverDefaultAccount() {
    // A server that is already entered counts as the user's own setup, so another click on the
    // radio button leaves the fields alone.
    if (!EditSMTPServer->text().isEmpty()) return;
    const char* home = std::getenv("HOME");
    // getenv returns null when HOME is not set, and a string must not be built from null.
    const std::optional<MailAccount> account = thunderbirdDefaultAccount(home ? home : "");
    if (!account) return;
    EditSMTPServer->setText(QString::fromStdString(account->smtpHost));
    if (!account->address.empty()) EditYourEmail->setText(QString::fromStdString(account->address));
    // A detail the account lacks leaves its field as it is: without a port, the one already shown,
    // such as "25", stays.
    if (!account->smtpPort.empty()) EditPort->setText(QString::fromStdString(account->smtpPort));
    // A user name implies a login, so the type moves to "Simple Login" with it. The password is
    // not filled in; the user types it.
    if (!account->username.empty()) {
        EditAccount->setText(QString::fromStdString(account->username));
        ComboBoxType->setCurrentIndex(1);
    }
}

// Tests in the order of the fields and stops at the first failure, so one message appears at a
// time. With "No email support" it passes at once, and half-filled server fields do not keep the
// dialog open.
bool TFormConfigEmail::validateEmailSettings() {
    if (RadioButtonNoEmail->isChecked()) return true;
    auto refuse = [](const std::string& text) {
        prompts().error(text);
        return false;
    };
    const QString address = EditYourEmail->text();
    if (address.isEmpty()) return refuse(tc::tr(msg::RSnoEmailAddress));
    // The address is checked as typed, without trimming, so a blank before or after it is refused.
    if (!isPlainAddress(address.toStdString()))
        return refuse(formatText(tc::tr(msg::RSinvalidSender), {address.toStdString()}));
    if (EditSMTPServer->text().isEmpty()) return refuse(tc::tr(msg::RSEmailError2));
    if (EditPort->text().isEmpty()) return refuse(tc::tr(msg::RSEmailError3));
    if (!isDecimalNumber(EditPort->text())) return refuse(tc::tr(msg::RSEmailError4));
    return true;
}

void TFormConfigEmail::ButtonOKClick() {
    if (validateEmailSettings()) accept();
}

void TFormConfigEmail::ButtonTestClick() {
    if (!validateEmailSettings()) return;
    // The test message is addressed to the user's own address. It can be read from config_ instead
    // of the field because storeTexts has kept the two equal.
    sendEmail_.openSendEmail(displayText(config_.emailAddress), tc::tr(msg::RStestEmailSubj),
                             tc::tr(msg::RStestEmailBody));
}

}  // namespace tc
