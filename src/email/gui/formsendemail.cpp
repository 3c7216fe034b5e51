/*
 * Lets the user complete a message and hands it to mailer, whose result code becomes the result of
 * the dialog and of openSendEmail. sending_ ties the parts together: it selects how a delivery
 * runs, locks the fields, and turns Cancel, Escape and the close button from closing the dialog
 * into cancelling the delivery.
 */
#include "email/gui/formsendemail.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "configuration/configuration.h"
#include "core/language.h"
#include "core/messages.h"
#include "email/gui/dialogparts.h"
#include "email/gui/workerthread.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

TFormSendEmail::TFormSendEmail(const Configuration& config, QWidget* parent)
    : QDialog(parent), mailer(config), config_(config) {
    setObjectName(QStringLiteral("FormSendEmail"));
    setWindowTitle(QStringLiteral("Send Email"));
    // The dialog's own sending keeps Cancel usable; others (the rating) wait with their
    // window disabled.
    mailer.runDelivery = [this](const std::function<void()>& delivery) {
        // Read when a delivery starts, not when this function is set, so ButtonSendClick has to
        // set the flag before it calls sendEmail.
        if (sending_)
            runOnWorkerThread(delivery);
        else
            runKeepingWindowsPainted(delivery);
    };

    LabelTo = newNamedLabel(this, "LabelTo", "To:");
    EditTo = newNamedLineEdit(this, "EditTo");
    LabelSubject = newNamedLabel(this, "LabelSubject", "Subject:");
    EditSubject = newNamedLineEdit(this, "EditSubject");
    LabelText = newNamedLabel(this, "LabelText", "Text:");
    MemoBody = new QPlainTextEdit(this);
    MemoBody->setObjectName(QStringLiteral("MemoBody"));
    // Tab moves on to the buttons instead of putting a tab character into the text.
    MemoBody->setTabChangesFocus(true);
    ButtonSend = newNamedButton(this, "ButtonSend", "Send");
    ButtonCancel = newNamedButton(this, "ButtonCancel", "Cancel");
    ButtonSend->setDefault(true);
    LabelTo->setBuddy(EditTo);
    LabelSubject->setBuddy(EditSubject);
    LabelText->setBuddy(MemoBody);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelTo, 0, 0);
    grid->addWidget(EditTo, 0, 1);
    grid->addWidget(LabelSubject, 1, 0);
    grid->addWidget(EditSubject, 1, 1);
    grid->addWidget(LabelText, 2, 0, Qt::AlignTop);
    grid->addWidget(MemoBody, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSend);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    resize(480, 360);

    connect(ButtonSend, &QPushButton::clicked, this, &TFormSendEmail::ButtonSendClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormSendEmail::ButtonCancelClick);
}

int TFormSendEmail::openSendEmail(const std::string& recipient, const std::string& subject,
                                  const std::string& body) {
    if (!config_.emailSupport) {
        prompts().error(tc::tr(msg::noEmailSupport));
        return kEmailNotSent;
    }
    // The fields are overwritten at each opening, so text left from an earlier message does not
    // return.
    EditTo->setText(qStringFromUtf8(recipient));
    EditSubject->setText(qStringFromUtf8(subject));
    MemoBody->setPlainText(qStringFromUtf8(body));
    EditTo->setFocus();
    const int result = exec();
    // exec returns once done is called; a result other than kEmailSent counts as not sent.
    return result == kEmailSent ? kEmailSent : kEmailNotSent;
}

void TFormSendEmail::ButtonSendClick() {
    if (sending_) return;
    setSending(true);
    const int result = mailer.sendEmail(EditTo->text().toStdString(), EditSubject->text().toStdString(),
                                        MemoBody->toPlainText().toStdString());
    setSending(false);
    // With a result that is neither of these two the dialog stays open with its text, and the user
    // can correct it and send again.
    if (result == kEmailSent) done(kEmailSent);
    if (result == kEmailNotSent) done(kEmailNotSent);  // cancelled while it went out
}

void TFormSendEmail::ButtonCancelClick() {
    if (sending_)
        mailer.cancel();
    else
        done(kEmailNotSent);
}

void TFormSendEmail::reject() {
    // Escape and the close button: while sending they cancel; the dialog closes once the
    // delivery has ended.
    if (sending_)
        mailer.cancel();
    else
        done(kEmailNotSent);
}

void TFormSendEmail::setSending(bool sending) {
    sending_ = sending;
    for (QWidget* control : std::initializer_list<QWidget*>{EditTo, EditSubject, MemoBody, ButtonSend})
        control->setEnabled(!sending);
    // The Send button or field that had the focus is now disabled, so the focus goes to the one
    // control still of use.
    if (sending) ButtonCancel->setFocus();
}

}  // namespace tc
