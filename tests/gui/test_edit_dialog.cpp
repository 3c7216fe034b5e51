// The edit dialog on its own: filling, "Get information of table ", save and delete, the
// file pickers and the clipboard screenshot (offscreen clipboard, JPEG at quality 90).
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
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
#include "support/scriptedprompts.h"
#include "support/tempdir.h"
#include "tablefiles/gui/imageconvert_qt.h"

using tc::test::child;
using tc::test::whenShown;

using namespace tc;

namespace {

// The quantisation tables of a JPEG file (DQT segments), each in the file's zigzag order.
std::vector<std::vector<int>> quantisationTables(const std::string& jpeg) {
    // Walks the marker segments from the start of the file and collects each table it meets, so
    // tables[0] is the first one stored. The table ids in the file are not kept.
    std::vector<std::vector<int>> tables;
    // Two bytes are skipped for the start marker FF D8, which has no length field.
    std::size_t i = 2;
    // A segment needs four readable bytes here, two of marker and two of length. A byte other than
    // FF where a marker should stand ends the walk.
    while (i + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF) {
        const unsigned marker = static_cast<unsigned char>(jpeg[i + 1]);
        // The length is big-endian and counts its own two bytes but not the marker, hence the
        // steps of 2 + length. A segment with one 8-bit table has length 67, which is 2 + 1 + 64.
        const std::size_t length =
            (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker == 0xDA) break;  // the picture data follows
        if (marker == 0xDB) {
            std::size_t p = i + 4;
            // One segment may hold several tables back to back. With length 132 the loop runs
            // twice, over 65 bytes each time.
            while (p < i + 2 + length) {
                // The high half of this byte is the precision: 0 means one byte per entry,
                // otherwise each entry takes two bytes, high byte first.
                const bool wide = (static_cast<unsigned char>(jpeg[p]) >> 4) != 0;
                ++p;
                std::vector<int> table;
                for (int k = 0; k < 64; ++k) {
                    int value = static_cast<unsigned char>(jpeg[p]);
                    if (wide) value = (value << 8) | static_cast<unsigned char>(jpeg[p + 1]);
                    p += wide ? 2 : 1;
                    table.push_back(value);
                }
                tables.push_back(table);
            }
        }
        i += 2 + length;
    }
    return tables;
}

// The components of the frame (SOF0) of a JPEG file.
int frameComponents(const std::string& jpeg) {
    // Steps through the segments as quantisationTables() does and returns 0 when no frame header
    // is met.
    std::size_t i = 2;
    while (i + 4 <= jpeg.size()) {
        const unsigned marker = static_cast<unsigned char>(jpeg[i + 1]);
        const std::size_t length =
            (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        // Baseline, extended and progressive frames are all accepted, since their headers have the
        // same layout. The count is at offset 9, after marker (2), length (2), precision (1),
        // height (2) and width (2).
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
            return static_cast<unsigned char>(jpeg[i + 9]);
        i += 2 + length;
    }
    return 0;
}

// The luminance table a JPEG encoder of the usual kind uses at a quality, in zigzag order.
std::vector<int> luminanceTable(int quality) {
    // The base values are laid out row by row, while the result has to be in file order to compare
    // with quantisationTables().
    static const int base[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Entry k is the row-by-row index of the k-th value in file order. For k = 2 it is 8, the
    // first value of the second row, so base[8] = 12 is taken.
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // The scale is a percentage of the base table. Quality 90 gives 200 - 180 = 20, quality 75
    // gives 50 and quality 25 gives 200. The quality must be at least 1 because the lower branch
    // divides by it.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::vector<int> table;
    for (int k = 0; k < 64; ++k) {
        // Adding 50 before the integer division rounds to the nearest whole number. The first
        // entry at quality 90 is (16 * 20 + 50) / 100 = 3, and at quality 75 it is (16 * 50 + 50)
        // / 100 = 8.
        int value = (base[zigzag[k]] * scale + 50) / 100;
        // At quality 100 the scale is 0, so without the lower bound each entry would be 0. At low
        // quality large entries pass the 8-bit limit: 121 at quality 10 comes to 605 and is cut to
        // 255.
        table.push_back(std::clamp(value, 1, 255));
    }
    return table;
}

// The size keeps the colours from wrapping: red reaches 63 * 4 = 252 and green 47 * 5 = 235.
// Neighbouring pixels differ little, so the picture comes through JPEG compression with nearly the
// same colours.
QImage gradient() {
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test starts with its own
// directory, state and dialog. With false as second argument openEditDialog() returns after the
// dialog has closed, so the work is done in a whenShown() callback. With true it returns at once
// and the test clicks the buttons directly.
class TestEditDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<TFormEdit> edit_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    // Built on *prompts_, so it has to be released before prompts_.
    std::unique_ptr<PromptsScope> scope_;
    // Points to the node that init() puts into state_->vpTables; no test deletes it. The deletion
    // test looks at vpTables.first() instead, because the collection is loaded again there.
    TableNode* entry_ = nullptr;
    // Checksum text of the table file, which is the third field of the line that a save writes.
    std::string crc_;

private slots:
    // The directories and database files have to exist before loadDatabases() runs, and programDir
    // has to be set before the two TMatches objects are built from it.
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        // "Other" plays the part of a place outside the media and table directories, from which
        // the pickers offer to copy.
        for (const char* sub : {"Screenshots", "FPScreenshots", "Flyers", "Rules", "Tables", "Other"})
            std::filesystem::create_directory(*dir_ / sub);
        // Fields are separated by backslashes: name, version, search name or checksum, authors,
        // year, company, type, pictures joined by "/", rules and a y/n mark. The first and third
        // lines differ in the case of name and type, so they must end up as one choice in the
        // dialog.
        dir_->write(kVpDatabaseFile,
                    "Mars\\1.0\\mars\\Ann\\1981\\-\\Original\\m.jpg/mf.jpg\\MarsRules\\y\r\n"
                    "Venus\\1\\venus\\?\\?\\?\\Historic\\?\\?\\n\r\n"
                    "mars\\2\\$00000009\\B\\1982\\Bally\\original\\?\\?\\n\r\n");
        dir_->write(kFpDatabaseFile, "Pluto\\1\\pluto\\?\\?\\?\\Original\\?\\?\\n\r\n");
        state_ = std::make_unique<AppState>();
        state_->programDir = dir_->path();
        state_->config.tableDirs = {*dir_ / "Tables/"};
        state_->vpMatches = std::make_unique<TMatches>(state_->programDir, Family::VisualPinball);
        state_->fpMatches = std::make_unique<TMatches>(state_->programDir, Family::FuturePinball);
        loadDatabases(state_->collection, state_->collectionSettings());
        prompts_ = std::make_unique<ScriptedPrompts>();
        // From here on questions and file pickers get their answers from prompts_, so no test
        // waits for a user.
        scope_ = std::make_unique<PromptsScope>(*prompts_);
        edit_ = std::make_unique<TFormEdit>(*state_, nullptr);

        const std::string path = dir_->write("Tables/Red Planet.vpt", "table bytes");
        crc_ = fileCrcText(path);
        entry_ = new TableNode;
        // The record differs from the "Mars" database line in version, authors and company, so a
        // test can tell which of the two filled a field. The "?" and "-" values here must show up
        // as empty fields.
        TableRecord& e = entry_->info;
        e.name = "Mars";
        e.version = "1.2";
        e.searchname = "red planet";
        e.authors = "?";
        e.year = "-";
        e.company = "Williams";
        e.tabletype = "?";
        // Slot 0 is the screenshot and slots 1 to 3 are the flyers.
        e.pictures = {"-", "f1.jpg", "", ""};
        e.rulesname = "?";
        e.filepath = path;
        e.latest = 1;
        state_->vpTables.pushBack(entry_);
    }

    // The clipboard belongs to the whole application, so a picture left in it would reach the next
    // test. The objects then go in an order that releases users first: the dialog before the state
    // it refers to, the scope before its prompts, and the directory last.
    void cleanup() {
        QGuiApplication::clipboard()->clear();
        edit_.reset();
        scope_.reset();
        prompts_.reset();
        state_.reset();
        dir_.reset();
    }

    void fillsTheFieldsAndTheTableChoices() {
        // Shows that the callback ran at all, since otherwise its checks would be skipped without
        // a failure. A failing QCOMPARE inside the callback leaves only the callback, not the
        // test.
        bool checked = false;
        whenShown(*edit_, [&] {
            checked = true;
            QCOMPARE(edit_->objectName(), QStringLiteral("FormEdit"));
            QCOMPARE(edit_->windowTitle(), QStringLiteral("Edit Table Information (Red Planet.vpt)"));
            QCOMPARE(child<QLineEdit>(edit_, "EditName")->text(), QStringLiteral("Mars"));
            QCOMPARE(child<QLineEdit>(edit_, "EditVersion")->text(), QStringLiteral("1.2"));
            QCOMPARE(child<QLineEdit>(edit_, "EditAuthors")->text(), QString());
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxYear")->currentText(), QString());
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxCompany")->currentText(), QStringLiteral("Williams"));
            QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QString());
            QCOMPARE(child<QLineEdit>(edit_, "EditFlyer1")->text(), QStringLiteral("f1.jpg"));
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxCompany")->count(), 28);
            // The text contains commas, so this also shows that such a name stays a single item.
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxCompany")->itemText(17),
                     QStringLiteral("Midway Mfg. Co., a subsidiary of WMS Industries, Inc."));
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxType")->count(), 5);
            // The years run downwards from the current one, so the first item is worked out at run
            // time while the last is fixed.
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxYear")->itemText(0),
                     QString::number(QDate::currentDate().year()));
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxYear")
                         ->itemText(child<QComboBox>(edit_, "ComboBoxYear")->count() - 1),
                     QStringLiteral("1920"));
            QStringList choices;
            // "Pluto" comes from the Future Pinball database and must not be offered for this .vpt
            // table.
            for (int i = 0; i < child<QComboBox>(edit_, "ComboBoxTable")->count(); ++i)
                choices << child<QComboBox>(edit_, "ComboBoxTable")->itemText(i);
            // One item per name and type without regard to case, sorted.
            QCOMPARE(choices, (QStringList{"Mars (Original)", "Venus (Historic)"}));
            QCOMPARE(child<QLineEdit>(edit_, "EditName")->toolTip(),
                     QStringLiteral("Complete table name, without version information"));

            // A choice taken with the keyboard fills the fields from the database line.
            QComboBox* tables = child<QComboBox>(edit_, "ComboBoxTable");
            // One press lands on the first item, so no item was chosen before. A real key press
            // also makes the combo box emit its activated signal, which setting the index from
            // code would not do.
            QTest::keyClick(tables, Qt::Key_Down);
            QCOMPARE(tables->currentText(), QStringLiteral("Mars (Original)"));
            QCOMPARE(child<QLineEdit>(edit_, "EditName")->text(), QStringLiteral("Mars"));
            // The version is emptied and not taken over from the line, which has 1.0.
            QCOMPARE(child<QLineEdit>(edit_, "EditVersion")->text(), QString());
            QCOMPARE(child<QLineEdit>(edit_, "EditAuthors")->text(), QStringLiteral("Ann"));
            // Unlike the "-" of the year in init(), the "-" of the company is shown as it stands.
            QCOMPARE(child<QComboBox>(edit_, "ComboBoxCompany")->currentText(), QStringLiteral("-"));
            QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QStringLiteral("m.jpg"));
            QCOMPARE(child<QLineEdit>(edit_, "EditFlyer1")->text(), QStringLiteral("mf.jpg"));
            QCOMPARE(child<QLineEdit>(edit_, "EditRules")->text(), QStringLiteral("MarsRules"));
            QTest::mouseClick(child<QPushButton>(edit_, "ButtonCancel"), Qt::LeftButton);
        });
        QVERIFY(edit_->pickers.firstUse);
        edit_->openEditDialog(entry_, false);
        QVERIFY(checked);
        QVERIFY(!edit_->isVisible());
        QVERIFY(!edit_->pickers.firstUse);  // ends when the dialog was shown and closed
        QVERIFY(!fileExists(*dir_ / kVpUserFile));
        // The choice had changed the company field to "-", yet Cancel leaves the record with its
        // old value.
        QCOMPARE(entry_->info.company, std::string("Williams"));
    }

    void saveWritesTheLineAndClosesTheDialog() {
        // The values are typed and saved inside the callback, because openEditDialog() comes back
        // only once Save has closed the dialog.
        whenShown(*edit_, [&] {
            child<QLineEdit>(edit_, "EditAuthors")->setText(QStringLiteral("Joe"));
            child<QComboBox>(edit_, "ComboBoxYear")->setEditText(QStringLiteral("1980"));
            child<QComboBox>(edit_, "ComboBoxType")->setEditText(QStringLiteral("Historic"));
            child<QLineEdit>(edit_, "EditScreenshot")->setText(QStringLiteral("bg.jpg"));
            child<QLineEdit>(edit_, "EditFlyer1")->clear();
            child<QLineEdit>(edit_, "EditFlyer2")->setText(QStringLiteral("f2.jpg"));
            QTest::mouseClick(child<QPushButton>(edit_, "ButtonSave"), Qt::LeftButton);
        });
        edit_->openEditDialog(entry_, false);
        QVERIFY(!edit_->isVisible());
        // The checksum takes the place of the search name "red planet". The emptied first flyer
        // leaves no gap, so the pictures read "bg.jpg/f2.jpg", and the missing rules are written
        // as "?".
        QCOMPARE(dir_->read(kVpUserFile),
                 "Mars\\1.2\\" + crc_ + "\\Joe\\1980\\Williams\\Historic\\bg.jpg/f2.jpg\\?\\y\r\n");
        QCOMPARE(entry_->info.tabletype, std::string("Historic"));
        // In memory the picture keeps its slot: it was typed into the second flyer field and stays
        // at index 2, although it is second in the written list.
        QCOMPARE(entry_->info.pictures[2], std::string("f2.jpg"));
        QVERIFY(prompts_->shown.empty());
    }

    void aBackslashIsRefusedAndTheDialogStaysOpen() {
        bool open = false;
        whenShown(*edit_, [&] {
            // A backslash separates the fields of a database line, so a name containing one would
            // shift all fields after it.
            child<QLineEdit>(edit_, "EditName")->setText(QStringLiteral("AC\\DC"));
            QTest::mouseClick(child<QPushButton>(edit_, "ButtonSave"), Qt::LeftButton);
            // Read right after the click, because the dialog has closed by the time
            // openEditDialog() returns.
            open = edit_->isVisible();
        });
        edit_->openEditDialog(entry_, false);
        QVERIFY(open);
        QCOMPARE(prompts_->messages().size(), std::size_t(1));
        QVERIFY(prompts_->messages()[0].find("\\") != std::string::npos);
        QVERIFY(!fileExists(*dir_ / kVpUserFile));
    }

    void anEmptyNameOffersToDeleteTheLine() {
        // A first pass saves the record unchanged, so that the user file has a line that can be
        // deleted.
        whenShown(*edit_,
                  [&] { QTest::mouseClick(child<QPushButton>(edit_, "ButtonSave"), Qt::LeftButton); });
        edit_->openEditDialog(entry_, false);
        QVERIFY(dir_->read(kVpUserFile).find(crc_) != std::string::npos);

        // Both flags start with the opposite of the expected value, so a callback that never runs
        // makes the test fail.
        bool openAfterNo = false;
        bool openAfterYes = true;
        whenShown(*edit_, [&] {
            child<QLineEdit>(edit_, "EditName")->clear();
            // No: nothing happens, the dialog stays.
            QTest::mouseClick(child<QPushButton>(edit_, "ButtonSave"), Qt::LeftButton);
            // No answer was queued for this question, and the scripted prompts then act as if No
            // had been pressed.
            openAfterNo = edit_->isVisible();
            QCOMPARE(prompts_->messages(),
                     std::vector<std::string>{
                         "No table name given!\r\nDo you want to delete your table information changes?"});
            QVERIFY(dir_->read(kVpUserFile).find(crc_) != std::string::npos);
            // Yes: the line goes, the dialog closes.
            prompts_->answers.push_back(PromptResult::Yes);
            QTest::mouseClick(child<QPushButton>(edit_, "ButtonSave"), Qt::LeftButton);
            openAfterYes = edit_->isVisible();
        });
        edit_->openEditDialog(entry_, false);
        QVERIFY(openAfterNo);
        QVERIFY(!openAfterYes);
        // The list of messages is not cleared in between: one question for the No and one for the
        // Yes.
        QCOMPARE(prompts_->messages().size(), std::size_t(2));
        QCOMPARE(dir_->read(kVpUserFile), std::string());
        // The collection is loaded and matched again.
        QCOMPARE(state_->vpTables.size(), std::size_t(1));
        QCOMPARE(state_->vpTables.first()->info.filepath, *dir_ / "Tables/Red Planet.vpt");
        // With its line gone nothing names the table any more, so the name is that of the file
        // without its extension.
        QCOMPARE(state_->vpTables.first()->info.name, std::string("Red Planet"));  // a bare entry again
    }

    void pickersCopyFromElsewhereOnRequest() {
        dir_->write("Other/shot.jpg", "picture");
        dir_->write("Tables/beside.jpg", "picture");
        edit_->openEditDialog(entry_, true);
        // Paths for the file pickers are queued in texts and replies to questions in answers, so
        // both must be filled before the click that uses them.
        prompts_->texts.push_back(*dir_ / "Other/shot.jpg");
        prompts_->answers.push_back(PromptResult::Yes);
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonScreenshot"), Qt::LeftButton);
        // The field holds the bare file name, without the directory it was copied from or to.
        QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QStringLiteral("shot.jpg"));
        QCOMPARE(dir_->read("Screenshots/shot.jpg"), std::string("picture"));
        QCOMPARE(prompts_->shown[0].what, std::string("open"));
        QCOMPARE(prompts_->shown[0].title, std::string("Select Screenshot"));

        prompts_->shown.clear();
        // A picture that lies next to the table is taken without a question and without a queued
        // answer.
        prompts_->texts.push_back(*dir_ / "Tables/beside.jpg");
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonFlyer3"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(edit_, "EditFlyer3")->text(), QStringLiteral("beside.jpg"));
        QCOMPARE(prompts_->shown.size(), std::size_t(1));  // the file dialog only
        QCOMPARE(prompts_->shown[0].title, std::string("Select Flyer 3"));

        prompts_->texts.push_back(*dir_ / "Other/shot.jpg");
        prompts_->answers.push_back(PromptResult::No);
        child<QLineEdit>(edit_, "EditRules")->setText(QStringLiteral("old"));
        // Declining the copy empties the field; the earlier "old" is not kept.
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonRules"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(edit_, "EditRules")->text(), QString());

        // An empty optional stands for a cancelled picker. Here, unlike after a declined copy, the
        // field keeps its text.
        prompts_->texts.push_back(std::nullopt);
        child<QLineEdit>(edit_, "EditFlyer1")->setText(QStringLiteral("kept"));
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonFlyer1"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(edit_, "EditFlyer1")->text(), QStringLiteral("kept"));
    }

    void aPictureOfAnotherKindBecomesAJpegInANewMediaDirectory() {
        // A fresh installation has no Flyers directory; a PNG flyer from elsewhere is kept
        // there as a JPEG file, and the field names the file that was written.
        installQtImageConverter();
        // init() created this directory, so it is removed to show that the copy creates it again.
        std::filesystem::remove_all(*dir_ / "Flyers");
        QVERIFY(gradient().save(QString::fromStdString(*dir_ / "Other/flyer.png"), "PNG"));
        edit_->openEditDialog(entry_, true);
        prompts_->texts.push_back(*dir_ / "Other/flyer.png");
        prompts_->answers.push_back(PromptResult::Yes);
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonFlyer1"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(edit_, "EditFlyer1")->text(), QStringLiteral("flyer.jpg"));
        const std::string jpeg = dir_->read("Flyers/flyer.jpg");
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the leading bytes of a JPEG file.
        QVERIFY(jpeg.rfind("\xFF\xD8\xFF", 0) == 0);
        QCOMPARE(imageFromBytes(jpeg).size(), gradient().size());
        QVERIFY(!fileExists(*dir_ / "Flyers/flyer.png"));
        QVERIFY(prompts_->shown[0].text.find("*.png") != std::string::npos);  // offered by the picker
    }

    void pickersShowTheirFilterFirst() {
        // The pictures' picker starts on the JPEG filter, the rules' picker on all files
        // (".txt" and ".rtf" rules must be seen).
        edit_->openEditDialog(entry_, true);
        // Both pickers are cancelled, since only the way they were opened matters here.
        prompts_->texts = {std::nullopt, std::nullopt};
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonScreenshot"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonRules"), Qt::LeftButton);
        QCOMPARE(prompts_->shown.size(), std::size_t(2));
        QCOMPARE(prompts_->shown[0].filterShownFirst, 1);
        QCOMPARE(prompts_->shown[1].title, std::string("Select Rules File"));
        QCOMPARE(prompts_->shown[1].filterShownFirst, 4);
        // The filter text is a list in which descriptions and patterns alternate, separated by
        // "|".
        QVERIFY(prompts_->shown[1].text.find("|All files (*)|*") != std::string::npos);
    }

    void aPictureFromADirectoryOfAnotherCaseIsCopied() {
        // "screenshots/" is not "Screenshots/" on Linux: the file is copied where the
        // preview looks for it.
        dir_->write("screenshots/lower.jpg", "picture");
        edit_->openEditDialog(entry_, true);
        prompts_->texts.push_back(*dir_ / "screenshots/lower.jpg");
        prompts_->answers.push_back(PromptResult::Yes);
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonScreenshot"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QStringLiteral("lower.jpg"));
        QCOMPARE(dir_->read("Screenshots/lower.jpg"), std::string("picture"));
    }

    void clipboardPictureIsSavedAsJpegAtQuality90() {
        const QImage picture = gradient();
        QGuiApplication::clipboard()->setImage(picture);
        // Makes sure the platform's clipboard really holds the picture, so that a later failure
        // points to the dialog.
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        edit_->openEditDialog(entry_, true);
        QTest::mouseClick(child<QPushButton>(edit_, "ButtonScreenshotFromClipboard"), Qt::LeftButton);
        // The screenshot field was empty because the record has "-" there, so the file name is
        // built from the name "Mars" and the version "1.2".
        QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QStringLiteral("Mars1.2.jpg"));
        const std::string target = *dir_ / "Screenshots/Mars1.2.jpg";
        QCOMPARE(prompts_->messages(),
                 std::vector<std::string>{"Screenshot \"" + target + "\" successfully saved."});

        const std::string jpeg = dir_->read("Screenshots/Mars1.2.jpg");
        QVERIFY(jpeg.rfind("\xFF\xD8\xFF", 0) == 0);
        const auto tables = quantisationTables(jpeg);
        QVERIFY(!tables.empty());
        // All 64 entries must be equal, which pins the quality exactly. The next check shows that
        // the comparison can tell qualities apart: the first entry is 3 at quality 90 and 8 at 75.
        QCOMPARE(tables[0], luminanceTable(90));
        QVERIFY(tables[0] != luminanceTable(75));
        // A greyscale file would have a single component.
        QCOMPARE(frameComponents(jpeg), 3);  // full colour
        const QImage back = imageFromBytes(jpeg);
        QCOMPARE(back.size(), picture.size());
        // gradient() puts red 60 * 4 = 240 and green 40 * 5 = 200 at this point. The tolerance of
        // 12 allows for the loss in JPEG compression.
        const QColor corner = back.pixelColor(60, 40);
        QVERIFY(std::abs(corner.red() - 240) < 12 && std::abs(corner.green() - 200) < 12);
    }

    void clipboardNamesAndQuestions() {
        const std::string screenshots = *dir_ / "Screenshots";
        bool stillOpen = false;
        // All the cases run in one showing of the dialog, so shown is cleared between them to keep
        // each count to its own step.
        whenShown(*edit_, [&] {
            QPushButton* fromClipboard = child<QPushButton>(edit_, "ButtonScreenshotFromClipboard");
            // No picture.
            QGuiApplication::clipboard()->clear();
            QTest::mouseClick(fromClipboard, Qt::LeftButton);
            QCOMPARE(prompts_->messages(), std::vector<std::string>{"No picture in clipboard!"});
            QVERIFY(std::filesystem::is_empty(screenshots));

            QGuiApplication::clipboard()->setImage(gradient());
            // A name with a directory in it is refused.
            prompts_->shown.clear();
            child<QLineEdit>(edit_, "EditScreenshot")->setText(QStringLiteral("../../outside"));
            QTest::mouseClick(fromClipboard, Qt::LeftButton);
            QCOMPARE(prompts_->messages().size(), std::size_t(1));
            QVERIFY(prompts_->messages()[0].find("is not a plain file name") != std::string::npos);
            QVERIFY(!fileExists(*dir_ / "outside.jpg"));
            QVERIFY(std::filesystem::is_empty(screenshots));

            // An existing file is overwritten on Yes only.
            dir_->write("Screenshots/shot.png.jpg", "old");
            // The extension is added and not exchanged: "shot.png" becomes "shot.png.jpg". This
            // differs from the flyer picker, which turns "flyer.png" into "flyer.jpg".
            child<QLineEdit>(edit_, "EditScreenshot")->setText(QStringLiteral("shot.png"));
            prompts_->shown.clear();
            QTest::mouseClick(fromClipboard, Qt::LeftButton);
            QCOMPARE(prompts_->shown.size(), std::size_t(1));  // the question, answered No
            // The field takes the completed name even though overwriting was declined.
            QCOMPARE(child<QLineEdit>(edit_, "EditScreenshot")->text(), QStringLiteral("shot.png.jpg"));
            QCOMPARE(dir_->read("Screenshots/shot.png.jpg"), std::string("old"));
            prompts_->answers.push_back(PromptResult::Yes);
            // The field now ends in ".jpg" already, and no second extension is added: the same
            // file is overwritten.
            QTest::mouseClick(fromClipboard, Qt::LeftButton);
            QVERIFY(dir_->read("Screenshots/shot.png.jpg").rfind("\xFF\xD8\xFF", 0) == 0);
            stillOpen = edit_->isVisible();
        });
        edit_->openEditDialog(entry_, false);
        QVERIFY(stillOpen);  // the picture is taken, the edit goes on
        // Taking the picture writes only the image file; the database line would need a Save.
        QVERIFY(!fileExists(*dir_ / kVpUserFile));
    }
};

TABLECRATE_GUI_TEST(TestEditDialog)
#include "test_edit_dialog.moc"
