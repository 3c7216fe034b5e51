// The table information dialog on compound files written with libgsf: what it shows, the
// take-over in both modes (a PNG screenshot written as JPEG), the messages of files without
// information, "Go To Site" and "Send Email".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "application/appstate.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/children.h"
#include "gui/helpers/events.h"
#include "gui/helpers/guitest.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "model/compound_writer.h"  // the libgsf writer of the model tests
#include "support/scriptedprompts.h"
#include "support/tempdir.h"
#include "tablefiles/gui/formtableinfo.h"
#include "tablefiles/gui/imageconvert_qt.h"

using tc::test::child;
using tc::test::whenShown;

using namespace tc;

namespace {

// Turns written bytes back into an image, so a test can check the picture's size instead of JPEG
// bytes, which depend on the encoder.
QImage decoded(const std::string& bytes) { return imageFromBytes(bytes); }

}  // namespace

// A test typically writes a table file to entry_'s path, registers a callback with whenShown() and
// calls readTableInformation(), which must run that callback before it returns, because the
// results are checked right afterwards. A QVERIFY or QCOMPARE inside a callback leaves the
// callback alone, not the test, so flags such as checked prove that it ran. Entries the dialog
// stores go through edit_, and messages are collected in prompts_.
class TestTableInfoDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    // Handed to edit_ and info_, so it is created before both and destroyed after them.
    std::unique_ptr<AppState> state_;
    // Does the saving for info_: the callback given to the dialog calls saveEntryQuietly() on this
    // form, so it has to exist while the dialog can store.
    std::unique_ptr<TFormEdit> edit_;
    std::unique_ptr<TFormTableInfo> info_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    // Built on *prompts_, so cleanup() releases it first.
    std::unique_ptr<PromptsScope> scope_;
    // A plain pointer to the mars.vpt node in state_->vpTables. init() sets it anew for each test.
    TableNode* entry_ = nullptr;

    // Makes an entry with recognisable old values, so a test can tell a kept field ("old name",
    // "0") from one the take-over replaced ("Mars", "1.2"). Just the path is set here; the test
    // has to write the file itself before it reads the entry.
    TableNode* addTable(const std::string& fileName, Family family) {
        auto* node = new TableNode;
        node->info.name = "old name";
        node->info.version = "0";
        node->info.searchname = "old";
        node->info.authors = node->info.year = node->info.company = node->info.tabletype = "?";
        node->info.filepath = *dir_ / ("Tables/" + fileName);
        // Whatever is not Future Pinball counts as Visual Pinball, the same split that picks the
        // list on the next line.
        node->info.family = family == Family::FuturePinball ? Family::FuturePinball : Family::VisualPinball;
        (family == Family::FuturePinball ? state_->fpTables : state_->vpTables).pushBack(node);
        return node;
    }

    // The common Visual Pinball sample. zeta, CompanyName and Alpha are the fields the dialog
    // lists as custom, and they are given out of order so that a list in file order fails the
    // sorting test. The release date 12.03.2005 has to come out as the year 2005.
    tctest::CompoundFile marsTable(const std::string& screenshot) {
        tctest::CompoundFile file = tctest::vpTable({{"TableName", "Mars"},
                                                     {"TableVersion", "1.2"},
                                                     {"AuthorName", "Jo"},
                                                     {"ReleaseDate", "12.03.2005"},
                                                     {"AuthorEmail", "jo@example.org"},
                                                     {"AuthorWebSite", "www.example.org/mars"},
                                                     {"TableBlurb", "Red planet"},
                                                     {"TableRules", "Shoot the ramps."},
                                                     {"zeta", "last"},
                                                     {"CompanyName", "Williams"},
                                                     {"Alpha", "first"}});
        // The bytes go in as given, so a caller can pass a JPEG, a PNG or text that is no picture.
        file.stream("TableInfo/Screenshot", screenshot);
        return file;
    }

    // "Take Information Over" in the shown dialog; a take-over that stores the entry closes it.
    void clickTakeOver() {
        QTest::mouseClick(child<QPushButton>(info_, "ButtonTakeOver"), Qt::LeftButton);
        // On failure this returns from the helper alone; the rest of the calling callback still
        // runs, and QTest records the failure.
        QVERIFY2(!info_->isVisible(), "the dialog stays open after the take-over");
    }

private slots:
    // QTest runs this before each test function, so no test sees files, entries or messages of
    // another. The steps build on each other: the directory, the state that points to it, the
    // prompts, then the two forms that use the state.
    void init() {
        installQtImageConverter();
        dir_ = std::make_unique<test::TempDir>();
        // Visual Pinball output is expected in Rules and Screenshots, Future Pinball rules in
        // FPRules. Tables holds the table files that addTable() names.
        for (const char* sub : {"Rules", "FPRules", "Screenshots", "FPScreenshots", "Tables"})
            std::filesystem::create_directory(*dir_ / sub);
        state_ = std::make_unique<AppState>();
        // Has to be set before the two TMatches objects, which are built from it.
        state_->programDir = dir_->path();
        state_->vpMatches = std::make_unique<TMatches>(state_->programDir, Family::VisualPinball);
        state_->fpMatches = std::make_unique<TMatches>(state_->programDir, Family::FuturePinball);
        prompts_ = std::make_unique<ScriptedPrompts>();
        scope_ = std::make_unique<PromptsScope>(*prompts_);
        edit_ = std::make_unique<TFormEdit>(*state_, nullptr);
        // The lambda captures this and looks edit_ up when the dialog stores, so it uses whichever
        // form edit_ holds at that moment.
        info_ = std::make_unique<TFormTableInfo>(
            *state_, [this](TableNode* entry) { return edit_->saveEntryQuietly(entry); });
        entry_ = addTable("mars.vpt", Family::VisualPinball);
    }

    // The order follows the dependencies: info_ calls into edit_, both were given *state_, and
    // scope_ was built on *prompts_. The directory goes last, when nothing that works with its
    // files is left.
    void cleanup() {
        info_.reset();
        edit_.reset();
        scope_.reset();
        prompts_.reset();
        state_.reset();
        dir_.reset();
    }

    // Reads and shows without taking anything over, so the entry itself must come out unchanged.
    void showsTheInformationAndCustomFieldsSorted() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        bool checked = false;
        whenShown(*info_, [&] {
            checked = true;
            QCOMPARE(info_->windowTitle(), QStringLiteral("Table Information"));
            QCOMPARE(child<QLineEdit>(info_, "EditName")->text(), QStringLiteral("Mars"));
            QCOMPARE(child<QLineEdit>(info_, "EditVersion")->text(), QStringLiteral("1.2"));
            QCOMPARE(child<QLineEdit>(info_, "EditWebSite")->text(), QStringLiteral("www.example.org/mars"));
            QCOMPARE(child<QTextEdit>(info_, "RichEditBlurb")->toPlainText(), QStringLiteral("Red planet"));
            QCOMPARE(child<QTextEdit>(info_, "RichEditRules")->toPlainText(),
                     QStringLiteral("Shoot the ramps."));
            QCOMPARE(child<QComboBox>(info_, "ComboBoxCustom")->count(), 3);
            // The file has zeta, CompanyName, Alpha. The expected order is the same whether or not
            // sorting regards case, so this does not settle that question.
            QCOMPARE(child<QComboBox>(info_, "ComboBoxCustom")->itemText(0), QStringLiteral("Alpha"));
            QCOMPARE(child<QComboBox>(info_, "ComboBoxCustom")->itemText(1), QStringLiteral("CompanyName"));
            QCOMPARE(child<QComboBox>(info_, "ComboBoxCustom")->itemText(2), QStringLiteral("zeta"));
            // The first field is already chosen on opening, so its text shows without any action
            // by the user.
            QCOMPARE(child<QTextEdit>(info_, "RichEditCustom")->toPlainText(), QStringLiteral("first"));
            // The next field, chosen with the keyboard, shows its text.
            QTest::keyClick(child<QComboBox>(info_, "ComboBoxCustom"), Qt::Key_Down);
            QCOMPARE(child<QComboBox>(info_, "ComboBoxCustom")->currentText(), QStringLiteral("CompanyName"));
            QCOMPARE(child<QTextEdit>(info_, "RichEditCustom")->toPlainText(), QStringLiteral("Williams"));
            // The enabled label stands for a screenshot in the file, the pixmap below for one that
            // could be decoded. aScreenshotThatIsNoPictureIsNamedButNotWritten has the first
            // without the second.
            QVERIFY(child<QLabel>(info_, "LabelScreenshot")->isEnabled());
            QVERIFY(child<QLabel>(info_, "LabelScreenshot")->isVisible());
            QVERIFY(!child<QLabel>(info_, "JPEGImageScreenshot")->pixmap().isNull());
            QVERIFY(child<QTextEdit>(info_, "RichEditBlurb")->isVisible());
            QVERIFY(child<QComboBox>(info_, "ComboBoxCustom")->isVisible());
        });
        // With false the dialog is shown and the callback above runs inside this call. With true
        // the read is quiet.
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(checked);
        QVERIFY(prompts_->shown.empty());
        // Closing frees the custom fields.
        QVERIFY(info_->information().customFields.empty());
        QCOMPARE(entry_->info.name, std::string("old name"));
    }

    // Builds its own dialog after the font is changed, because init() already made info_ under the
    // previous font.
    void nothingOverlapsAtALargeFontAndGrowingGivesTheTextsRoom() {
        // The application font is shared by the whole process, so the old one is kept here and set
        // back after the dialog has been read.
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSize(16);
        QApplication::setFont(large);
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        TFormTableInfo dialog(*state_, [this](TableNode* entry) { return edit_->saveEntryQuietly(entry); });
        // Returns an empty string for a sound layout, otherwise a sentence about the first
        // conflict, so a failed QCOMPARE prints the names of the controls. It looks at visible
        // direct children with an object name. Their geometry is in the dialog's coordinates, like
        // dialog.rect(), so the rectangles can be compared directly.
        auto controlsApart = [&dialog] {
            std::vector<QWidget*> controls;
            for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisible() && !child->objectName().isEmpty()) controls.push_back(child);
            for (QWidget* control : controls) {
                if (!dialog.rect().contains(control->geometry()))
                    return control->objectName() + QStringLiteral(" runs outside the window");
                // A pair comes up once from either side, and the first hit ends the search.
                // Neighbours that merely touch are no conflict, since QRect::intersects() needs a
                // common pixel.
                for (QWidget* other : controls)
                    if (other != control && control->geometry().intersects(other->geometry()))
                        return control->objectName() + QStringLiteral(" lies over ") + other->objectName();
            }
            return QString();
        };
        bool checked = false;
        whenShown(dialog, [&] {
            checked = true;
            QCOMPARE(controlsApart(), QString());
            // Sizes before the window grows. The checks below ask for strictly larger values, so a
            // control of fixed size fails.
            const int rules = child<QTextEdit>(dialog, "RichEditRules")->height();
            const int description = child<QTextEdit>(dialog, "RichEditDescription")->height();
            const int preview = child<QLabel>(dialog, "JPEGImageScreenshot")->height();
            const int nameWidth = child<QLineEdit>(dialog, "EditName")->width();
            dialog.resize(dialog.width() + 300, dialog.height() + 300);
            // The layout may follow the resize later, through events. QTRY_VERIFY keeps processing
            // them until the height has grown or its time runs out, and the plain checks after it
            // rely on that wait.
            QTRY_VERIFY(child<QTextEdit>(dialog, "RichEditRules")->height() > rules);
            QVERIFY(child<QTextEdit>(dialog, "RichEditDescription")->height() > description);
            QVERIFY(child<QLabel>(dialog, "JPEGImageScreenshot")->height() > preview);
            QVERIFY(child<QLineEdit>(dialog, "EditName")->width() > nameWidth);
            // Checked again, because the added room must not push one control over another either.
            QCOMPARE(controlsApart(), QString());
        });
        QVERIFY(dialog.readTableInformation(entry_, false));
        QApplication::setFont(before);
        QVERIFY(checked);
    }

    // Follows one take-over to all its results: the entry's fields, the rules file, the converted
    // picture and the line in the user file.
    void takeOverButtonStoresTheEntryAndWritesAPngScreenshotAsJpeg() {
        marsTable(tctest::tinyPng()).write(entry_->info.filepath);
        // The stored line below has to contain this checksum of the table file.
        const std::string crc = fileCrcText(entry_->info.filepath);
        whenShown(*info_, [&] {
            // The file says "Jo". Storing "Jo and Al" proves that the take-over uses what stands
            // in the edit field, not what was read.
            child<QLineEdit>(info_, "EditAuthor")
                ->setText(QStringLiteral("Jo and Al"));  // typed in the dialog
            QTest::mouseClick(child<QPushButton>(info_, "ButtonTakeOver"), Qt::LeftButton);
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(!info_->isVisible());
        QVERIFY(prompts_->shown.empty());

        const TableRecord& e = entry_->info;
        QCOMPARE(e.name, std::string("Mars"));
        QCOMPARE(e.version, std::string("1.2"));
        QCOMPARE(e.authors, std::string("Jo and Al"));
        // Cut from the release date 12.03.2005.
        QCOMPARE(e.year, std::string("2005"));
        QCOMPARE(e.company, std::string("Williams"));
        // File names join name and version: "Mars" and "1.2" give Mars1.2, with .jpg for the
        // picture and .txt for the rules.
        QCOMPARE(e.pictures[0], std::string("Mars1.2.jpg"));
        QCOMPARE(e.rulesfile, *dir_ / "Rules/Mars1.2.txt");
        // The rules in the table have no line end; the written file ends with CR LF.
        QCOMPARE(dir_->read("Rules/Mars1.2.txt"), std::string("Shoot the ramps.\r\n"));

        const std::string shot = dir_->read("Screenshots/Mars1.2.jpg");
        // JPEG data starts with the bytes FF D8 FF. rfind() with position 0 tests the beginning
        // alone and does not search the rest.
        QVERIFY(shot.rfind("\xFF\xD8\xFF", 0) == 0);  // JPEG data, not the PNG
        QCOMPARE(decoded(shot).size(), QSize(1, 1));
        // One record with backslashes between the fields and CR LF at the end. The "?" is the
        // table type that addTable() set and for which the sample has no value.
        QCOMPARE(dir_->read(kVpUserFile),
                 "Mars\\1.2\\" + crc + "\\Jo and Al\\2005\\Williams\\?\\Mars1.2.jpg\\Mars1.2\\n\r\n");
    }

    // Compares the whole file, because encoding a JPEG again would normally change its bytes even
    // if the picture looked the same.
    void aJpegScreenshotIsWrittenAsItWasRead() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        whenShown(*info_, [&] { clickTakeOver(); });
        QVERIFY(info_->readTableInformation(entry_, false));
        QCOMPARE(dir_->read("Screenshots/Mars1.2.jpg"), tctest::tinyJpeg());
    }

    // Bytes that do not decode must not stop the take-over: the entry is stored with the picture
    // name it would have had, no message appears, and no picture file is made.
    void aScreenshotThatIsNoPictureIsNamedButNotWritten() {
        marsTable("no picture at all").write(entry_->info.filepath);
        bool checked = false;
        whenShown(*info_, [&] {
            checked = true;
            QVERIFY(child<QLabel>(info_, "LabelScreenshot")->isEnabled());
            QVERIFY(child<QLabel>(info_, "JPEGImageScreenshot")->pixmap().isNull());
            clickTakeOver();
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(checked);
        QCOMPARE(entry_->info.pictures[0], std::string("Mars1.2.jpg"));
        QVERIFY(!fileExists(*dir_ / "Screenshots/Mars1.2.jpg"));
        QVERIFY(prompts_->shown.empty());
    }

    // In this mode name, version and company stay as they are, yet the file names still come from
    // the table's own information: Mars1.2, not a name made from "old name" and "0".
    void rulesAndScreenshotOnlyKeepTheEntrysTexts() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        entry_->info.company = "Gottlieb";
        whenShown(*info_, [&] {
            // Chosen while the dialog is open. The mode does not carry over to the next read,
            // which the end of this test checks.
            info_->SetSpecial(takeOverRulesAndScreenshot);
            clickTakeOver();
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QCOMPARE(entry_->info.name, std::string("old name"));
        QCOMPARE(entry_->info.version, std::string("0"));
        QCOMPARE(entry_->info.company, std::string("Gottlieb"));
        QCOMPARE(entry_->info.pictures[0], std::string("Mars1.2.jpg"));
        QCOMPARE(entry_->info.rulesname, std::string("Mars1.2"));
        QVERIFY(fileExists(*dir_ / kVpUserFile));
        // The next read takes everything again.
        QVERIFY(info_->readTableInformation(entry_, true));
        QCOMPARE(info_->takeOverMode(), int(takeOverEverything));
    }

    // The table has an author but no TableName. The dialog still opens, and the refusal comes when
    // the button is pressed.
    void noNameFromTheButtonSaysSoAndChangesNothing() {
        tctest::vpTable({{"AuthorName", "Jo"}}).write(entry_->info.filepath);
        whenShown(*info_,
                  [&] { QTest::mouseClick(child<QPushButton>(info_, "ButtonTakeOver"), Qt::LeftButton); });
        // True says that the information could be read, not that anything was taken over.
        QVERIFY(info_->readTableInformation(entry_, false));
        QCOMPARE(prompts_->messages(),
                 std::vector<std::string>{"No table name information, can not use this information."});
        QCOMPARE(prompts_->shown[0].kind, PromptKind::Error);
        QCOMPARE(entry_->info.name, std::string("old name"));
        // The user file is created by storing an entry, so its absence shows that nothing was
        // stored.
        QVERIFY(!fileExists(*dir_ / kVpUserFile));
    }

    void filesWithoutInformationShowNoDialog() {
        // The cases share one test function, so what is printed with a failure to tell them apart.
        // make brings the file at the given path into the state to be tested.
        struct Case {
            const char* what;
            std::function<void(const std::string&)> make;
        };
        // The cases run in this order on the same path: a text file is written, then removed, then
        // replaced by a compound file.
        const std::vector<Case> cases = {
            {"no compound file",
             [&](const std::string& path) {
                 dir_->write("Tables/mars.vpt", "plain text");
                 (void)path;
             }},
            {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
            {"no TableInfo storage",
             [](const std::string& path) {
                 // A valid compound file with a stream outside TableInfo, so the missing storage
                 // is the reason for the refusal and not a damaged file.
                 tctest::CompoundFile file;
                 file.stream("GameStg/Version", tctest::le32(1));
                 file.write(path);
             }},
        };
        for (const Case& c : cases) {
            c.make(entry_->info.filepath);
            prompts_->shown.clear();
            bool shown = false;
            whenShown(*info_, [&] { shown = true; });
            QVERIFY2(!info_->readTableInformation(entry_, false), c.what);
            // Gives a dialog that would open late the chance to do so before shown is checked.
            QCoreApplication::processEvents();
            QVERIFY2(!shown, c.what);
            QCOMPARE(prompts_->messages(), std::vector<std::string>{"No table information available."});
            // The comparison above has already established that there is exactly one message, so
            // index 0 exists.
            QCOMPARE(prompts_->shown[0].kind, PromptKind::Information);
            // Quiet: nothing shown at all.
            prompts_->shown.clear();
            QVERIFY(!info_->readTableInformation(entry_, true));
            QVERIFY(prompts_->shown.empty());
        }
    }

    void aReadOnlyTableFileIsRead() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        // Replaces all permissions by reading for the owner, so the read must manage without write
        // access.
        std::filesystem::permissions(entry_->info.filepath, std::filesystem::perms::owner_read);
        QString name;
        // The text is copied out while the dialog is open and compared after the read has
        // returned.
        whenShown(*info_, [&] { name = child<QLineEdit>(info_, "EditName")->text(); });
        QVERIFY(info_->readTableInformation(entry_, false));
        QCOMPARE(name, QStringLiteral("Mars"));
        QVERIFY(prompts_->shown.empty());
    }

    void futurePinballHidesBlurbCustomFieldsAndScreenshotLabel() {
        TableNode* fp = addTable("space.fpt", Family::FuturePinball);
        // A name chunk, a rules chunk and a closing 32-bit zero. The rules chunk has a 32-bit
        // number before its string, which the name chunk lacks.
        std::string data = tctest::fpChunk(kFpTagName, tctest::fpString("Space")) +
                           tctest::fpChunk(kFpTagRules, tctest::le32(0) + tctest::fpString("Hit it.")) +
                           tctest::le32(0);
        tctest::fpTable(data).write(fp->info.filepath);
        bool checked = false;
        whenShown(*info_, [&] {
            checked = true;
            // isVisible() is false for the children of a hidden window as well, so these checks
            // mean something only inside the callback, while the dialog is open.
            QVERIFY(!child<QComboBox>(info_, "ComboBoxCustom")->isVisible());
            QVERIFY(!child<QTextEdit>(info_, "RichEditCustom")->isVisible());
            QVERIFY(!child<QLabel>(info_, "Label10")->isVisible());
            QVERIFY(!child<QTextEdit>(info_, "RichEditBlurb")->isVisible());
            QVERIFY(!child<QLabel>(info_, "Label7")->isVisible());
            QVERIFY(!child<QLabel>(info_, "LabelScreenshot")->isVisible());
            QVERIFY(child<QTextEdit>(info_, "RichEditRules")
                        ->toPlainText()
                        .startsWith(QStringLiteral("Note: Future Pinball table rules are compressed")));
            QTest::mouseClick(child<QPushButton>(info_, "ButtonTakeOver"), Qt::LeftButton);
        });
        QVERIFY(info_->readTableInformation(fp, false));
        QVERIFY(checked);
        // The data has no version chunk, so the file name is the bare table name.
        QVERIFY(fileExists(*dir_ / "FPRules/Space.txt"));
        QVERIFY(fileExists(*dir_ / kFpUserFile));
        // The record belongs in the Future Pinball user file alone.
        QVERIFY(!fileExists(*dir_ / kVpUserFile));

        // And a Visual Pinball file afterwards shows them again.
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        // The same dialog object is used again on purpose: controls hidden for the Future Pinball
        // table have to come back, which a new dialog would not show.
        bool visible = false;
        whenShown(*info_, [&] {
            visible = child<QTextEdit>(info_, "RichEditBlurb")->isVisible() &&
                      child<QLabel>(info_, "LabelScreenshot")->isVisible();
        });
        info_->readTableInformation(entry_, false);
        QVERIFY(visible);
    }

    void goToSiteOpensOnlyWebAddresses() {
        std::vector<std::string> opened;
        // Stands in for the real opener, so no browser starts and each address that passes the
        // check is recorded.
        info_->urlOpener = [&](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        const std::vector<std::pair<QString, std::string>> accepted = {
            {"www.example.org/mars", "http://www.example.org/mars"},
            {"https://example.org/a?b=1", "https://example.org/a?b=1"},
            {"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
            {"example.org:8080/x", "http://example.org:8080/x"},
        };
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        bool checked = false;
        whenShown(*info_, [&] {
            checked = true;
            QLineEdit* site = child<QLineEdit>(info_, "EditWebSite");
            QPushButton* goToSite = child<QPushButton>(info_, "ButtonSite");
            site->clear();
            QTest::mouseClick(goToSite, Qt::LeftButton);
            QCOMPARE(prompts_->messages(), std::vector<std::string>{"No web site given!"});
            QCOMPARE(prompts_->shown[0].kind, PromptKind::Error);

            for (std::size_t i = 0; i < accepted.size(); ++i) {
                site->setText(accepted[i].first);
                QTest::mouseClick(goToSite, Qt::LeftButton);
                // Each click must add exactly one address: after the first, with i = 0, the size
                // is 1.
                QCOMPARE(opened.size(), i + 1);
                QCOMPARE(opened.back(), accepted[i].second);
            }
            prompts_->shown.clear();
            // Local files, a script, a network share and a home path must each bring a message and
            // not reach the opener.
            for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                                        "smb://host/share", "~/run.sh"}) {
                site->setText(QString::fromUtf8(refused));
                QTest::mouseClick(goToSite, Qt::LeftButton);
            }
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(checked);
        QCOMPARE(opened.size(), accepted.size());
        // The list was cleared after the accepted addresses, so the five refused ones give five
        // messages.
        QCOMPARE(prompts_->shown.size(), std::size_t(5));
        QVERIFY(prompts_->messages()[0].find("is not a web address") != std::string::npos);
    }

    // Three clicks cover three states: no address, an address without a mail handler, and an
    // address with one.
    void sendEmailNeedsAnAddressAndSaysEmailIsOff() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        std::string recipient, subject;
        bool checked = false;
        whenShown(*info_, [&] {
            checked = true;
            QPushButton* sendEmail = child<QPushButton>(info_, "ButtonEmail");
            child<QLineEdit>(info_, "EditEmail")->clear();
            QTest::mouseClick(sendEmail, Qt::LeftButton);
            child<QLineEdit>(info_, "EditEmail")->setText(QStringLiteral("jo@example.org"));
            QTest::mouseClick(sendEmail, Qt::LeftButton);
            QCOMPARE(prompts_->messages().size(), std::size_t(2));
            QCOMPARE(prompts_->messages()[0], std::string("No email address given!"));
            QVERIFY(prompts_->messages()[1].find("Email support not enabled") != std::string::npos);

            // From here on a click calls this handler instead of reporting that email is off.
            info_->sendEmail = [&](const std::string& to, const std::string& about) {
                recipient = to;
                subject = about;
            };
            child<QLineEdit>(info_, "EditName")
                ->setText(QStringLiteral("Space"));  // a Future Pinball table too
            QTest::mouseClick(sendEmail, Qt::LeftButton);
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(checked);
        QCOMPARE(recipient, std::string("jo@example.org"));
        // The name comes from the edit field at the time of the click, so it is Space although the
        // file says Mars.
        QCOMPARE(subject, std::string("Visual Pinball table Space"));
        // Still the two messages from before; the third click added none.
        QCOMPARE(prompts_->messages().size(), std::size_t(2));
    }

    void aFailedTakeOverReportsAndDoesNotStore() {
        marsTable(tctest::tinyJpeg()).write(entry_->info.filepath);
        // A missing directory is made; one that cannot be made fails the write.
        std::filesystem::remove(*dir_ / "Rules");
        // Rules was still empty, so remove() could delete it. A plain file of that name now
        // prevents both the directory and Rules/Mars1.2.txt from being made.
        dir_->write("Rules", "a file where the directory belongs");
        bool stillOpen = false;
        whenShown(*info_, [&] {
            QTest::mouseClick(child<QPushButton>(info_, "ButtonTakeOver"), Qt::LeftButton);
            // Noted inside the callback, because the dialog's state after the read no longer tells
            // whether the failed take-over left it open.
            stillOpen = info_->isVisible();
        });
        QVERIFY(info_->readTableInformation(entry_, false));
        QVERIFY(stillOpen);
        QCOMPARE(prompts_->messages().size(), std::size_t(1));
        QVERIFY(prompts_->messages()[0].find("Mars1.2.txt") != std::string::npos);
        // A rules file that cannot be written must stop the take-over before the entry reaches the
        // user file.
        QVERIFY(!fileExists(*dir_ / kVpUserFile));
    }
};

TABLECRATE_GUI_TEST(TestTableInfoDialog)
#include "test_tableinfo_dialog.moc"
