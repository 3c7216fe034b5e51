/*
 * Fills a modal dialog with what a table file says about itself and, on request, writes the shown
 * texts into the collection's entry. A read drops the results of the last one, fills info_ and
 * copies it into the controls; from then on the take-over, web site and e-mail actions take their
 * texts from the controls, so the user's corrections count. A quiet read fills the controls as
 * well but does not show the window, which lets code run a take-over straight afterwards. The
 * take-over needs a read before it, since that sets infoEntry_.
 */
#include "tablefiles/gui/formtableinfo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "application/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/gui/openurl.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "tablefiles/gui/imageconvert_qt.h"
#include "vpsdb/gui/vpslinkspanel.h"

namespace tc {

// The dialog keeps a reference to state, so state must outlive it.
TFormTableInfo::TFormTableInfo(AppState& state, EntrySaver saveEntry, QWidget* parent)
    : QDialog(parent), CollectionObserver(state.collection), state_(state), saveEntry_(std::move(saveEntry)) {
    setObjectName(QStringLiteral("FormTableInfo"));
    setWindowTitle(QStringLiteral("Table Information"));
    setModal(true);
    setSizeGripEnabled(true);
    buildControls();
}

// Qt's default tab order is the order in which widgets are created, so moving a creation line also
// changes where the Tab key goes next.
void TFormTableInfo::buildControls() {
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto lineEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto textEdit = [this](const char* name) {
        auto* t = new QTextEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setAcceptRichText(false);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return t;
    };
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog a push button is auto-default unless told otherwise and would take over the
        // Enter key on getting focus. Switching that off leaves Enter with ButtonClose, the one
        // default button.
        b->setAutoDefault(false);
        return b;
    };

    LabelName = label("LabelName", "Table Name: ");
    EditName = lineEdit("EditName");
    LabelAuthor = label("LabelAuthor", "Table Author(s):");
    EditAuthor = lineEdit("EditAuthor");
    LabelVersion = label("LabelVersion", "Version:");
    EditVersion = lineEdit("EditVersion");
    LabelReleaseDate = label("LabelReleaseDate", "Release Date:");
    EditReleaseDate = lineEdit("EditReleaseDate");
    LabelEmail = label("LabelEmail", "Email:");
    EditEmail = lineEdit("EditEmail");
    ButtonEmail = button("ButtonEmail", "Send Email");
    LabelWebSite = label("LabelWebSite", "Web Site:");
    EditWebSite = lineEdit("EditWebSite");
    ButtonSite = button("ButtonSite", "Go To Site");
    // The object name differs from the member's name here and for LabelCustomFields. Look-ups go
    // by object name, so renaming it would lose the caption's translation.
    LabelShortBlurb = label("Label7", "Short Blurb:");
    RichEditBlurb = textEdit("RichEditBlurb");
    LabelDescription = label("LabelDescription", "Description:");
    RichEditDescription = textEdit("RichEditDescription");
    LabelRules = label("LabelRules", "Rules:");
    RichEditRules = textEdit("RichEditRules");
    LabelCustomFields = label("Label10", "Custom Fields:");
    ComboBoxCustom = new QComboBox(this);
    ComboBoxCustom->setObjectName(QStringLiteral("ComboBoxCustom"));
    RichEditCustom = textEdit("RichEditCustom");
    LabelScreenshot = label("LabelScreenshot", "Screenshot Preview:");
    JPEGImageScreenshot = new QLabel(this);
    JPEGImageScreenshot->setObjectName(QStringLiteral("JPEGImageScreenshot"));
    JPEGImageScreenshot->setScaledContents(true);
    JPEGImageScreenshot->setMinimumSize(160, 120);
    // With the size hint ignored, a large screenshot cannot push the window wider; the label takes
    // the space the layout gives it, and the picture is stretched to fill that.
    JPEGImageScreenshot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    JPEGImageScreenshot->setFrameShape(QFrame::StyledPanel);
    ButtonTakeOver = button("ButtonTakeOver", "Take Information Over");
    ButtonClose = button("ButtonClose", "Close");
    ButtonClose->setDefault(true);

    // Left: the one-line fields, the blurb, the description and the custom fields; right:
    // the rules and the screenshot preview. The text fields and the preview share what a
    // larger window gives; the one-line fields keep room for a few words at any font.
    const int fieldWidth = fontMetrics().averageCharWidth() * 18;
    for (QLineEdit* field : {EditName, EditAuthor, EditVersion, EditReleaseDate, EditEmail, EditWebSite})
        field->setMinimumWidth(fieldWidth);
    auto* left = new QGridLayout;
    int row = 0;
    // Puts a caption and its field on the next grid row. The field spans columns 1 and 2, or
    // column 1 alone when a button takes column 2.
    auto addLine = [&](QLabel* l, QWidget* field, QPushButton* extra = nullptr) {
        l->setBuddy(field);
        left->addWidget(l, row, 0);
        left->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra) left->addWidget(extra, row, 2);
        ++row;
    };
    addLine(LabelName, EditName);
    addLine(LabelAuthor, EditAuthor);
    addLine(LabelVersion, EditVersion);
    addLine(LabelReleaseDate, EditReleaseDate);
    addLine(LabelEmail, EditEmail, ButtonEmail);
    addLine(LabelWebSite, EditWebSite, ButtonSite);
    // urlOpener is looked at on each click, not here, so it can be set after the dialog has been
    // constructed.
    PanelVPSLinks = new VpsLinksPanel(
        [this](const std::string& address) { urlOpener ? urlOpener(address) : openUrl(address); }, this);
    left->addWidget(PanelVPSLinks, row++, 0, 1, 3);
    left->addWidget(LabelShortBlurb, row++, 0, 1, 3);
    // The stretch has to be set before row++ moves on, as it belongs to the row of the text field
    // added next. Blurb, description and custom text share spare height 1 : 2 : 1.
    left->setRowStretch(row, 1);
    left->addWidget(RichEditBlurb, row++, 0, 1, 3);
    left->addWidget(LabelDescription, row++, 0, 1, 3);
    left->setRowStretch(row, 2);
    left->addWidget(RichEditDescription, row++, 0, 1, 3);
    left->addWidget(LabelCustomFields, row, 0);
    left->addWidget(ComboBoxCustom, row++, 1, 1, 2);
    left->setRowStretch(row, 1);
    left->addWidget(RichEditCustom, row++, 0, 1, 3);
    left->setColumnStretch(1, 1);
    for (QTextEdit* text : {RichEditBlurb, RichEditDescription, RichEditCustom, RichEditRules})
        text->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 8);

    auto* right = new QVBoxLayout;
    right->addWidget(LabelRules);
    right->addWidget(RichEditRules, 3);
    right->addWidget(LabelScreenshot);
    right->addWidget(JPEGImageScreenshot, 2);

    auto* halves = new QHBoxLayout;
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonTakeOver);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);

    auto* main = new QVBoxLayout(this);
    main->addLayout(halves, 1);
    main->addLayout(buttons);
    // Never smaller than the controls need, so that nothing overlaps.
    main->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // Opens at 760 x 560 or larger where the controls need it: a minimum of 820 x 500 gives 820 x
    // 560.
    resize(std::max(760, minimumSizeHint().width()), std::max(560, minimumSizeHint().height()));

    // The clicked signal carries a checked flag, false for these buttons. Connected directly, it
    // would arrive as fromButton and silence the missing-name message, hence the lambda passing
    // true.
    connect(ButtonTakeOver, &QPushButton::clicked, this, [this] { ButtonTakeOverClick(true); });
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTableInfo::ButtonCloseClick);
    connect(ButtonSite, &QPushButton::clicked, this, &TFormTableInfo::ButtonSiteClick);
    connect(ButtonEmail, &QPushButton::clicked, this, &TFormTableInfo::ButtonEmailClick);
    // textActivated comes only from a choice by the user, so filling or clearing the box in code
    // does not run the handler.
    connect(ComboBoxCustom, &QComboBox::textActivated, this, [this] { ComboBoxCustomChange(); });
}

void TFormTableInfo::clearFields() {
    for (QLineEdit* edit : {EditName, EditAuthor, EditVersion, EditReleaseDate, EditEmail, EditWebSite})
        edit->clear();
    for (QTextEdit* text : {RichEditBlurb, RichEditRules, RichEditDescription, RichEditCustom}) text->clear();
    ComboBoxCustom->clear();
    JPEGImageScreenshot->clear();
    // These stay greyed out until showInformation finds custom fields or a screenshot to put in
    // them.
    ComboBoxCustom->setEnabled(false);
    RichEditCustom->setEnabled(false);
    LabelScreenshot->setEnabled(false);
}

// The entry, the mode and the fields are reset before anything can fail, so a failed read leaves
// an empty dialog and not the previous table's texts. SetSpecial must therefore be called after
// the read, not before it.
bool TFormTableInfo::readTableInformation(TableNode* entry, bool quiet) {
    infoEntry_ = entry;
    quiet_ = quiet;
    takeOverMode_ = takeOverEverything;
    info_ = TableInformation{};
    clearFields();
    if (!entry) return false;
    // The tc:: is required: the member function of the same name would otherwise hide the free
    // function that reads the file.
    TableInfoStatus status =
        tc::readTableInformation(entry->info, quiet, state_.config.suppressExtraction, info_);
    if (status != TableInfoStatus::Read) {
        if (!quiet) prompts().information(tc::tr(msg::RSnoTableInfo));
        return false;
    }
    showInformation();
    // The controls are already filled at this point, which is what a take-over without the window
    // works from.
    if (quiet) return true;
    PanelVPSLinks->showLinksFor(state_.programDir, entry->info);
    const bool vp = !info_.isFuturePinball();
    // Visibility is set both ways, because the same dialog may show a Future Pinball table first
    // and another kind next.
    for (QWidget* control : std::initializer_list<QWidget*>{LabelCustomFields, ComboBoxCustom, RichEditCustom,
                                                            LabelShortBlurb, RichEditBlurb, LabelScreenshot})
        control->setVisible(vp);
    exec();
    return true;
}

void TFormTableInfo::showInformation() {
    EditName->setText(qStringFromStored(info_.tableName));
    EditAuthor->setText(qStringFromStored(info_.authorName));
    EditVersion->setText(qStringFromStored(info_.tableVersion));
    EditReleaseDate->setText(qStringFromStored(info_.releaseDate));
    EditEmail->setText(qStringFromStored(info_.authorEmail));
    EditWebSite->setText(qStringFromStored(info_.authorWebSite));
    RichEditBlurb->setPlainText(qStringFromStored(info_.tableBlurb));
    RichEditDescription->setPlainText(qStringFromStored(info_.tableDescription));
    RichEditRules->setPlainText(qStringFromStored(info_.tableRules));

    QStringList names;
    for (const std::string& name : info_.customFieldNames()) names.push_back(qStringFromStored(name));
    // Ignoring case puts "alpha" before "Beta", which a plain comparison would reverse. Names that
    // differ only in case keep the order they were read in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    ComboBoxCustom->addItems(names);
    if (!names.isEmpty()) {
        ComboBoxCustom->setEnabled(true);
        RichEditCustom->setEnabled(true);
        ComboBoxCustom->setCurrentIndex(0);
        // Setting the index in code does not emit textActivated, so the first field's text has to
        // be loaded by hand.
        ComboBoxCustomChange();
    }

    if (info_.screenshotRead) {
        LabelScreenshot->setEnabled(true);
        QImage picture = imageFromBytes(info_.screenshot);
        // A screenshot that was read but cannot be decoded leaves the preview empty, while its
        // caption stays enabled.
        if (picture.isNull())
            JPEGImageScreenshot->clear();
        else
            JPEGImageScreenshot->setPixmap(QPixmap::fromImage(picture));
    }
}

// Looks the text up by name, not by index, because the box is sorted and its positions need not
// match those in info_.
void TFormTableInfo::ComboBoxCustomChange() {
    RichEditCustom->setPlainText(
        qStringFromStored(info_.customFieldText(storedFromQString(ComboBoxCustom->currentText()))));
}

// Starts from a copy of info_ so that whatever is not overwritten below, such as the screenshot,
// is passed on as it was read.
TableInformation TFormTableInfo::informationAsShown() const {
    TableInformation shown = info_;
    shown.tableName = storedFromQString(EditName->text());
    shown.authorName = storedFromQString(EditAuthor->text());
    shown.tableVersion = storedFromQString(EditVersion->text());
    shown.releaseDate = storedFromQString(EditReleaseDate->text());
    shown.authorEmail = storedFromQString(EditEmail->text());
    shown.authorWebSite = storedFromQString(EditWebSite->text());
    shown.tableBlurb = storedFromQString(RichEditBlurb->toPlainText());
    shown.tableDescription = storedFromQString(RichEditDescription->toPlainText());
    shown.tableRules = storedFromQString(RichEditRules->toPlainText());
    return shown;
}

bool TFormTableInfo::ButtonTakeOverClick(bool fromButton) {
    if (!infoEntry_) return false;
    const TableInformation shown = informationAsShown();
    // Only a full take-over needs a table name; the other modes go ahead without one.
    if (takeOverMode_ == takeOverEverything && shown.tableName.empty()) {
        if (fromButton) prompts().error(tc::tr(msg::RSnoTableInfo2));
        return false;
    }
    bool saved = false;
    try {
        takeOverInformation(state_.programDir, shown, takeOverMode_, infoEntry_->info, imageConverter());
        // The information has to be in the entry before the saver runs, since the saver is given
        // nothing but the entry.
        saved = saveEntry_(infoEntry_);
    } catch (const std::exception& failure) {
        // After a quiet read, a call from code gets the exception itself and can report it in its
        // own way. In the other cases the user sees the message and the dialog stays open.
        if (quiet_ && !fromButton) throw;
        prompts().error(displayText(failure.what()));
        return false;
    }
    if (!saved) return false;  // the save has reported why; the dialog stays
    // accept() ends in done(), which frees the custom fields. A dialog that was not shown does not
    // get there, so they are freed directly.
    if (isVisible())
        accept();
    else
        freeCustomFields();
    return true;
}

// Two failures are told apart: an empty field, and a text from which webSiteAddress makes no
// address. The second message quotes the text.
void TFormTableInfo::ButtonSiteClick() {
    const std::string site = storedFromQString(EditWebSite->text());
    if (site.empty()) {
        prompts().error(tc::tr(msg::RSnoWebSite));
        return;
    }
    const std::string address = webSiteAddress(site);
    if (address.empty()) {
        prompts().error(formatText(tc::tr(msg::RSnoWebAddress), {displayText(site)}));
        return;
    }
    if (urlOpener)
        urlOpener(displayText(address));
    else
        openUrl(displayText(address));
}

void TFormTableInfo::ButtonEmailClick() {
    const std::string address = storedFromQString(EditEmail->text());
    if (address.empty()) {
        prompts().error(tc::tr(msg::RSnoEmail));
        return;
    }
    // The name comes from the field as it stands now: "Example" gives "Visual Pinball table
    // Example".
    const std::string subject = "Visual Pinball table " + storedFromQString(EditName->text());
    if (sendEmail)
        sendEmail(address, subject);
    else
        prompts().error(tc::tr(msg::noEmailSupport));
}

void TFormTableInfo::ButtonCloseClick() { reject(); }

// Drops the custom fields alone; the other texts and the screenshot remain available through
// information().
void TFormTableInfo::freeCustomFields() { info_.customFields.clear(); }

// The base class rejects a visible dialog on closing, which leads to done() and a second clearing;
// on an empty container that has no effect.
void TFormTableInfo::closeEvent(QCloseEvent* event) {
    freeCustomFields();
    QDialog::closeEvent(event);
}

// accept() and reject() both pass through here, so this covers the Close button, Escape and a
// successful take-over.
void TFormTableInfo::done(int result) {
    freeCustomFields();
    QDialog::done(result);
}

}  // namespace tc
