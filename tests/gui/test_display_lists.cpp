// The list displays in the real main window: table-type lists, favourites, the settings
// files of the three list types, the compact list's preview panel and the list multi
// window's separate windows.
#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "core/favourites.h"
#include "display/gui/jpegimage.h"
#include "display/gui/listdisplays.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/events.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "gui/helpers/running.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/windowplace.h"
#include "support/scriptedprompts.h"

using tc::test::child;
using tc::test::previewControl;

using namespace tc;
using tc::test::listRows;
using tc::test::RunningProgram;

namespace {

// Makes the rows whose text is in `texts` the whole selection. A text that matches no row is
// passed over silently, so callers check the effect afterwards. For more than one text the list
// must allow multiple selection, or the last match alone would stay selected.
void selectRows(QListWidget* list, const QStringList& texts) {
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
        if (texts.contains(list->item(row)->text())) list->item(row)->setSelected(true);
}

// Clicks the row of the table.
void clickRow(TFormMain& form, const QString& text) {
    // A failing check in here normally leaves only this helper: the failure is recorded, but the
    // calling test goes on with its next line.
    QListWidget* list = child<QListWidget>(form, "ListBox");
    // The whole text must match, so a favourite has to be named with its mark: "Big Game 1.0" does
    // not find "Big Game 1.0 ***".
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // A row scrolled out of sight has its rectangle outside the viewport, and a click there would
    // miss it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->currentItem(), found.first());
}

// Pictures are told apart by the path they were loaded from, so the tests need no comparison of
// pixels.
std::string pictureOf(const TJPEGImage* image) { return image->fileName(); }

}  // namespace

// Each test writes a collection of tables, pictures and a configuration to disk, starts the
// program on it and then works the real widgets. What the start is to read must be written before
// RunningProgram is built. A second RunningProgram on the same collection plays the next start,
// and the block around the first ends it beforehand. The type given to writeConfig() picks the
// display: 0 simple list, 1 simple grid, 4 list multi window, 8 compact list. Prompts are
// collected in `run.prompts`, so an unexpected message also fails a test.
class TestDisplayLists : public QObject {
    Q_OBJECT

private slots:
    void typeListsMovedBothWaysWithRefills();
    void hiddenTypesComeBackHiddenAtTheNextStart();
    void favouritesToggledAndCarriedToEveryEntryOfTheName();
    void settingsFilesOfEachListTypeRoundTrip_data();
    void settingsFilesOfEachListTypeRoundTrip();
    void typeListsWidenTheSimpleListOnly();
    void compactListPreview();
    void compactListCommaKeySkipsMissingPages();
    void listMultiWindowPreview();
    void clicksInTheListEnableTheCommands();
    void anUnknownVersionIsNotShown();
};

void TestDisplayLists::typeListsMovedBothWaysWithRefills() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    // The starting point for all counts below: with no type hidden, all six tables are listed.
    QCOMPARE(child<QListWidget>(form, "ListBox")->count(), 6);

    selectRows(child<QListWidget>(form, "ListBoxShow"), {"Historic", "VPinMame"});
    QTest::mouseClick(child<QPushButton>(form, "ButtonHide"), Qt::LeftButton);
    // The extra brackets keep the list one macro argument, because the preprocessor would split it
    // at the comma inside the braces.
    QVERIFY(listRows(child<QListWidget>(form, "ListBoxHide")) == (QStringList{"Historic", "VPinMame"}));
    QVERIFY(!listRows(child<QListWidget>(form, "ListBoxShow")).contains("Historic"));
    // "?" tables (not identified) are always shown.
    QCOMPARE(listRows(child<QListWidget>(form, "ListBox")),
             (QStringList{"Fantasy 1", "Mystery", "Space Race 1"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tablecrate (3 tables shown)"));

    // A favourite stays shown through "Favourite" while its own type is hidden.
    clickRow(form, "Fantasy 1");
    QTest::mouseClick(child<QPushButton>(form, "ButtonFavourites"), Qt::LeftButton);
    QVERIFY(listRows(child<QListWidget>(form, "ListBoxShow")).contains("Favourite"));
    // Fantasy 1 and Space Race 1 are both Original. Hiding that type removes Space Race 1, while
    // Fantasy 1 stays because it now also belongs to "Favourite".
    selectRows(child<QListWidget>(form, "ListBoxShow"), {"Original"});
    QTest::mouseClick(child<QPushButton>(form, "ButtonHide"), Qt::LeftButton);
    QCOMPARE(listRows(child<QListWidget>(form, "ListBox")), (QStringList{"Fantasy 1 ***", "Mystery"}));
    // With both of its types hidden Fantasy 1 goes as well, which leaves only Mystery, the table
    // that was not identified.
    selectRows(child<QListWidget>(form, "ListBoxShow"), {"Favourite"});
    QTest::mouseClick(child<QPushButton>(form, "ButtonHide"), Qt::LeftButton);
    QCOMPARE(listRows(child<QListWidget>(form, "ListBox")), QStringList{"Mystery"});

    // Everything back.
    selectRows(child<QListWidget>(form, "ListBoxHide"), {"Historic", "VPinMame", "Original", "Favourite"});
    QTest::mouseClick(child<QPushButton>(form, "ButtonShow"), Qt::LeftButton);
    QVERIFY(listRows(child<QListWidget>(form, "ListBoxHide")).isEmpty());
    QCOMPARE(child<QListWidget>(form, "ListBox")->count(), 6);
    // Moving types to and fro, even down to a single table, brings up no message.
    QVERIFY(run.prompts.shown.empty());
}

void TestDisplayLists::hiddenTypesComeBackHiddenAtTheNextStart() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    {
        RunningProgram run(collection);
        selectRows(child<QListWidget>(run.form(), "ListBoxShow"), {"Historic"});
        QTest::mouseClick(child<QPushButton>(run.form(), "ButtonHide"), Qt::LeftButton);
        // There is no explicit save here: closing the window and ending the run must be enough to
        // get the hidden types to disk.
        run.form().close();
    }
    RunningProgram run(collection);
    QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBoxHide")), QStringList{"Historic"});
    QVERIFY(!listRows(child<QListWidget>(run.form(), "ListBoxShow")).contains("Historic"));
    // Old Timer is the Historic table, so the restored type must also have filtered the list and
    // not just filled the box of hidden types.
    QVERIFY(!listRows(child<QListWidget>(run.form(), "ListBox")).contains("Old Timer 2"));
}

void TestDisplayLists::favouritesToggledAndCarriedToEveryEntryOfTheName() {
    test::Collection collection;
    // Backslashes part the fields, doubled here for C++, and CRLF ends a record. The second record
    // gives Future Pinball a table named Big Game too, besides the two Visual Pinball versions, so
    // that one favourite has to reach across both lists.
    collection.dir.write("Tablecrate.FPdat",
                         "Space Race\\1\\space race\\Cy\\2006\\-\\Original\\sr.jpg\\-\\y\r\n"
                         "Big Game\\9\\bgfp\\Cy\\2007\\-\\Original\\-\\-\\y\r\n");
    // The record's third field, "bgfp", is this file's name without its extension, which is how
    // the table gets its name and version.
    collection.dir.write("tables/bgfp.fpt", "fp big game");
    collection.writeConfig("1", 0, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    // As long as there is no favourite, the type is not offered. This is the state that the check
    // after the click is measured against.
    QVERIFY(!listRows(child<QListWidget>(form, "ListBoxShow")).contains("Favourite"));

    clickRow(form, "Big Game 1.0");
    QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(), QStringLiteral("Add to Favourites"));
    QTest::mouseClick(child<QPushButton>(form, "ButtonFavourites"), Qt::LeftButton);
    QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(), QStringLiteral("Delete from Favourites"));
    // Button and menu item run the same toggle, so their captions have to change together.
    QCOMPARE(child<QAction>(form, "menuItemAddtoFavourites")->text(),
             QStringLiteral("Delete from Favourites"));
    QVERIFY(listRows(child<QListWidget>(form, "ListBoxShow")).contains("Favourite"));
    int marked = 0;
    // Counts records and not rows, so the result does not depend on what the display happens to
    // show.
    for (TableList* list : {&run.app.state.vpTables, &run.app.state.fpTables})
        for (const TableRecord& info : *list)
            if (info.name == "Big Game") marked += info.favourite == 1 ? 1 : 0;
    QCOMPARE(marked, 3);  // both versions and the Future Pinball table
    // The line end follows the name directly, with no version between them: a stored favourite
    // stands for all tables of that name.
    QVERIFY(collection.dir.read("Tablecrate.favourites").find("Big Game\r\n") != std::string::npos);
    // Every row of the name shows the mark at once, the selected one still selected.
    QCOMPARE(child<QListWidget>(form, "ListBox")->selectedItems().value(0)->text(),
             QStringLiteral("Big Game 1.0 ***"));
    QVERIFY(listRows(child<QListWidget>(form, "ListBox")).contains("Big Game 1.0 ***") &&
            listRows(child<QListWidget>(form, "ListBox")).contains("Big Game 1.1 ***") &&
            listRows(child<QListWidget>(form, "ListBox")).contains("Big Game 9 ***"));

    // The other version's row shows the mark too; toggling there takes it from all.
    clickRow(form, "Big Game 1.1 ***");
    // Selecting a marked row is enough to bring up the caption for removal; nothing has been
    // toggled from this row yet.
    QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(), QStringLiteral("Delete from Favourites"));
    // This time through the menu, so both ways into the toggle are covered.
    child<QAction>(form, "menuItemAddtoFavourites")->trigger();
    QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(), QStringLiteral("Add to Favourites"));
    // Big Game was the only favourite, so no record in either list may still be marked.
    for (TableList* list : {&run.app.state.vpTables, &run.app.state.fpTables})
        for (const TableRecord& info : *list) QCOMPARE(int(info.favourite), 0);
    QVERIFY(collection.dir.read("Tablecrate.favourites").find("Big Game") == std::string::npos);
    // Joined into one string, all rows are searched for the mark at once.
    QVERIFY(listRows(child<QListWidget>(form, "ListBox")).contains("Big Game 1.1") &&
            !listRows(child<QListWidget>(form, "ListBox")).join("|").contains("***"));

    // Nothing selected: nothing; an empty list: "No table selected!".
    child<QListWidget>(form, "ListBox")->clearSelection();
    QTest::mouseClick(child<QPushButton>(form, "ButtonFavourites"), Qt::LeftButton);
    QVERIFY(run.prompts.shown.empty());
    // Rows without a selection and a list without rows are different cases: only the second brings
    // the message, so the check for no prompts must come before this.
    child<QListWidget>(form, "ListBox")->clear();
    QTest::mouseClick(child<QPushButton>(form, "ButtonFavourites"), Qt::LeftButton);
    QCOMPARE(run.prompts.messages(), std::vector<std::string>{"No table selected!"});
}

void TestDisplayLists::settingsFilesOfEachListTypeRoundTrip_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // The number after "D" is the display type plus one: type 0 writes D1, type 4 D5 and type 8
    // D9.
    QTest::newRow("simple list") << 0 << "Tablecrate1D1.ini";
    QTest::newRow("list multi window") << 4 << "Tablecrate1D5.ini";
    QTest::newRow("compact list") << 8 << "Tablecrate1D9.ini";
}

void TestDisplayLists::settingsFilesOfEachListTypeRoundTrip() {
    QFETCH(int, type);
    // Kept outside the block, because the places noted in the first run are compared with those of
    // the second.
    QRect mainOuter, screenshotOuter, rulesOuter;
    QFETCH(QString, file);
    test::Collection collection;
    collection.writeConfig("1", type, {collection.tables()});
    {
        RunningProgram run(collection);
        TFormMain& form = run.form();
        QCOMPARE(form.display()->typeNumber(), type);
        // Defaults of a type without a file (the outer frame's width).
        QCOMPARE(form.frameGeometry().width(), type == 8 ? 800 : 300);
        // move() places the outer frame, while resize() sets the size without it. The expected
        // width in the file is therefore taken from frameGeometry() and not from the 520 given
        // here.
        form.move(33, 44);
        form.resize(520, 410);
        // Noted before the type lists are unfolded, and still valid afterwards: at 520 the window
        // is already wider than the 392 a narrow simple list is widened to.
        mainOuter = form.frameGeometry();  // the settings keep the outer frame
        QTest::mouseClick(child<QPushButton>(form, "ButtonMore"), Qt::LeftButton);
        QCOMPARE(child<QPushButton>(form, "ButtonMore")->text(), QStringLiteral("Less <<"));
        selectRows(child<QListWidget>(form, "ListBoxShow"), {"Original"});
        QTest::mouseClick(child<QPushButton>(form, "ButtonHide"), Qt::LeftButton);
        // Old Timer is Historic, so it is still listed after Original was hidden. The click makes
        // it the table stored as the last selected one.
        clickRow(form, "Old Timer 2");
        if (type == 8) form.setRightWidth(250);
        if (type == 4) {
            // The two separate windows have places of their own in this type's file; they are
            // moved to spots unlike each other and unlike the main window, so a mix-up would show.
            run.app.formScreenshot->move(600, 10);
            run.app.formScreenshot->resize(320, 240);
            run.app.formRules->move(5, 500);
            run.app.formRules->resize(400, 150);
            screenshotOuter = outerPlace(run.app.formScreenshot);
            rulesOuter = outerPlace(run.app.formRules);
        }
        // Saved by a direct call with the window still open, so the file does not depend on how
        // the program ends.
        form.saveDisplaySettings();
    }
    // Read between the two runs, before the second one can write the file again.
    const std::string written = collection.dir.read(file.toStdString());
    QCOMPARE(mainOuter.topLeft(), QPoint(33, 44));
    // rfind() with position 0 compares the beginning only. These lines are common to the three
    // types, and whatever a type adds after them is left open.
    QVERIFY2(written.rfind("302\r\nLeft: 33\r\nTop: 44\r\nWidth: " + std::to_string(mainOuter.width()) +
                               "\r\nHeight: " + std::to_string(mainOuter.height()) +
                               "\r\nShowTT: 1\r\nHiddenTypes:\r\n"
                               "Original\r\n###\r\nLastSelectedTable: Old Timer/2/Historic\r\n",
                           0) == 0,
             written.c_str());

    RunningProgram run(collection);
    TFormMain& form = run.form();
    // Both the outer and the inner size are compared. Using the stored outer width as an inner one
    // would make the window grow by its frame at every start.
    QCOMPARE(form.frameGeometry(), mainOuter);
    QCOMPARE(form.size(), QSize(520, 410));
    QCOMPARE(child<QPushButton>(form, "ButtonMore")->text(), QStringLiteral("Less <<"));
    QVERIFY(!child<QGroupBox>(form, "GroupBoxTypes")->isHidden());
    QCOMPARE(listRows(child<QListWidget>(form, "ListBoxHide")), QStringList{"Original"});
    QVERIFY(child<QListWidget>(form, "ListBox")->currentItem());
    // The stored "Old Timer/2/Historic" has to lead back to the row, whose text is made of name
    // and version only.
    QCOMPARE(child<QListWidget>(form, "ListBox")->currentItem()->text(), QStringLiteral("Old Timer 2"));
    if (type == 8) QCOMPARE(form.rightWidth(), 250);
    if (type == 4) {
        // First makes sure that the window really stood at the place asked for, as otherwise equal
        // places in both runs would prove little.
        QCOMPARE(screenshotOuter.topLeft(), QPoint(600, 10));
        QCOMPARE(outerPlace(run.app.formScreenshot), screenshotOuter);
        QCOMPARE(rulesOuter.topLeft(), QPoint(5, 500));
        QCOMPARE(outerPlace(run.app.formRules), rulesOuter);
    }
    // Each type reads only its own file.
    QCOMPARE(std::filesystem::exists(collection.dir / "Tablecrate1D1.ini"), type == 0);
}

void TestDisplayLists::typeListsWidenTheSimpleListOnly() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    {
        RunningProgram run(collection);
        TFormMain& form = run.form();
        // A static_cast checks nothing at run time; it is right here because the configuration
        // asked for type 0.
        auto* list = static_cast<TMainDisplaySimpleList*>(form.display());
        // Widths of the outer frame, as the settings keep them.
        QCOMPARE(list->savedWidth, 220);
        QCOMPARE(form.frameGeometry().width(), 300);
        // Unfolding remembers the current 300 and widens the window to 392; folding by the menu
        // item further down goes back to the remembered 300.
        QTest::mouseClick(child<QPushButton>(form, "ButtonMore"), Qt::LeftButton);
        QCOMPARE(form.frameGeometry().width(), 392);
        QCOMPARE(list->savedWidth, 300);
        QCOMPARE(child<QWidget>(form, "PanelBottom")->height(), 206);
        QCOMPARE(child<QAction>(form, "menuItemShowTableTypeLists")->text(),
                 QStringLiteral("Hide Table Type Lists"));
        // Folded by the other command on purpose: button and menu item share one state, so both
        // captions must follow whichever was used.
        child<QAction>(form, "menuItemShowTableTypeLists")->trigger();
        QCOMPARE(form.frameGeometry().width(), 300);
        QCOMPARE(child<QWidget>(form, "PanelBottom")->height(), 28);
        QCOMPARE(child<QPushButton>(form, "ButtonMore")->text(), QStringLiteral("More >>"));
        QCOMPARE(child<QAction>(form, "menuItemShowTableTypeLists")->text(),
                 QStringLiteral("Show Table Type Lists"));
    }
    // "ShowTT: 1" in a file shows the lists and widens the window; a later "TTWidth"
    // replaces the remembered width.
    collection.dir.write("Tablecrate1D1.ini", "302\r\nWidth: 250\r\nShowTT: 1\r\nTTWidth: 111\r\n");
    {
        RunningProgram run(collection);
        auto* list = static_cast<TMainDisplaySimpleList*>(run.form().display());
        QCOMPARE(run.form().frameGeometry().width(), 392);
        QCOMPARE(list->savedWidth, 111);
    }
    // The compact list never changes the width.
    collection.writeConfig("1", 8, {collection.tables()});
    RunningProgram run(collection);
    // 300 lies below the simple list's 392, so a widening by mistake would be seen.
    run.form().resize(300, 400);
    QTest::mouseClick(child<QPushButton>(run.form(), "ButtonMore"), Qt::LeftButton);
    QCOMPARE(run.form().width(), 300);
}

void TestDisplayLists::compactListPreview() {
    test::Collection collection;
    // The same file name exists in two directories, so the path of the loaded picture tells which
    // place is searched first. The flyers below are likewise spread over both kinds of place.
    const std::string screenshot = collection.picture("Screenshots/bg.jpg", 40, 30);
    collection.picture("tables/bg.jpg", 41, 30);
    const std::string flyer1 = collection.picture("tables/bgf1.jpg", 20, 40);
    const std::string flyer2 = collection.picture("Flyers/bgf2.jpg", 22, 40);
    const std::string rulesPicture = collection.picture("tables/otrules.jpg", 30, 50);
    collection.picture("Flyers/otf1.jpg", 25, 40);
    collection.writeConfig("1", 8, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    QVERIFY(!child<QWidget>(form, "PanelRight")->isHidden());
    QVERIFY(!child<QWidget>(form, "Splitter")->isHidden());
    QCOMPARE(child<QWidget>(form, "Splitter")->toolTip(), QStringLiteral("Drag me to resize screenshot"));
    // Before a table is chosen there is no page to offer.
    QVERIFY(!child<QRadioButton>(form, "RadioButtonScreenshot")->isEnabled());

    clickRow(form, "Big Game 1.0");
    QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isEnabled() &&
            child<QRadioButton>(form, "RadioButtonRules")->isEnabled() &&
            child<QRadioButton>(form, "RadioButtonFlyer")->isEnabled());
    // The caption follows the number of flyers found: two give "Flyers" here, one gives "Flyer"
    // for Old Timer below.
    QCOMPARE(child<QRadioButton>(form, "RadioButtonFlyer")->text(), QStringLiteral("Flyers"));
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")),
             screenshot);  // beside the program first
    QVERIFY(!previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->isHidden());
    QVERIFY(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->isHidden() &&
            previewControl<QTextEdit>(form, "RichEditRules")->isHidden());
    QCOMPARE(form.windowTitle(), QStringLiteral("Tablecrate (6 tables shown) (Selected: Big Game.vpt)"));

    // The comma key: screenshot, rules, flyer 1, flyer 2, screenshot.
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonRules")->isChecked());
    QVERIFY(!previewControl<QTextEdit>(form, "RichEditRules")->isHidden());
    QVERIFY(previewControl<QTextEdit>(form, "RichEditRules")->toPlainText().contains("light the lanes"));
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonFlyer")->isChecked());
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer1);
    QVERIFY(!previewControl<TJPEGImage>(form, "JPEGImageFlyer")->isHidden() &&
            previewControl<QTextEdit>(form, "RichEditRules")->isHidden());
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer2);
    // Flyer 2 is the last one, so the key leaves the flyer page and starts over.
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isChecked());
    QVERIFY(!previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->isHidden() &&
            previewControl<TJPEGImage>(form, "JPEGImageFlyer")->isHidden());

    // Clicks on the flyer picture step through the flyers that exist.
    form.checkRadio(child<QRadioButton>(form, "RadioButtonFlyer"));
    // Coming back to the page starts at the first flyer again, although the second was the last
    // one seen.
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer1);
    QTest::mouseClick(previewControl<TJPEGImage>(form, "JPEGImageFlyer"), Qt::LeftButton);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer2);
    // After the last flyer a click returns to the first and stays on the page, where the comma key
    // would go on to the screenshot.
    QTest::mouseClick(previewControl<TJPEGImage>(form, "JPEGImageFlyer"), Qt::LeftButton);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer1);
    // The screenshot picture does nothing when clicked in the compact list.
    QTest::mouseClick(previewControl<TJPEGImage>(form, "JPEGImageScreenshot"), Qt::LeftButton);

    // Another table: the page stays; its missing files disable the buttons; a .jpg rules
    // file is a picture. The caption keeps one "Selected:" part.
    form.checkRadio(child<QRadioButton>(form, "RadioButtonRules"));
    clickRow(form, "Old Timer 2");
    QVERIFY(!child<QRadioButton>(form, "RadioButtonScreenshot")->isEnabled());
    QVERIFY(child<QRadioButton>(form, "RadioButtonRules")->isEnabled() &&
            child<QRadioButton>(form, "RadioButtonFlyer")->isEnabled());
    QCOMPARE(child<QRadioButton>(form, "RadioButtonFlyer")->text(), QStringLiteral("Flyer"));
    // The rules page has a text and a picture control, and just one of them may be visible,
    // depending on the kind of file.
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageRules")), rulesPicture);
    QVERIFY(!previewControl<TJPEGImage>(form, "JPEGImageRules")->isHidden() &&
            previewControl<QTextEdit>(form, "RichEditRules")->isHidden());
    QCOMPARE(form.windowTitle(), QStringLiteral("Tablecrate (6 tables shown) (Selected: Old Timer.vpt)"));
    QVERIFY(run.prompts.shown.empty());

    // A picture file that cannot be decoded: the error box, the program goes on.
    collection.dir.write("Screenshots/bg.jpg", "not a picture");
    // Old Timer has no screenshot and its button is disabled, so a click would do nothing.
    // checkRadio() sets the page directly.
    form.checkRadio(child<QRadioButton>(form, "RadioButtonScreenshot"));
    clickRow(form, "Big Game 1.0");
    // One message and no more, even though a readable bg.jpg also lies beside the table.
    QCOMPARE(run.prompts.shown.size(), std::size_t(1));
    QVERIFY(run.prompts.shown[0].text.find("bg.jpg") != std::string::npos);
}

void TestDisplayLists::compactListCommaKeySkipsMissingPages() {
    test::Collection collection;
    // Flyers 2 and 3 are marked as none ("-"): the comma key still leaves the flyer page.
    collection.dir.write("Tablecrate.dat",
                         collection.dir.read("Tablecrate.dat") +
                             "Dash\\1\\dash\\Di\\1999\\-\\Original\\dash.jpg/dashf1.jpg/-/-\\-\\y\r\n");
    collection.dir.write("tables/Dash.vpt", "dash");
    const std::string screenshot = collection.picture("Screenshots/dash.jpg", 40, 30);
    const std::string flyer = collection.picture("tables/dashf1.jpg", 20, 40);
    collection.writeConfig("1", 8, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    clickRow(form, "Dash 1");
    QVERIFY(!child<QRadioButton>(form, "RadioButtonRules")->isEnabled());
    QCOMPARE(child<QRadioButton>(form, "RadioButtonFlyer")->text(), QStringLiteral("Flyer"));
    // There are no rules, so one press goes from the screenshot straight to the flyer.
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonFlyer")->isChecked());
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageFlyer")), flyer);
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isChecked());
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), screenshot);

    // A table with nothing: every page disabled, nothing shown.
    clickRow(form, "Fantasy 1");
    QVERIFY(!child<QRadioButton>(form, "RadioButtonScreenshot")->isEnabled() &&
            !child<QRadioButton>(form, "RadioButtonRules")->isEnabled() &&
            !child<QRadioButton>(form, "RadioButtonFlyer")->isEnabled());
    // Hiding is not enough: the picture of the table before must also be dropped, or it could turn
    // up again under the wrong table.
    QVERIFY(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->isHidden() &&
            previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->isEmpty());
    // With no page available the search for the next one still has to end, and it ends on the
    // screenshot page.
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isChecked());
}

void TestDisplayLists::listMultiWindowPreview() {
    test::Collection collection;
    const std::string screenshot = collection.picture("Screenshots/bg.jpg", 40, 30);
    const std::string besideTable = collection.picture("tables/bg.jpg", 41, 30);
    const std::string flyer1 = collection.picture("tables/bgf1.jpg", 20, 40);
    const std::string flyer2 = collection.picture("more/bgf2.jpg", 22, 40);
    const std::string otFlyer = collection.picture("Flyers/otf1.jpg", 25, 40);
    const std::string rulesPicture = collection.picture("tables/otrules.jpg", 30, 50);
    collection.writeConfig("1", 4, {collection.tables()});
    RunningProgram run(collection);
    // Set in the running program, after the start but before the first table is clicked, so the
    // search for flyer 2 finds "more". Flyer 2 exists nowhere else.
    run.app.state.config.flyersDir = collection.dir / "more";
    TFormMain& form = run.form();
    TFormScreenshot* shots = run.app.formScreenshot;
    TFormRules* rules = run.app.formRules;
    // The preview controls have moved out of the main window and now belong to the separate ones.
    // The cast gives both sides of the comparison the same pointer type.
    QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->parentWidget(),
             static_cast<QWidget*>(shots));
    QCOMPARE(previewControl<QTextEdit>(form, "RichEditRules")->parentWidget(), static_cast<QWidget*>(rules));
    QVERIFY(child<QWidget>(form, "PanelRight")->isHidden());
    QVERIFY(child<QWidget>(form, "Splitter")->isHidden());

    clickRow(form, "Big Game 1.0");
    QVERIFY(!shots->isHidden());
    QCOMPARE(shots->windowTitle(), QStringLiteral("Big Game Screenshot and Flyers"));
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), screenshot);
    QVERIFY(!rules->isHidden());
    QCOMPARE(rules->windowTitle(), QStringLiteral("Big Game Rules"));
    QVERIFY(previewControl<QTextEdit>(form, "RichEditRules")->toPlainText().contains("light the lanes"));
    QVERIFY(!previewControl<QTextEdit>(form, "RichEditRules")->isHidden() &&
            previewControl<TJPEGImage>(form, "JPEGImageRules")->isHidden());

    // Clicks: flyer 1, flyer 2 (additional directory), then the screenshot beside the table.
    QTest::mouseClick(previewControl<TJPEGImage>(form, "JPEGImageScreenshot"), Qt::LeftButton);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), flyer1);
    QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), flyer2);
    QTest::mouseClick(previewControl<TJPEGImage>(form, "JPEGImageScreenshot"), Qt::LeftButton);
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), besideTable);
    QCOMPARE(shots->windowTitle(), QStringLiteral("Big Game Screenshot and Flyers"));

    // Only a flyer: it is shown in the screenshot window, the title is the name and a blank.
    clickRow(form, "Old Timer 2");
    QCOMPARE(shots->windowTitle(), QStringLiteral("Old Timer "));
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")), otFlyer);
    QCOMPARE(rules->windowTitle(), QStringLiteral("Old Timer Rules"));
    QCOMPARE(pictureOf(previewControl<TJPEGImage>(form, "JPEGImageRules")), rulesPicture);
    QVERIFY(!previewControl<TJPEGImage>(form, "JPEGImageRules")->isHidden() &&
            previewControl<QTextEdit>(form, "RichEditRules")->isHidden());

    // Nothing to show: both windows hidden.
    clickRow(form, "Fantasy 1");
    QVERIFY(shots->isHidden());
    QVERIFY(rules->isHidden());

    // Another display type takes the controls back into the main window.
    run.app.createDisplay(8);
    QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->parentWidget(),
             child<QWidget>(form, "PanelPictures"));
    QCOMPARE(previewControl<QTextEdit>(form, "RichEditRules")->parentWidget(),
             child<QWidget>(form, "PanelPictures"));
    QVERIFY(shots->isHidden() && rules->isHidden());
    QVERIFY(run.prompts.shown.empty());
}

void TestDisplayLists::clicksInTheListEnableTheCommands() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    // Rows but no selection (the selected row clicked off with Ctrl): enabled, captions
    // unchanged.
    QListWidget* list = child<QListWidget>(form, "ListBox");
    clickRow(form, "Fantasy 1");
    const QString caption = child<QPushButton>(form, "ButtonFavourites")->text();
    // Disabled by hand, so that only the handling of the click can have enabled them again.
    child<QPushButton>(form, "ButtonFavourites")->setEnabled(false);
    child<QAction>(form, "menuItemAddtoFavourites")->setEnabled(false);
    // A plain click on a selected row would keep it selected; with Ctrl held the row is switched
    // off.
    test::clickListItem(list, list->currentItem(), Qt::ControlModifier);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(child<QPushButton>(form, "ButtonFavourites")->isEnabled() &&
            child<QAction>(form, "menuItemAddtoFavourites")->isEnabled());
    QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(), caption);
    // An empty list disables them. The view reports clicks on rows only, so no mouse or key
    // event reaches the click handler of a list without rows: it is called directly.
    list->clear();
    form.ListBoxClick();
    QVERIFY(!child<QPushButton>(form, "ButtonFavourites")->isEnabled() &&
            !child<QPushButton>(form, "ButtonEdit")->isEnabled());
    QVERIFY(!child<QAction>(form, "menuItemAddtoFavourites")->isEnabled() &&
            !child<QAction>(form, "menuItemEdit")->isEnabled());
    // No table found at all: the message, an empty list, the count 0.
    run.app.state.vpTables.clear();
    run.app.state.fpTables.clear();
    form.display()->fillDisplay();
    // The whole list of messages is compared, so the steps before this must have stayed silent
    // too.
    QCOMPARE(run.prompts.messages(), std::vector<std::string>{"No table found!"});
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Information);
    QCOMPARE(form.windowTitle(), QStringLiteral("Tablecrate (0 tables shown)"));
}

// "?" (not yet known) and "-" (none) are no versions to show: the list and the grid name
// the table alone.
void TestDisplayLists::anUnknownVersionIsNotShown() {
    test::Collection collection;
    // The second field is the version, "?" in one record and "-" in the other; the remaining
    // fields are filled alike, so only the version can cause a difference.
    collection.dir.write("Tablecrate.dat",
                         "Twilight Zone\\?\\twilight\\Ann\\1993\\Bally\\VPinMame\\-\\-\\y\r\n"
                         "Black Knight\\-\\knight\\Ann\\1989\\Williams\\VPinMame\\-\\-\\y\r\n");
    collection.dir.write("tables/Twilight.vpt", "twilight table");
    collection.dir.write("tables/Knight.vpt", "knight table");
    for (int displayType : {0, 1}) {  // simple list, simple grid
        // The collection is kept and only its configuration is rewritten. The program is built
        // anew in each round, because the display type is taken from the configuration at the
        // start.
        collection.writeConfig("1", displayType, {collection.tables()});
        RunningProgram run(collection);
        if (displayType == 0) {
            const QStringList shown = listRows(child<QListWidget>(run.form(), "ListBox"));
            // contains() on a string list compares whole entries, so a row such as "Twilight Zone
            // ?" would not pass.
            QVERIFY2(shown.contains("Twilight Zone") && shown.contains("Black Knight"),
                     qPrintable(shown.join('|')));
        } else {
            auto* grid = child<TStringGridGV>(run.form(), "StringGrid");
            QStringList shown;
            // Row 0 is left out as the heading row; column 0 holds the text that names the table.
            for (int row = 1; row < grid->rowCount(); ++row)
                shown << QString::fromStdString(grid->cell(0, row));
            QVERIFY2(shown.contains("Twilight Zone") && shown.contains("Black Knight"),
                     qPrintable(shown.join('|')));
        }
        run.form().close();
    }
}

TABLECRATE_GUI_TEST(TestDisplayLists)
#include "test_display_lists.moc"
