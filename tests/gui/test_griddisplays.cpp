// The grid displays on the real main window: column texts, fill and re-selection, the
// favourites mark, ratings, heading sort and letter jump, the compact preview cycle, the
// multi-window captions, the settings files of types 1 to 3 and the edit-mode rows.
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "core/favourites.h"
#include "display/gui/griddisplays.h"
#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "display/settings.h"
#include "gui/helpers/children.h"
#include "gui/helpers/events.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "test_griddisplays_fixture.h"

using tc::test::child;
using tc::test::clickCell;
using tc::test::clickHeading;
using tc::test::previewControl;

using namespace tc;
using tc::test::DisplayFixture;
using tc::test::TableSpec;

namespace {

// Builds small sets of tables, shows them in a grid display and checks what the user would see:
// cell texts, titles, previews and the files written. Tables, pictures and options are set up
// first, because show() creates the display and, unless passed false, fills it at once. Tests that
// pass false load settings or change the filter lists before calling fillDisplay() themselves. The
// grid counts its heading as row 0, so data begins at row 1, while the model behind it and
// entryAt() count from 0.
QStringList rowCells(TStringGridGV* grid, int row) {
    QStringList out;
    for (int c = 0; c < grid->colCount(); ++c) out << QString::fromStdString(grid->cell(c, row));
    return out;
}

// Starts at row 1 to leave out the heading, so the first string in the result belongs to the first
// table. A blank row, as shown when the filters hide everything, would come back as an empty
// string.
QStringList column(TStringGridGV* grid, int col) {
    QStringList out;
    for (int r = 1; r < grid->rowCount(); ++r) out << QString::fromStdString(grid->cell(col, r));
    return out;
}

// The model has no heading row, so grid row 1 is model row 0. The font comes from the model's font
// role, which lets the mark be checked without painting anything.
bool cellBold(TStringGridGV* grid, int col, int row) {
    return grid->model()->data(grid->model()->index(row - 1, col), Qt::FontRole).value<QFont>().bold();
}

}  // namespace

class TestGridDisplays : public QObject {
    Q_OBJECT

private slots:
    // The expected rows hold the marker PATH because the file's path lies in a temporary directory
    // that is known only once the test runs. The administrator row ends in the search name the
    // fixture gives a first table: "$0000000" followed by the count 0.
    void columnTextRules_data() {
        QTest::addColumn<int>("mode");  // 0 normal, 1 file path option, 2 administrator
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("normal") << 0 << QStringList{"Attack 1.2", "", "", "", "-", "", "2021-05-06"};
        QTest::newRow("file path") << 1
                                   << QStringList{"Attack 1.2", "", "", "", "-", "", "2021-05-06", "PATH"};
        QTest::newRow("administrator")
            << 2 << QStringList{"Attack 1.2", "", "", "", "-", "", "2021-05-06", "PATH", "$00000000"};
    }
    void columnTextRules() {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        DisplayFixture f;
        // Just one of the two switches is on at a time. Mode 2 leaves showFilePath off and still
        // expects the path column, so administrator mode has to bring in that column by itself.
        f.state().config.showFilePath = mode == 1;
        f.state().adminMode = mode == 2;
        // company "-" is shown; year, type and authors "-" or "?" are empty; 255 is no rating
        TableNode* e = f.add({.name = "Attack",
                              .version = "1.2",
                              .authors = "-",
                              .year = "-",
                              .company = "-",
                              .tabletype = "?",
                              .filedate = "2021-05-06"});
        f.show(kSimpleGrid);
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        // Loops by reference, so the marker is replaced inside the fetched list itself. The normal
        // row has no marker and stays as it is.
        for (QString& text : expected)
            if (text == "PATH") text = QString::fromStdString(e->info.filepath);
        QCOMPARE(rowCells(grid, 1), expected);
        // Seven headings are common to all three modes. Cutting row 0 to those lets one list serve
        // rows of seven, eight and nine columns.
        QCOMPARE(rowCells(grid, 0).mid(0, 7),
                 QStringList({"Table", "R.", "Author(s): ", "Year: ", "Company: ", "Type: ", "Date"}));
    }

    // The counterpart to the empty texts: real values reach the cells unchanged. No version is
    // given, so the first column is the bare name without a trailing blank, and the date is the
    // fixture's default.
    void valuesShownAsTheyAre() {
        DisplayFixture f;
        f.add({.name = "Bride",
               .authors = "Joe",
               .year = "1989",
               .company = "Bally",
               .tabletype = "EM",
               .rating = 7});
        f.show(kSimpleGrid);
        QCOMPARE(rowCells(child<TStringGridGV>(f.form(), "StringGrid"), 1),
                 QStringList({"Bride", "7", "Joe", "1989", "Bally", "EM", "2020-01-01"}));
        QCOMPARE(f.form().windowTitle(), QString("Tablecrate (1 tables shown)"));
    }

    void noTablesAndEverythingFiltered() {
        DisplayFixture f;
        f.show(kCompactGrid);
        // With no tables at all the fill reports this once and hides the grid. The second half of
        // the test shows that a collection which is merely filtered away gives no message.
        QCOMPARE(f.messages(), std::vector<std::string>{"No table found!"});
        QVERIFY(child<TStringGridGV>(f.form(), "StringGrid")->isHidden());

        DisplayFixture g;
        g.add({.name = "A", .tabletype = "SS"});
        // Not filled yet, because show() has just put "SS" into the Show list. The next two lines
        // move it to the Hide list, so the only fill of this display already finds the table
        // filtered out.
        g.show(kCompactGrid, false);
        child<QListWidget>(g.form(), "ListBoxShow")->clear();
        child<QListWidget>(g.form(), "ListBoxHide")->addItem("SS");
        g.display()->fillDisplay();
        TStringGridGV* grid = child<TStringGridGV>(g.form(), "StringGrid");
        // Two rows are the heading and one blank row, so the grid keeps a data row even when
        // nothing is shown. Code that walks the rows must expect a row without a table, for which
        // selectedEntry() and entryAt(0) give null.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->cell(0, 1), std::string());
        QCOMPARE(g.form().windowTitle(), QString("Tablecrate (0 tables shown)"));
        QVERIFY(g.display()->selectedEntry() == nullptr);
        QVERIFY(g.display()->entryAt(0) == nullptr);
        QVERIFY(!child<QPushButton>(g.form(), "ButtonFavourites")->isEnabled());
        QVERIFY(g.messages().empty());
    }

    // The remembered selection is a text key of name, version and type joined by slashes. An empty
    // key selects row 1, while a key that matches no table leaves nothing selected.
    void reselectsTheLastSelectedTableOrRowOne() {
        DisplayFixture f;
        // The names run from "Table 100" to "Table 129". Three digits throughout keep text order
        // and number order the same, so "Table 120" is the twenty-first name and stands in row 21.
        for (int i = 0; i < 30; ++i) f.add({.name = "Table " + std::to_string(100 + i), .version = "1"});
        f.show(kSimpleGrid, false);
        f.display()->lastSelectedTable = "Table 120/1/?";
        f.display()->fillDisplay();
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        QCOMPARE(grid->selectedRow(), 21);
        QCOMPARE(f.display()->selectedEntry()->info.name, std::string("Table 120"));
        f.display()->lastSelectedTable.clear();
        f.display()->fillDisplay();
        QCOMPARE(grid->selectedRow(), 1);
        f.display()->lastSelectedTable = "Gone/1/?";
        f.display()->fillDisplay();
        QCOMPARE(grid->selectedRow(), -1);
        // entryAt() counts from 0 without the heading, so the thirtieth table is entry 29 and lies
        // in row 30. Index 30 is one past the end and gives null.
        QCOMPARE(f.display()->entryAt(29)->info.name, std::string("Table 129"));
        QVERIFY(f.display()->entryAt(30) == nullptr);
    }

    // A favourite belongs to the name, not to one file. Marking one of three "Eight Ball" tables
    // marks both versions and the table of the other family as well.
    void favouriteMarksEveryRowOfTheNameBold() {
        DisplayFixture f;
        f.add({.name = "Eight Ball", .version = "1.0"});
        f.add({.name = "Eight Ball", .version = "2.0"});
        f.add({.name = "Other"});
        TableNode* fpTable = f.add({.name = "Eight Ball", .fp = true});
        f.show(kSimpleGrid);
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        // Clicks go to the viewport because a Qt item view receives its mouse events there.
        // visualRect() gives viewport coordinates, and model row 0 is grid row 1.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(grid->selectedRow(), 1);
        QCOMPARE(child<QPushButton>(f.form(), "ButtonFavourites")->text(), QString("Add to Favourites"));
        child<QPushButton>(f.form(), "ButtonFavourites")->click();
        QCOMPARE(child<QPushButton>(f.form(), "ButtonFavourites")->text(), QString("Delete from Favourites"));
        QVERIFY(fpTable->info.favourite == 1);
        // row 1 is the Future Pinball table (no version sorts first): its family's file
        QCOMPARE(f.display()->selectedEntry(), fpTable);
        QVERIFY(f.dir.read("Tablecrate.FPfavourites").find("Eight Ball") != std::string::npos);
        int bold = 0;
        // Checks every data row in both directions: the title cell is bold exactly for the marked
        // name, and column 2 stays normal even in a marked row. The counter then proves that three
        // rows really matched.
        for (int r = 1; r < grid->rowCount(); ++r) {
            const bool eight = grid->cell(0, r).rfind("Eight Ball", 0) == 0;
            QCOMPARE(cellBold(grid, 0, r), eight);
            QVERIFY(!cellBold(grid, 2, r));
            bold += eight;
        }
        QCOMPARE(bold, 3);
        // Three rows were marked, yet the type list holds the "Favourite" entry once.
        QVERIFY(
            child<QListWidget>(f.form(), "ListBoxShow")->findItems("Favourite", Qt::MatchExactly).size() ==
            1);
        // Row 1 is still selected and its button now reads "Delete from Favourites", so the same
        // button takes the mark away. Without a selection it changes nothing and shows a message
        // instead.
        QTest::mouseClick(child<QPushButton>(f.form(), "ButtonFavourites"), Qt::LeftButton);
        QVERIFY(!cellBold(grid, 0, 1));
        grid->clearSelection();
        QTest::mouseClick(child<QPushButton>(f.form(), "ButtonFavourites"), Qt::LeftButton);
        QCOMPARE(f.messages(), std::vector<std::string>{"No table selected!"});
    }

    // A rating is shared by name and type. Version 2 has the same type and gets the 9 too, while
    // the "EM" table of the same name stays unrated.
    void ratingReachesEveryRowOfNameAndType() {
        DisplayFixture f;
        TableNode* gorgar = f.add({.name = "Gorgar", .version = "1", .tabletype = "SS"});
        f.add({.name = "Gorgar", .version = "2", .tabletype = "SS"});
        f.add({.name = "Gorgar", .version = "3", .tabletype = "EM"});
        f.show(kSimpleGrid);
        f.state().collection.setRating(*gorgar, 9);
        // Read without another fillDisplay(), so setRating() itself has to bring the new value
        // into the rows on display.
        QCOMPARE(column(child<TStringGridGV>(f.form(), "StringGrid"), 1), QStringList({"9", "9", ""}));
        // The file has one line for name and type, not one for each of the two tables that
        // received the rating.
        QCOMPARE(f.dir.read("Tablecrate.userratings"), std::string("Gorgar\\SS\\9\r\n"));
    }

    void headingSortAndLetterJump() {
        DisplayFixture f;
        f.add({.name = "Cyclone", .rating = 5});
        f.add({.name = "Addams", .rating = 255});
        f.add({.name = "Bally Hoo", .rating = 10});
        f.add({.name = "banzai", .rating = 2});
        f.show(kSimpleGrid);
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        // The order ignores case: "banzai" stands between the B and C names. Comparing plain
        // character codes would put it last, after "Cyclone".
        QCOMPARE(column(grid, 0), QStringList({"Addams", "Bally Hoo", "banzai", "Cyclone"}));
        clickHeading(grid, 1);  // rating ascending: unrated first, by value
        // Numbers are compared as values, since as text "10" would come before "2". The unrated
        // table is stored as 255 but sorts below 2 and shows an empty cell.
        QCOMPARE(column(grid, 1), QStringList({"", "2", "5", "10"}));
        clickHeading(grid, 1);
        QCOMPARE(column(grid, 1), QStringList({"10", "5", "2", ""}));
        // A second click on one heading reverses the order, but a click on another heading starts
        // ascending again, even though the rating column was descending.
        clickHeading(grid, 0);
        QCOMPARE(column(grid, 0), QStringList({"Addams", "Bally Hoo", "banzai", "Cyclone"}));
        QTest::keyClick(grid, Qt::Key_B);
        QCOMPARE(grid->selectedRow(), 2);
        QTest::keyClick(grid, Qt::Key_B);
        // The search starts from the top on each key press, so a repeated B stays on row 2 and
        // does not move on to "banzai" in row 3.
        QCOMPARE(grid->selectedRow(), 2);  // the first match again
        QTest::keyClick(grid, Qt::Key_C);
        QCOMPARE(grid->selectedRow(), 4);
        QCOMPARE(f.display()->selectedEntry()->info.name, std::string("Cyclone"));
    }

    void compactPreviewCycle() {
        DisplayFixture f;
        TableNode* e = f.add({.name = "Pin"});
        // Slot 0 names the screenshot and the later slots the flyers. The names are set before
        // show() because the fill selects row 1 and loads that table's previews straight away.
        e->info.pictures = {"pin.jpg", "pin1.jpg", "pin2.jpg", ""};
        const std::string shot = f.picture("Screenshots/pin.jpg");
        const std::string flyer1 = f.picture("tables/pin1.jpg", Qt::green);
        const std::string flyer2 = f.picture("tables/pin2.jpg", Qt::blue);
        child<QRadioButton>(f.form(), "RadioButtonScreenshot")->setChecked(true);
        f.show(kCompactGrid);
        TFormMain& form = f.form();
        QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isEnabled());
        // The table has no rules file, so that choice is disabled, while two flyers on disk give
        // the button its plural caption.
        QVERIFY(!child<QRadioButton>(form, "RadioButtonRules")->isEnabled());
        QVERIFY(child<QRadioButton>(form, "RadioButtonFlyer")->isEnabled());
        QCOMPARE(child<QRadioButton>(form, "RadioButtonFlyer")->text(), QString("Flyers"));
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), shot);
        QVERIFY(f.display()->canCyclePreview());
        TStringGridGV* grid = child<TStringGridGV>(form, "StringGrid");
        // The comma key walks through the pictures that exist: screenshot, first flyer, second
        // flyer, then the screenshot again. It switches the radio button whenever the kind of
        // picture changes.
        QTest::keyClick(grid, Qt::Key_Comma);
        QVERIFY(child<QRadioButton>(form, "RadioButtonFlyer")->isChecked());
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer1);
        QTest::keyClick(grid, Qt::Key_Comma);
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer2);
        QTest::keyClick(grid, Qt::Key_Comma);
        QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isChecked());
        // Wrapping round to the screenshot also sets the flyer picture back to the first one. The
        // next visit to the flyers therefore begins at pin1.jpg and not where the last round
        // ended.
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer1);
        // a click on the flyer picture steps through the flyers and back
        form.checkRadio(child<QRadioButton>(form, "RadioButtonFlyer"));
        f.display()->flyerClicked();
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer2);
        f.display()->flyerClicked();
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer1);
        // the fill writes the count caption and selects row 1, which adds its file name;
        // each selection replaces the file name
        QCOMPARE(form.windowTitle(), QString("Tablecrate (1 tables shown) (Selected: Pin.vpt)"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(form.windowTitle(), QString("Tablecrate (1 tables shown) (Selected: Pin.vpt)"));
    }

    void multiWindowCaptions_data() {
        QTest::addColumn<bool>("screenshot");
        QTest::addColumn<int>("flyers");
        QTest::addColumn<QString>("title");  // empty: window hidden
        // The blanks are part of the expected titles and are compared exactly. A flyer alone gives
        // just the name and a blank; the word "Screenshot" appears when that picture exists, and
        // "and" when a flyer follows it.
        QTest::newRow("flyer only") << false << 1 << "Pin ";
        QTest::newRow("screenshot and flyer") << true << 1 << "Pin  Screenshot  and  Flyer";
        QTest::newRow("screenshot and flyers") << true << 2 << "Pin  Screenshot  and  Flyers";
        QTest::newRow("screenshot only") << true << 0 << "Pin  Screenshot  ";
        QTest::newRow("nothing") << false << 0 << "";
    }
    void multiWindowCaptions() {
        QFETCH(bool, screenshot);
        QFETCH(int, flyers);
        QFETCH(QString, title);
        DisplayFixture f;
        TableNode* e = f.add({.name = "Pin"});
        // The names are the same in all cases, and the files written below decide the outcome. A
        // name without a file counts as no picture, so with none on disk the window stays hidden.
        e->info.pictures = {"pin.jpg", "pin1.jpg", "pin2.jpg", ""};
        if (screenshot) f.picture("Screenshots/pin.jpg");
        if (flyers >= 1) f.picture("tables/pin1.jpg");
        if (flyers >= 2) f.picture("tables/pin2.jpg");
        f.show(kGridMultiWindow);
        QCOMPARE(f.form().formScreenshot->isVisible(), !title.isEmpty());
        if (!title.isEmpty()) QCOMPARE(f.form().formScreenshot->windowTitle(), title);
        QVERIFY(!f.form().formRules->isVisible());
    }

    void multiWindowClickCycleAndRules() {
        DisplayFixture f;
        TableNode* e = f.add({.name = "Pin"});
        // Slot 1 is empty on purpose: the cycle has to skip it and go from the screenshot directly
        // to pin2.jpg.
        e->info.pictures = {"pin.jpg", "", "pin2.jpg", ""};
        const std::string shot = f.picture("Screenshots/pin.jpg");
        // The same file name exists in two directories. The first view takes the one in
        // Screenshots, and coming round again takes this one, so comparing full paths tells the
        // two apart.
        const std::string besideTable = f.picture("tables/pin.jpg", Qt::yellow);
        const std::string flyer2 = f.picture("tables/pin2.jpg");
        e->info.rulesfile = f.dir.write("tables/pin.txt", "Hit the ramps.");
        f.show(kGridMultiWindow);
        TFormMain& form = f.form();
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), shot);
        QVERIFY(form.formRules->isVisible());
        QCOMPARE(form.formRules->windowTitle(), QString("Pin Rules"));
        QVERIFY(previewControl<QTextEdit>(form, "RichEditRules")->toPlainText().contains("Hit the ramps."));
        QTest::keyClick(child<TStringGridGV>(form, "StringGrid"), Qt::Key_Comma);
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), flyer2);
        f.display()->screenshotClicked();
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(),
                 besideTable);  // the cycle looks beside the table first
    }

    void settingsRoundTrip_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("simple grid") << int(kSimpleGrid);
        QTest::newRow("compact grid") << int(kCompactGrid);
        QTest::newRow("grid multi window") << int(kGridMultiWindow);
    }
    void settingsRoundTrip() {
        QFETCH(int, type);
        DisplayFixture f;
        f.add({.name = "A", .year = "1990"});
        f.add({.name = "B", .year = "1980"});
        // Leaves the display unfilled so that loadSettings() acts before the rows exist. The sort
        // column, the direction and the remembered table then take effect in the fill.
        f.show(type, false);
        f.display()->loadSettings();  // no file yet: the defaults
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        // The design widths at the grid's font; rating, year and date wide enough for their texts.
        const int defaults[7] = {140, 16, 140, 30, 56, 64, 58};
        // These four columns must have exactly the scaled design width. The other three may be
        // wider, depending on the font, so the next line sets just a lower limit for them.
        for (int c : {0, 2, 4, 5}) QCOMPARE(grid->colWidth(c), grid->scaledWidth(defaults[c]));
        for (int c : {1, 3, 6}) QVERIFY(grid->colWidth(c) >= grid->scaledWidth(defaults[c]));
        QCOMPARE(grid->sortColumn(), 0);
        QVERIFY(grid->sortAscending());
        f.display()->fillDisplay();
        grid->setColWidth(2, 77);
        // The first click sorts the years upwards and the second downwards, giving 1990 before
        // 1980. Table B therefore stands in row 2 when it is selected and saved.
        clickHeading(grid, 3);
        clickHeading(grid, 3);
        QCOMPARE(grid->sortColumn(), 3);
        QVERIFY(!grid->sortAscending());
        grid->selectRow(2);
        f.display()->saveSettings();
        const std::string file = displaySettingsFile(f.state().programDir, "1", type);
        const std::string text = tc::test::TempDir::readFile(file);
        // The first two widths depend on the font and are read back from the grid, while the 77
        // set above is written as it is, without scaling.
        const std::string widths = "ColWidths:\r\n" + std::to_string(grid->colWidth(0)) + "\r\n" +
                                   std::to_string(grid->colWidth(1)) + "\r\n77\r\n";
        QVERIFY(text.find("SelectedColumn: 3\r\nSmallestFirst: 0\r\n" + widths) != std::string::npos);
        // The key for name "B", an empty version and type "?". The empty version keeps its place,
        // hence the two slashes in a row.
        QVERIFY(text.find("LastSelectedTable: B//?\r\n") != std::string::npos);

        // Switching to another type and back makes a new display, so the values below have to come
        // from the settings file. The grid pointer stays in use throughout, because the form keeps
        // the grid while displays change.
        f.show(kSimpleList, false);  // another type in between
        f.show(type, false);
        f.display()->loadSettings();
        QCOMPARE(grid->colWidth(2), 77);
        QCOMPARE(grid->sortColumn(), 3);
        QVERIFY(!grid->sortAscending());
        f.display()->fillDisplay();
        // loadSettings() restores the column and direction, and this fill applies them to the
        // rows. Selecting row 2 again depends on both the order and the saved key being restored.
        QCOMPARE(column(grid, 3), QStringList({"1990", "1980"}));
        QCOMPARE(grid->selectedRow(), 2);
    }

    void olderPositionalLayout() {
        DisplayFixture f;
        // format 244: widths start at column 1; column 0 then takes column 1's value
        f.dir.write(
            "Tablecrate1D3.ini",
            "244\r\n10\r\n20\r\n700\r\n500\r\n222\r\n0\r\n4\r\n0\r\nheader\r\n100\r\n90\r\n80\r\n70\r\n"
            "60\r\n50\r\n40\r\n###\r\nOld Type\r\n");
        // The old file is on disk before the display is created and is read before any fill, as
        // with the current format.
        f.show(kCompactGrid, false);
        f.display()->loadSettings();
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        // The stored widths begin 100, 90. The 100 meant for column 1 goes to column 0, column 1
        // itself gets 16, and 90 stays with column 2.
        QCOMPARE(grid->colWidth(0), 100);
        QCOMPARE(grid->colWidth(1), 16);
        QCOMPARE(grid->colWidth(2), 90);
        QCOMPARE(grid->sortColumn(), 4);
        QVERIFY(!grid->sortAscending());
        // The 222 from the lines above the header comes back as the right-hand width, and the line
        // after "###" as the first hidden type.
        QCOMPARE(f.form().rightWidth(), 222);
        QCOMPARE(child<QListWidget>(f.form(), "ListBoxHide")->item(0)->text(), QString("Old Type"));
    }

    void editModeRows() {
        DisplayFixture f;
        f.state().adminMode = true;
        // Makes database rows with values the grid has to treat specially: unknown authors, type
        // "-", and a favourite mark that must not show in edit mode.
        auto addDatabase = [&](const char* name, const char* version, const char* searchname) {
            auto* node = new TableNode;
            node->info.name = name;
            node->info.version = version;
            node->info.searchname = searchname;
            node->info.authors = "?";
            node->info.tabletype = "-";
            node->info.favourite = 1;
            f.state().vpDatabase.pushBack(node);
            return node;
        };
        addDatabase("Alpha", "", "$11111111");
        addDatabase("Gamma", "1.0", "$CBF43926");  // the checksum of "123456789"
        TableNode* known = f.add({.name = "Gamma", .version = "1.0", .file = "gamma.vpt"});
        known->info.searchname = "$CBF43926";
        // add() has already written its own text into this file. Overwriting it afterwards gives
        // the file the contents whose checksum is stored in the database row for Gamma.
        f.dir.write("tables/gamma.vpt", "123456789");
        TableNode* fresh = f.add({.name = "Beta", .version = "2", .file = "beta table.vpt"});
        fresh->info.searchname = "beta";  // a search text: replaced by the file's checksum
        f.state().editModeOn = true;
        // Set directly instead of through show(), because the edit mode is an argument of the
        // display's constructor. Administrator mode and editModeOn are switched on beforehand.
        f.form().setDisplay(
            std::make_unique<TMainDisplayGridMultiWindow>(f.state(), f.form(), GridEditMode::VisualPinball));
        f.display()->fillDisplay();
        TStringGridGV* grid = child<TStringGridGV>(f.form(), "StringGrid");
        QCOMPARE(grid->colCount(), 14);
        QVERIFY(grid->sortingLocked());
        // The found table Beta is missing from the database and is placed by name between the two
        // database rows. Gamma appears once, since the found file and the database row share a
        // checksum.
        QCOMPARE(column(grid, TMainDisplayGrid::EdTable), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(rowCells(grid, 2).mid(2, 1), QStringList({"Beta"}));
        // The asterisk marks a row that came from a found file and not from the database. Such a
        // row is also bold and starts with "y" as its latest value.
        QCOMPARE(grid->cell(TMainDisplayGrid::EdVersion, 2), std::string("*2"));
        QCOMPARE(grid->cell(TMainDisplayGrid::EdLatest, 2), std::string("y"));
        // A dollar sign and eight digits make nine characters, so the search text "beta" has been
        // replaced in the table itself, not just in the cell.
        QVERIFY(fresh->info.searchname.size() == 9 && fresh->info.searchname[0] == '$');
        std::string dd = fresh->info.filepath;
        std::replace(dd.begin(), dd.end(), '/', '_');
        QCOMPARE(grid->cell(TMainDisplayGrid::EdDD, 2), dd);
        QVERIFY(cellBold(grid, 0, 2));
        QVERIFY(!cellBold(grid, 0, 1));  // database entries lose the favourite mark
        // the database row with the found file's checksum is linked to it
        QCOMPARE(grid->cell(TMainDisplayGrid::EdFileName, 3), known->info.filepath);
        // The row refers to the found table and not to the database node, so code that reads the
        // row's object gets a table with a file path.
        QVERIFY(grid->object(0, 3) == known);
        QCOMPARE(grid->cell(TMainDisplayGrid::EdPictures, 1), std::string("?"));
        QCOMPARE(grid->cell(TMainDisplayGrid::EdRulesName, 1), std::string("?"));
        QCOMPARE(grid->cell(TMainDisplayGrid::EdType, 1), std::string("-"));
        // admin exception: a click on row 1 enables the table commands though the row has
        // no file name
        child<QPushButton>(f.form(), "ButtonFavourites")->setEnabled(false);
        clickCell(grid, 0);
        QCOMPARE(grid->selectedRow(), 1);
        QVERIFY(child<QPushButton>(f.form(), "ButtonFavourites")->isEnabled());
        // With sorting locked, a heading click changes nothing. Here the order of the rows is the
        // order of the database, so a sort would alter what gets saved.
        clickHeading(grid, 2);
        QCOMPARE(column(grid, TMainDisplayGrid::EdTable), QStringList({"Alpha", "Beta", "Gamma"}));
    }
};

TABLECRATE_GUI_TEST(TestGridDisplays)
#include "test_griddisplays.moc"
