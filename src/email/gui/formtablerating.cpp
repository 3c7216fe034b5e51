/*
 * Asks for a rating of one table and, when wanted, e-mails it before closing. rateTable fills the
 * controls from the table, runs the dialog modally and returns the choice. The OK handler runs
 * inside that modal loop and reaches the table through entry_, which is set only for that time.
 * The mail goes out through the Mailer of the send dialog, so it uses the same limits and the same
 * way of running a delivery. sendChosen_ carries the user's wish for the check box from one
 * showing to the next.
 */
#include "email/gui/formtablerating.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "configuration/configuration.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "email/gui/dialogparts.h"
#include "email/gui/formsendemail.h"
#include "email/rating.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

constexpr int kLowestRating = 1;
constexpr int kHighestRating = 10;
constexpr int kUnratedPreselection = 5;

}  // namespace

TFormTableRating::TFormTableRating(const Configuration& config, TFormSendEmail& sendEmail, QWidget* parent)
    : QDialog(parent), config_(config), sendEmail_(sendEmail) {
    setObjectName(QStringLiteral("FormTableRating"));
    setWindowTitle(QStringLiteral("Table Rating"));
    // A fixed dialog border: neither resized nor maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    LabelTableName = newNamedLabel(this, "LabelTableName", "Table Name:");
    LabelRating = newNamedLabel(this, "LabelRating", "Rating:");
    ComboBoxRating = new QComboBox(this);
    ComboBoxRating->setObjectName(QStringLiteral("ComboBoxRating"));
    for (int rating = kLowestRating; rating <= kHighestRating; ++rating)
        ComboBoxRating->addItem(QString::number(rating));
    LabelRating->setBuddy(ComboBoxRating);
    CheckBoxSendRating = new QCheckBox(QStringLiteral("Send rating to server"), this);
    CheckBoxSendRating->setObjectName(QStringLiteral("CheckBoxSendRating"));
    ButtonOK = newNamedButton(this, "ButtonOK", "OK");
    ButtonCancel = newNamedButton(this, "ButtonCancel", "Cancel");
    ButtonOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelTableName, 0, 0, 1, 2);
    grid->addWidget(LabelRating, 1, 0);
    grid->addWidget(ComboBoxRating, 1, 1);
    grid->addWidget(CheckBoxSendRating, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The layout holds the dialog at its size hint, so it still grows with a long table name
    // although the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormTableRating::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormTableRating::ButtonCancelClick);
    // Changes made by updateSendRating are skipped through updating_. Without that, a showing with
    // no rating address would untick the box, store false here and lose the user's earlier choice
    // for later showings.
    connect(CheckBoxSendRating, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!updating_) sendChosen_ = ticked;
    });
    updateSendRating();
}

void TFormTableRating::updateSendRating() {
    updating_ = true;
    const bool canSend = !config_.ratingAddress.empty();
    CheckBoxSendRating->setEnabled(canSend);
    CheckBoxSendRating->setChecked(canSend && sendChosen_);
    updating_ = false;
}

std::optional<int> TFormTableRating::rateTable(const TableNode& entry) {
    // The entry must outlive exec(), since ButtonOKClick reads it through this pointer. Outside
    // rateTable the pointer is null, and a click on OK then sends nothing.
    entry_ = &entry;
    LabelTableName->setText(qStringFromUtf8(tc::tr(msg::RStableName)) + QLatin1Char(' ') +
                            qStringFromStored(entry.info.name));
    const int rating = entry.info.rating;
    // A stored 7 selects index 6; a stored 0 is outside 1 to 10, so 5 is preselected, at index 4.
    const int preselected =
        rating >= kLowestRating && rating <= kHighestRating ? rating : kUnratedPreselection;
    ComboBoxRating->setCurrentIndex(preselected - kLowestRating);
    // Repeated at each showing, because config_ is a reference and its address may have changed
    // since the constructor ran.
    updateSendRating();
    ComboBoxRating->setFocus();
    const int result = exec();
    entry_ = nullptr;
    if (result != QDialog::Accepted) return std::nullopt;
    return ComboBoxRating->currentIndex() + kLowestRating;
}

void TFormTableRating::ButtonOKClick() {
    const int rating = ComboBoxRating->currentIndex() + kLowestRating;
    if (entry_ && CheckBoxSendRating->isEnabled() && CheckBoxSendRating->isChecked())
        sendRatingEmail(*entry_, rating);
    accept();
}

void TFormTableRating::ButtonCancelClick() { reject(); }

void TFormTableRating::sendRatingEmail(const TableNode& entry, int rating) {
    sendEmail_.mailer.sendEmail(displayText(config_.ratingAddress), ratingEmailSubject(entry.info),
                                ratingEmailBody(entry.info, rating, config_.emailAddress));
}

}  // namespace tc
