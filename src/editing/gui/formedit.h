// The edit dialog: the user corrects or completes a found table's information; the save
// writes the user's own database line and updates the entry, the match cache and the row,
// node or item of the current display that shows the table. Also used without being
// shown by the take-over of table file information and the clipboard screenshot command.
#pragma once

#include <QDialog>
#include <string>

#include "application/collection.h"
#include "editing/edit.h"
#include "editing/mediaimport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tc {

struct AppState;
class EditHost;

class TFormEdit : public QDialog, public CollectionObserver {
    Q_OBJECT
public:
    // main: the main window whose display shows the tables; may be null (no display to
    // update, no pass after a delete).
    TFormEdit(AppState& state, EditHost* main, QWidget* parent = nullptr);

    // Fills the dialog from the entry; unless quiet, shows it modally. Nothing for no entry.
    void openEditDialog(TableNode* entry, bool quiet);

    // The fields as typed (stored bytes) and the state remembered by the last filling.
    EditFields fields() const;
    void setFields(const EditFields& fields);
    const EditState& editState() const { return edit_; }

    // The entry being edited is freed with the lists: the dialog forgets it (a save then
    // does nothing).
    void collectionAboutToChange() override { edit_.editedEntry = nullptr; }

    // The file pickers' memory (first use, last directories).
    MediaPickers pickers;

    // The save command; fromButton false when the take-over or the clipboard command runs
    // it. Returns true when the table's line was written (or deleted).
    bool ButtonSaveClick(bool fromButton = false);
    // Fills the dialog from the entry without showing it and saves it: how the table
    // information dialog stores a taken-over entry. True when the line was written.
    bool saveEntryQuietly(TableNode* entry);
    // "Take Over Screenshot From Clipboard" of the main window for the selected entry.
    void takeOverScreenshotFromClipboardClick(TableNode* selected);

private slots:
    void ButtonCancelClick();
    void ComboBoxTableChange();
    void ButtonScreenshotClick();
    void ButtonFlyer1Click();
    void ButtonFlyer2Click();
    void ButtonFlyer3Click();
    void ButtonRulesClick();
    // "Get Screenshot From Clipboard"; true when the screenshot file was written.
    bool ButtonScreenshotFromClipboardClick();

private:
    void buildControls();
    void fillChoices(QComboBox* box, const std::vector<std::string>& items, bool sorted);
    void pick(MediaKind kind, int flyerNumber, QLineEdit* field);
    void refreshPreview();
    // After a delete: databases loaded, tables matched and shown again.
    void reloadCollection();

    AppState& state_;
    EditHost* main_;
    EditState edit_;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelTable = nullptr;
    QComboBox* ComboBoxTable = nullptr;
    QLabel* LabelName = nullptr;
    QLineEdit* EditName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLineEdit* EditVersion = nullptr;
    QLabel* LabelAuthors = nullptr;
    QLineEdit* EditAuthors = nullptr;
    QLabel* LabelYear = nullptr;
    QComboBox* ComboBoxYear = nullptr;
    QLabel* LabelCompany = nullptr;
    QComboBox* ComboBoxCompany = nullptr;
    QLabel* LabelType = nullptr;
    QComboBox* ComboBoxType = nullptr;
    QLabel* LabelScreenshot = nullptr;
    QLineEdit* EditScreenshot = nullptr;
    QPushButton* ButtonScreenshot = nullptr;
    QLabel* LabelFlyer1 = nullptr;
    QLineEdit* EditFlyer1 = nullptr;
    QPushButton* ButtonFlyer1 = nullptr;
    QLabel* LabelFlyer2 = nullptr;
    QLineEdit* EditFlyer2 = nullptr;
    QPushButton* ButtonFlyer2 = nullptr;
    QLabel* LabelFlyer3 = nullptr;
    QLineEdit* EditFlyer3 = nullptr;
    QPushButton* ButtonFlyer3 = nullptr;
    QLabel* LabelRules = nullptr;
    QLineEdit* EditRules = nullptr;
    QPushButton* ButtonRules = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonScreenshotFromClipboard = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

}  // namespace tc
