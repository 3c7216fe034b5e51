// The e-mail settings dialog "Configure Email": no e-mail or the built-in sending with the
// sender address, SMTP server, port and login. Its controls edit the configuration in
// memory as the user types; the configuration file stores them.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tc {

struct Configuration;
class TFormSendEmail;

class TFormConfigEmail : public QDialog {
    Q_OBJECT
public:
    TFormConfigEmail(Configuration& config, TFormSendEmail& sendEmail, QWidget* parent = nullptr);

    // The controls from the configuration in memory (also run when the dialog is shown).
    void loadControls();
    // Enables the server fields exactly for built-in support, the test button unless "No
    // email support" is selected.
    void updateEmailControls();
    // The checks before OK and before a test message; shows the first failure.
    bool validateEmailSettings();

public slots:
    void FormShow();
    void RadioButtonNoEmailClick();
    void RadioButtonBuiltinClick();
    void ButtonOKClick();
    void ButtonTestClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void storeTexts();
    // Fills the empty server from the user's default mail account (Thunderbird).
    void takeOverDefaultAccount();

    Configuration& config_;
    TFormSendEmail& sendEmail_;
    bool loading_ = false;

    // Controls; the language files and the tests find them by their object names.
    QRadioButton* RadioButtonNoEmail = nullptr;
    QRadioButton* RadioButtonBuiltin = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelYourEmail = nullptr;
    QLineEdit* EditYourEmail = nullptr;
    QLabel* LabelSMTPServer = nullptr;
    QLineEdit* EditSMTPServer = nullptr;
    QLabel* LabelPort = nullptr;
    QLineEdit* EditPort = nullptr;
    QLabel* LabelType = nullptr;
    QComboBox* ComboBoxType = nullptr;
    QLabel* LabelAccount = nullptr;
    QLineEdit* EditAccount = nullptr;
    QLabel* LabelPassword = nullptr;
    QLineEdit* EditPassword = nullptr;
    // A login goes only over an encrypted connection unless this is checked.
    QCheckBox* CheckBoxAllowPlainLogin = nullptr;
    QPushButton* ButtonTest = nullptr;
    QPushButton* ButtonOK = nullptr;
};

}  // namespace tc
