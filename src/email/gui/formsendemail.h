// The send-e-mail dialog "Send Email": recipient, subject and text that the user may change
// before sending. It owns the sending operation that the other e-mail windows use. While it
// sends, Cancel (also Escape and the close button) ends the delivery.
#pragma once

#include <QDialog>
#include <string>

#include "email/mailer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tc {

struct Configuration;

class TFormSendEmail : public QDialog {
    Q_OBJECT
public:
    TFormSendEmail(const Configuration& config, QWidget* parent = nullptr);

    // Shows the dialog modally with the three texts (UTF-8). Returns kEmailSent when the
    // message went out, kEmailNotSent when e-mail support is off or the user cancelled.
    int openSendEmail(const std::string& recipient, const std::string& subject, const std::string& body);

    // The sending of every e-mail window; it delivers on a worker thread.
    Mailer mailer;

public slots:
    void ButtonSendClick();
    void ButtonCancelClick();
    void reject() override;

private:
    // The fields and Send take no input while a message goes out; Cancel does.
    void setSending(bool sending);

    const Configuration& config_;
    bool sending_ = false;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelTo = nullptr;
    QLineEdit* EditTo = nullptr;
    QLabel* LabelSubject = nullptr;
    QLineEdit* EditSubject = nullptr;
    QLabel* LabelText = nullptr;
    QPlainTextEdit* MemoBody = nullptr;
    QPushButton* ButtonSend = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

}  // namespace tc
