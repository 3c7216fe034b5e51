// The rating dialog "Table Rating": a rating from 1 to 10 for one table and whether it is
// sent to the rating collection address.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tc {

struct Configuration;
struct TableNode;
class TFormSendEmail;

class TFormTableRating : public QDialog {
    Q_OBJECT
public:
    TFormTableRating(const Configuration& config, TFormSendEmail& sendEmail, QWidget* parent = nullptr);

    // Shows the dialog for the entry; the chosen rating, or none when not confirmed. With
    // "Send rating to server" ticked, OK sends the rating e-mail first.
    std::optional<int> rateTable(const TableNode& entry);

public slots:
    void ButtonOKClick();
    void ButtonCancelClick();

private:
    // Without a rating collection address nothing can be sent: the box is unticked and
    // disabled; otherwise it shows the user's last choice of this run.
    void updateSendRating();
    void sendRatingEmail(const TableNode& entry, int rating);

    const Configuration& config_;
    TFormSendEmail& sendEmail_;
    const TableNode* entry_ = nullptr;
    bool sendChosen_ = true;
    bool updating_ = false;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelTableName = nullptr;
    QLabel* LabelRating = nullptr;
    QComboBox* ComboBoxRating = nullptr;
    QCheckBox* CheckBoxSendRating = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

}  // namespace tc
