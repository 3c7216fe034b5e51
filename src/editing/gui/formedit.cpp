/*
 * Connects the edit dialog's widgets with the collection: an entry is turned into field texts, the
 * user or a command changes them, and the texts are read back as one set for saving. Filling must
 * come first, because it stores in edit_ which entry is meant, and saving, picking and choosing
 * another table all stop when that entry is null. The same widgets serve the quiet commands, which
 * fill and save without showing the dialog. An empty name turns a save into a delete, followed by
 * a reload of the whole collection. Failures of file work are caught here and shown as messages.
 */
#include "editing/gui/formedit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "application/appstate.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/displayhost.h"
#include "display/gui/maindisplay.h"
#include "display/settings.h"
#include "editing/gui/edithost.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "tablefiles/gui/imageconvert_qt.h"

namespace tc {

namespace {

// The picture on the system clipboard.
class ClipboardPicture : public PictureSource {
public:
    // The image is fetched once, here, so hasPicture and jpegData speak of the same picture even
    // if the clipboard changes while a question is open.
    ClipboardPicture() : image_(QGuiApplication::clipboard()->image()) {}
    bool hasPicture() const override { return !image_.isNull(); }
    std::string jpegData() const override { return tc::jpegData(image_); }

private:
    QImage image_;
};

void showError(const std::exception& failure) { prompts().error(displayText(failure.what())); }

}  // namespace

TFormEdit::TFormEdit(AppState& state, EditHost* main, QWidget* parent)
    : QDialog(parent), CollectionObserver(state.collection), state_(state), main_(main) {
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral("Edit Table Information"));
    setModal(true);
    buildControls();
}

// Makes the controls row by row from top to bottom and connects them at the end. The lambdas set
// each control's object name, and addRow advances the shared row counter, so the order of the
// calls is the order on the screen.
void TFormEdit::buildControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto lineEdit = [this](const char* name, const char* hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        if (hint) edit->setToolTip(QString::fromUtf8(hint));
        return edit;
    };
    auto combo = [this](const char* name, const char* hint, bool editable) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        // Without this, pressing Enter in an editable box would add the typed text to its list of
        // choices.
        box->setInsertPolicy(QComboBox::NoInsert);
        if (hint) box->setToolTip(QString::fromUtf8(hint));
        return box;
    };
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press whichever of them has the focus. With this off, Enter goes to the one default
        // button, Save.
        b->setAutoDefault(false);
        return b;
    };
    // A field without a picker spans columns 1 and 2; with one it keeps to column 1 and the picker
    // takes column 2. The buddy lets a shortcut in the label's caption move the focus to the
    // field.
    auto addRow = [&](QLabel* l, QWidget* field, QPushButton* picker = nullptr) {
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1, 1, picker ? 1 : 2);
        if (picker) grid->addWidget(picker, row, 2);
        ++row;
    };

    LabelTable = label("LabelTable", "Get information of table ");
    ComboBoxTable = combo("ComboBoxTable", nullptr, false);
    addRow(LabelTable, ComboBoxTable);

    const char* fileHint =
        "Only enter name and extension of file, but without path or use the button on the right";
    LabelName = label("LabelName", "Table Name:");
    EditName = lineEdit("EditName", "Complete table name, without version information");
    addRow(LabelName, EditName);
    LabelVersion = label("LabelVersion", "Version");
    EditVersion =
        lineEdit("EditVersion",
                 "Any version information you can find, use (MMDDYY) with table file date if no version "
                 "information can be found");
    addRow(LabelVersion, EditVersion);
    LabelAuthors = label("LabelAuthors", "Author(s)");
    EditAuthors = lineEdit("EditAuthors", "Separate names by comma");
    addRow(LabelAuthors, EditAuthors);
    LabelYear = label("LabelYear", "Year");
    ComboBoxYear =
        combo("ComboBoxYear",
              "For historic tables, use release year for real table, for computer game remakes, use release "
              "year of original game",
              true);
    addRow(LabelYear, ComboBoxYear);
    LabelCompany = label("LabelCompany", "Company:");
    ComboBoxCompany =
        combo("ComboBoxCompany",
              "Select the company name from the list if possible, enter - for original tables", true);
    addRow(LabelCompany, ComboBoxCompany);
    LabelType = label("LabelType", "Type:");
    ComboBoxType = combo("ComboBoxType", "Select the type from the list if possible", true);
    addRow(LabelType, ComboBoxType);

    LabelScreenshot = label("LabelScreenshot", "File Name Screenshot:");
    EditScreenshot = lineEdit(
        "EditScreenshot", "Only enter name and extension, but without path or use the button on the right");
    ButtonScreenshot = button("ButtonScreenshot", "...");
    addRow(LabelScreenshot, EditScreenshot, ButtonScreenshot);
    LabelFlyer1 = label("LabelFlyer1", "File Name Flyer 1:");
    EditFlyer1 = lineEdit("EditFlyer1", fileHint);
    ButtonFlyer1 = button("ButtonFlyer1", "...");
    addRow(LabelFlyer1, EditFlyer1, ButtonFlyer1);
    LabelFlyer2 = label("LabelFlyer2", "File Name Flyer 2:");
    EditFlyer2 = lineEdit("EditFlyer2", fileHint);
    ButtonFlyer2 = button("ButtonFlyer2", "...");
    addRow(LabelFlyer2, EditFlyer2, ButtonFlyer2);
    LabelFlyer3 = label("LabelFlyer3", "File Name Flyer 3:");
    EditFlyer3 = lineEdit("EditFlyer3", fileHint);
    ButtonFlyer3 = button("ButtonFlyer3", "...");
    addRow(LabelFlyer3, EditFlyer3, ButtonFlyer3);
    LabelRules = label("LabelRules", "File Name Rules:");
    EditRules = lineEdit("EditRules", fileHint);
    ButtonRules = button("ButtonRules", "...");
    addRow(LabelRules, EditRules, ButtonRules);

    auto* buttons = new QHBoxLayout;
    ButtonSave = button("ButtonSave", "Save");
    ButtonSave->setDefault(true);
    ButtonScreenshotFromClipboard = button("ButtonScreenshotFromClipboard", "Get Screenshot From Clipboard");
    ButtonCancel = button("ButtonCancel", "Cancel");
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonScreenshotFromClipboard);
    buttons->addStretch(1);
    buttons->addWidget(ButtonCancel);
    // Here row is already one past the last field: twelve rows took 0 to 11, so the buttons land
    // in row 12, across all three columns.
    grid->addLayout(buttons, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(520, sizeHint().height());

    // textActivated comes only from a choice by the user. Filling the box or setting its index
    // from code does not emit it, so opening the dialog cannot overwrite the fields through
    // ComboBoxTableChange.
    connect(ComboBoxTable, &QComboBox::textActivated, this, [this] { ComboBoxTableChange(); });
    connect(ButtonScreenshot, &QPushButton::clicked, this, &TFormEdit::ButtonScreenshotClick);
    connect(ButtonFlyer1, &QPushButton::clicked, this, &TFormEdit::ButtonFlyer1Click);
    connect(ButtonFlyer2, &QPushButton::clicked, this, &TFormEdit::ButtonFlyer2Click);
    connect(ButtonFlyer3, &QPushButton::clicked, this, &TFormEdit::ButtonFlyer3Click);
    connect(ButtonRules, &QPushButton::clicked, this, &TFormEdit::ButtonRulesClick);
    // The clicked signal carries a checked flag, which is false for these buttons. The lambda
    // passes true explicitly, so that the save knows it came from the button and checks the typed
    // text.
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(true); });
    connect(ButtonScreenshotFromClipboard, &QPushButton::clicked, this,
            [this] { ButtonScreenshotFromClipboardClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormEdit::ButtonCancelClick);
}

// Replaces the choices of a box. Sorting ignores letter case and is stable, so texts that differ
// only in case stay in the order they were given; unsorted lists such as the years keep the order
// of their source.
void TFormEdit::fillChoices(QComboBox* box, const std::vector<std::string>& items, bool sorted) {
    QStringList texts;
    texts.reserve(static_cast<int>(items.size()));
    for (const std::string& item : items) texts.push_back(qStringFromStored(item));
    if (sorted)
        std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    box->clear();
    box->addItems(texts);
}

void TFormEdit::openEditDialog(TableNode* entry, bool quiet) {
    if (!entry) return;
    {
        // The inner block ends before exec, so the busy cursor covers only the filling and not the
        // time the dialog is open.
        BusyCursor busy;
        const TableRecord& info = entry->info;
        setWindowTitle(qStringFromUtf8(tc::tr(msg::RSeditTableInformation)) + QStringLiteral(" (") +
                       qStringFromStored(fileNameOf(info.filepath)) + QStringLiteral(")"));
        // Remembers the entry with its latest flag and family as they are now; the save, the
        // pickers and the clipboard command work from this state and not from the main window's
        // selection.
        edit_ = EditState{entry, info.latest, info.family};
        ComboBoxTable->clear();
        // A quiet call leaves the table list empty, since nobody can choose from it.
        if (!quiet)
            fillChoices(ComboBoxTable,
                        tableChoices(info.isFuturePinball() ? state_.fpDatabase : state_.vpDatabase), true);
        // A combo box selects its first item when items are added to an empty one. Index -1 shows
        // none, as no other table has been chosen yet.
        ComboBoxTable->setCurrentIndex(-1);
        fillChoices(ComboBoxYear, yearChoices(currentYear()), false);
        fillChoices(ComboBoxCompany, companyChoices(), true);
        fillChoices(ComboBoxType, typeChoices(), true);
        // Must follow the fillChoices calls: these clear the boxes and leave the first choice as
        // the text, which would otherwise be saved as the year, company or type.
        setFields(editFieldsFrom(info));
    }
    if (quiet) return;
    exec();
    // Showing the dialog uses up the first use even when no picker was opened. Later pickers start
    // in the directory remembered for their kind instead of the table's own.
    pickers.firstUse = false;
}

// The editable boxes are read by their text, not their index, so a typed value that is not among
// the choices counts as well.
EditFields TFormEdit::fields() const {
    EditFields f;
    f.name = storedFromQString(EditName->text());
    f.version = storedFromQString(EditVersion->text());
    f.authors = storedFromQString(EditAuthors->text());
    f.year = storedFromQString(ComboBoxYear->currentText());
    f.company = storedFromQString(ComboBoxCompany->currentText());
    f.tabletype = storedFromQString(ComboBoxType->currentText());
    f.screenshot = storedFromQString(EditScreenshot->text());
    f.flyer1 = storedFromQString(EditFlyer1->text());
    f.flyer2 = storedFromQString(EditFlyer2->text());
    f.flyer3 = storedFromQString(EditFlyer3->text());
    f.rules = storedFromQString(EditRules->text());
    return f;
}

void TFormEdit::setFields(const EditFields& f) {
    EditName->setText(qStringFromStored(f.name));
    EditVersion->setText(qStringFromStored(f.version));
    EditAuthors->setText(qStringFromStored(f.authors));
    // The index is reset before the text is set, here and for the two boxes below. The reset drops
    // the selected item and empties the edit line, so in the opposite order it would wipe out the
    // new text.
    ComboBoxYear->setCurrentIndex(-1);
    ComboBoxYear->setEditText(qStringFromStored(f.year));
    ComboBoxCompany->setCurrentIndex(-1);
    ComboBoxCompany->setEditText(qStringFromStored(f.company));
    ComboBoxType->setCurrentIndex(-1);
    ComboBoxType->setEditText(qStringFromStored(f.tabletype));
    EditScreenshot->setText(qStringFromStored(f.screenshot));
    EditFlyer1->setText(qStringFromStored(f.flyer1));
    EditFlyer2->setText(qStringFromStored(f.flyer2));
    EditFlyer3->setText(qStringFromStored(f.flyer3));
    EditRules->setText(qStringFromStored(f.rules));
}

// Overwrites all fields with those of the chosen database table, while edit_ stays as it is: a
// save still goes to the entry the dialog was opened for. The lookup goes by text because the box
// is sorted and its index says nothing about the position in the database.
void TFormEdit::ComboBoxTableChange() {
    if (!edit_.editedEntry) return;
    const TableList& database = edit_.isFuturePinball() ? state_.fpDatabase : state_.vpDatabase;
    const TableRecord* chosen = findTableChoice(database, storedFromQString(ComboBoxTable->currentText()));
    if (chosen) setFields(editFieldsFromDatabase(*chosen));
}

void TFormEdit::ButtonCancelClick() { reject(); }

bool TFormEdit::ButtonSaveClick(bool fromButton) {
    if (!edit_.editedEntry) return false;
    const EditFields typed = fields();
    // An empty name asks for the user's entry to be deleted. This holds for quiet saves too, so
    // the question can appear without the dialog being shown.
    if (typed.name.empty()) {
        if (!prompts().confirm(tc::tr(msg::RSnoTableName))) return false;
        try {
            deleteUserEntry(state_.collection, state_.programDir, edit_);
        } catch (const std::exception& failure) {
            showError(failure);
            return false;
        }
        // Forgotten before the reload, so a further save stops at the check at the top. The result
        // is true whatever the reload does, because the deletion is done by then and
        // reloadCollection shows its own failures.
        edit_.editedEntry = nullptr;
        reloadCollection();
        return true;
    }
    if (fromButton && hasLineBreakingText(typed)) {
        prompts().message(PromptKind::Warning, "", tc::tr(msg::RSnoBackslash), PromptButtons::Ok);
        return false;
    }
    try {
        // The views show the saved entry through the collection.
        state_.collection.saveEdited(edit_, typed);
    } catch (const std::exception& failure) {
        // Returning before accept keeps a shown dialog open with the typed text, so the user can
        // correct it or try again.
        showError(failure);
        return false;
    }
    refreshPreview();
    if (isVisible()) accept();
    return true;
}

bool TFormEdit::saveEntryQuietly(TableNode* entry) {
    openEditDialog(entry, true);
    return ButtonSaveClick(false);
}

// Shows the selected table again after a save. The list with several windows goes through the main
// window's click, the other listed displays through their own selectionChanged; nothing happens
// without a selection or for other display types.
void TFormEdit::refreshPreview() {
    if (!main_ || !main_->display()) return;
    TMainDisplay* display = main_->display();
    const int type = display->typeNumber();
    if (type == kListMultiWindow) {
        if (!main_->views().list->selectedItems().isEmpty()) main_->ListBoxClick();
        return;
    }
    if (type == kCompactGrid || type == kGridMultiWindow || type == kCompactTree ||
        type == kTreeMultiWindow || type == kCompactList) {
        if (display->selectedEntry()) display->selectionChanged();
    }
}

void TFormEdit::reloadCollection() {
    try {
        BusyCursor busy;
        // Closes the dialog before the long reload, so that it does not stay open in front of the
        // progress window.
        if (isVisible()) accept();
        NoProgress silent;
        // Without a main window the silent sink takes the progress. The cast gives both branches
        // the same reference type, and silent lives until the reload has returned.
        MatchResult result =
            state_.collection.reload(main_ ? main_->progress() : static_cast<ProgressSink&>(silent));
        reportPassFailures(result);
    } catch (const std::exception& failure) {
        if (isVisible()) accept();
        showError(failure);
    }
}

// Runs a picker on a copy of the field's text. A cancelled picker returns false and the field
// stays untouched; a refused copy returns true with an empty text, which clears the field.
void TFormEdit::pick(MediaKind kind, int flyerNumber, QLineEdit* field) {
    if (!edit_.editedEntry) return;
    std::string text = storedFromQString(field->text());
    try {
        if (pickMediaFile(state_.programDir, state_.config, pickers, kind, flyerNumber,
                          edit_.editedEntry->info, edit_.family, text))
            field->setText(qStringFromStored(text));
    } catch (const std::exception& failure) {
        // pickMediaFile assigns the new name only after the file was put in place, so after a
        // failed copy this is still the earlier text.
        field->setText(qStringFromStored(text));
        showError(failure);
    }
}

// The flyer number only selects the picker's title for flyers; screenshot and rules pass 0.
void TFormEdit::ButtonScreenshotClick() { pick(MediaKind::Screenshot, 0, EditScreenshot); }
void TFormEdit::ButtonFlyer1Click() { pick(MediaKind::Flyer, 1, EditFlyer1); }
void TFormEdit::ButtonFlyer2Click() { pick(MediaKind::Flyer, 2, EditFlyer2); }
void TFormEdit::ButtonFlyer3Click() { pick(MediaKind::Flyer, 3, EditFlyer3); }
void TFormEdit::ButtonRulesClick() { pick(MediaKind::Rules, 0, EditRules); }

bool TFormEdit::ButtonScreenshotFromClipboardClick() {
    // Stands in when no entry is being edited, so the file name can then come only from the
    // fields. With an empty screenshot field, the name "Foo" and the version "1.0" give
    // "Foo1.0.jpg".
    static const TableRecord none;
    const TableRecord& entry = edit_.editedEntry ? edit_.editedEntry->info : none;
    std::string field = storedFromQString(EditScreenshot->text());
    bool written = false;
    try {
        ClipboardPicture clipboard;
        written =
            screenshotFromClipboard(state_.programDir, clipboard, field, storedFromQString(EditName->text()),
                                    storedFromQString(EditVersion->text()), entry, edit_.family);
    } catch (const std::exception& failure) {
        EditScreenshot->setText(qStringFromStored(field));
        showError(failure);
        return false;
    }
    // Set even when nothing was written: if the user declines to overwrite an existing file, the
    // field still receives that file's name.
    EditScreenshot->setText(qStringFromStored(field));
    return written;
}

// The quiet filling supplies the name and version from which the screenshot's file name may be
// built, so it has to come first. The save runs whatever the clipboard step returned, which also
// stores the name of an existing file the user chose to keep.
void TFormEdit::takeOverScreenshotFromClipboardClick(TableNode* selected) {
    if (!selected) return;
    openEditDialog(selected, true);
    ButtonScreenshotFromClipboardClick();
    ButtonSaveClick(false);
}

}  // namespace tc
