// The table information dialog: what a table file says about itself (texts, custom
// fields, rules, screenshot), the take-over of that information into the table's entry,
// and the author's web site and e-mail address.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "application/collection.h"
#include "core/tabledb.h"
#include "editing/takeover.h"
#include "tablefiles/tableinfo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tc {

struct AppState;
class VpsLinksPanel;

class TFormTableInfo : public QDialog, public CollectionObserver {
    Q_OBJECT
public:
    // Stores a taken-over entry (the edit dialog's save, without showing the dialog); true
    // when its line was written, false when the save reported why not.
    using EntrySaver = std::function<bool(TableNode* entry)>;

    TFormTableInfo(AppState& state, EntrySaver saveEntry, QWidget* parent = nullptr);

    // Reads the entry's table file into the dialog and, unless quiet, shows it modally.
    // A file without table information gives "No table information available." (unless
    // quiet) and the dialog is not shown. Returns whether information was read.
    bool readTableInformation(TableNode* entry, bool quiet);
    // The take-over mode of the next take-over (takeOverRulesAndScreenshot for tables
    // known by their CRC); every read sets it back to takeOverEverything.
    void SetSpecial(int mode) { takeOverMode_ = mode; }
    int takeOverMode() const { return takeOverMode_; }

    // What the last read found; the texts as the dialog shows them now.
    const TableInformation& information() const { return info_; }
    TableInformation informationAsShown() const;
    TableNode* infoEntry() const { return infoEntry_; }
    // The entry read is freed with the lists: a take-over then does nothing.
    void collectionAboutToChange() override { infoEntry_ = nullptr; }

    // Opens the send-e-mail dialog with recipient and subject; until e-mail sending is
    // there, "Send Email" reports that e-mail support is off.
    std::function<void(const std::string& recipient, const std::string& subject)> sendEmail;
    // Opens a web address with the desktop's browser (openUrl).
    std::function<bool(const std::string& address)> urlOpener;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private slots:
    // "Take Information Over"; fromButton false when run without the button (no message
    // for a missing name, failures thrown). Returns true when the entry was stored.
    bool ButtonTakeOverClick(bool fromButton = false);
    void ButtonSiteClick();
    void ButtonEmailClick();
    void ComboBoxCustomChange();
    void ButtonCloseClick();

private:
    void buildControls();
    void clearFields();
    void showInformation();
    void freeCustomFields();

    AppState& state_;
    EntrySaver saveEntry_;
    TableInformation info_;
    TableNode* infoEntry_ = nullptr;
    bool quiet_ = false;
    int takeOverMode_ = takeOverEverything;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelName = nullptr;
    QLineEdit* EditName = nullptr;
    QLabel* LabelAuthor = nullptr;
    QLineEdit* EditAuthor = nullptr;
    QLabel* LabelVersion = nullptr;
    QLineEdit* EditVersion = nullptr;
    QLabel* LabelReleaseDate = nullptr;
    QLineEdit* EditReleaseDate = nullptr;
    QLabel* LabelEmail = nullptr;
    QLineEdit* EditEmail = nullptr;
    QPushButton* ButtonEmail = nullptr;
    QLabel* LabelWebSite = nullptr;
    QLineEdit* EditWebSite = nullptr;
    QPushButton* ButtonSite = nullptr;
    VpsLinksPanel* PanelVPSLinks = nullptr;  // the table's pages known to the table database
    QLabel* LabelShortBlurb = nullptr;
    QTextEdit* RichEditBlurb = nullptr;
    QLabel* LabelDescription = nullptr;
    QTextEdit* RichEditDescription = nullptr;
    QLabel* LabelRules = nullptr;
    QTextEdit* RichEditRules = nullptr;
    QLabel* LabelCustomFields = nullptr;
    QComboBox* ComboBoxCustom = nullptr;
    QTextEdit* RichEditCustom = nullptr;
    QLabel* LabelScreenshot = nullptr;
    QLabel* JPEGImageScreenshot = nullptr;
    QPushButton* ButtonTakeOver = nullptr;
    QPushButton* ButtonClose = nullptr;
};

}  // namespace tc
