// The report items of the "Extra" menu and the tools of the "Admin" menu, triggered as the
// user does, on a small collection in a temporary program directory.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "dialogs/gui/smalldialogs.h"
#include "display/gui/stringgridgv.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "maintenance/gui/editmodecommands.h"
#include "maintenance/gui/formexport.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"

using tc::test::child;

using namespace tc;

namespace {

// Runs the whole program over a small collection and uses its menus as a user would, looking up
// each action by object name and triggering it. Results are read from the report windows, the grid
// or the files written. Answers to questions and file dialogs are queued in ScriptedPrompts before
// the action that asks for them, because they are taken while that action runs. Edit-mode commands
// act on the selected cell or line, so a click comes before them. Each test starts its own Running
// and shares nothing with the others.
QAction* item(Application& app, const char* name) {
    QAction* action = app.formMain->findChild<QAction*>(QString::fromLatin1(name));
    if (!action) qFatal("no menu item %s", name);
    return action;
}

// Returns object names, not captions, in menu order. Tests can then check the order of items
// without depending on the wording or on shortcut marks.
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) names << action->objectName();
    return names;
}

// The program over the test collection with the compact list, started as a user starts it
// (arguments {"-admin"}: in the administrator mode); `prepare` changes the collection
// first.
struct Running {
    explicit Running(std::vector<std::string> arguments,
                     const std::function<void(test::Collection&)>& prepare = {})
        : scope(prompts) {
        // The order matters: the configuration is written first, prepare may then change or
        // replace files, and the program starts last so that it reads the final state. FormShow()
        // runs the start-up sequence that loads the tables.
        collection.writeConfig("1", 8, {collection.tables()});
        if (prepare) prepare(collection);
        app = std::make_unique<Application>(collection.program(), std::move(arguments));
        app->FormShow();
    }
    // Members are destroyed in reverse order, so the program goes first, then the prompt scope,
    // then the prompts, and the temporary collection last. Moving app further up would let it
    // outlive the prompts and files it uses.
    test::Collection collection;
    ScriptedPrompts prompts;
    PromptsScope scope;
    std::unique_ptr<Application> app;
};

}  // namespace

class TestMaintenanceMenus : public QObject {
    Q_OBJECT

private slots:
    void menusHoldTheItemsInOrder();
    void missingFilesAndNewerVersionsShowTheirReports();
    void databaseCheckAndStatisticsShowTheirResults();
    void crcListIsWrittenIntoTheChosenDirectory();
    void replaceToolAsksFirstAndShowsTheTablesAgain();
    void exportDialogMovesFieldsAndWritesTheShownTables();
    void editModeEditsMovesAndSavesTheDatabase();
    void editModeDeleteKeepsTheSelectionInPlace();
    void editModeCellsRefuseTheFieldSeparator();
};

void TestMaintenanceMenus::menusHoldTheItemsInOrder() {
    Running run({"-admin"});
    QVERIFY(child<QMenu>(run.app->formMain, "menuAdmin")->menuAction()->isVisible());
    const QStringList extra = itemNames(child<QMenu>(run.app->formMain, "menuExtra"));
    QCOMPARE(extra.mid(0, 4),
             (QStringList{"menuItemShowMissingFilesforExistingTables", "menuItemMissingFilesNeverKnown",
                          "menuItemShowNewerVersionsofExistingTables", "menuItemExportTableInformation"}));
    // The first four items hold positions 0 to 3, so anything above 3 means this entry comes after
    // them.
    QVERIFY(extra.indexOf("N4") > 3);
    const QStringList popup = itemNames(child<QMenu>(run.app->formMain, "PopupMenu"));
    QVERIFY(popup.indexOf("menuItemMarkDDclear") < popup.indexOf("menuItemStartTable"));
    QVERIFY(popup.indexOf("menuItemStartTable") < popup.indexOf("menuItemCopyCell"));
    // mid() with a start and no length takes everything to the end. These three items must
    // therefore close the popup menu, with nothing after them.
    QCOMPARE(popup.mid(popup.indexOf("menuItemCopyCell")),
             (QStringList{"menuItemCopyCell", "menuItemPasteCell", "menuItemSelect"}));
    // Compares the first ten entries and leaves the rest of the menu open, so items can be added
    // below them without changing this list.
    QCOMPARE(
        itemNames(child<QMenu>(run.app->formMain, "menuAdmin")).mid(0, 10),
        (QStringList{"menuItemCheckTableInformationFile", "CheckFPDataBase1",
                     "menuItemCalculateCRC32forDirectory", "menuItemCalculateMissingCRC32forDirectory",
                     "CalculateCRC32forDirectoryMissinginFPDataBase1", "ShowMissingScreenshotsForAllTables1",
                     "ShowMissingScreenshotsForAllFPTables1", "menuItemRepairdatfile",
                     "menuItemReplaceunneededbyinTablecratedat", "ReplaceunneededbyinTablecrateFPdat1"}));
    QCOMPARE(item(*run.app, "menuItemCalculateCRC32forDirectory")->text(),
             QStringLiteral("Calculate CRC32 for Directory..."));
}

void TestMaintenanceMenus::missingFilesAndNewerVersionsShowTheirReports() {
    // The picture is written before the program starts. It gives Big Game its screenshot but not
    // its flyer, so the report must name bgf1.jpg and leave out bg.jpg.
    Running run({}, [](test::Collection& collection) { collection.dir.write("Screenshots/bg.jpg", "x"); });

    item(*run.app, "menuItemShowMissingFilesforExistingTables")->trigger();
    QVERIFY(run.app->formShowText->isVisible());
    QCOMPARE(run.app->formShowText->windowTitle(), QStringLiteral("Missing Files"));
    const QString text = child<QPlainTextEdit>(run.app->formShowText, "Memo")->toPlainText();
    QVERIFY2(text.contains("Flyer  bgf1.jpg  not found for table  Big Game!"), qPrintable(text));
    QVERIFY2(text.contains("Screenshot  sr.jpg  not found for table  Space Race!"), qPrintable(text));
    QVERIFY2(!text.contains("Screenshot  bg.jpg"), qPrintable(text));
    // Fantasy's pictures are none ("-"): no files, unless the switch asks for them.
    QVERIFY2(!text.contains("Fantasy"), qPrintable(text));
    // Zero means that each busy state begun by the report has been ended again, so the program is
    // not left showing a wait cursor.
    QCOMPARE(run.prompts.busyDepth, 0);
    QAction* neverKnown = item(*run.app, "menuItemMissingFilesNeverKnown");
    QVERIFY(neverKnown->isCheckable() && !neverKnown->isChecked());
    // Triggering a checkable action flips it from off to on. The report is not redrawn by the
    // switch, so it is requested again on the next line.
    neverKnown->trigger();
    item(*run.app, "menuItemShowMissingFilesforExistingTables")->trigger();
    const QString withNeverKnown = child<QPlainTextEdit>(run.app->formShowText, "Memo")->toPlainText();
    // With the switch on, the "-" in Fantasy's picture field is reported as if it were a file
    // name.
    QVERIFY2(withNeverKnown.contains("Screenshot  -  not found for table  Fantasy!"),
             qPrintable(withNeverKnown));

    // This report reuses the same text window, so both the title and the contents must be
    // replaced.
    item(*run.app, "menuItemShowNewerVersionsofExistingTables")->trigger();
    QCOMPARE(run.app->formShowText->windowTitle(), QStringLiteral("Newer Versions"));
    QCOMPARE(child<QPlainTextEdit>(run.app->formShowText, "Memo")->toPlainText(),
             QStringLiteral("No newer versions found."));
}

void TestMaintenanceMenus::databaseCheckAndStatisticsShowTheirResults() {
    Running run({"-admin"});

    item(*run.app, "CheckFPDataBase1")->trigger();
    QVERIFY(run.app->formViewTextFile->isVisible());
    QCOMPARE(run.app->formViewTextFile->windowTitle(), QStringLiteral("Check Results"));
    QCOMPARE(child<QTextEdit>(run.app->formViewTextFile, "RichEdit")->toPlainText(),
             QStringLiteral("No problems found."));
    // isHidden() asks whether the panel itself was hidden, whatever the state of its window. A
    // plain result is shown without that panel.
    QVERIFY(child<QWidget>(run.app->formViewTextFile, "PanelBottom")->isHidden());

    item(*run.app, "menuItemCheckTableInformationFile")->trigger();
    // The collection's VP lines have ten fields without the trailing separator.
    QVERIFY2(child<QTextEdit>(run.app->formViewTextFile, "RichEdit")
                 ->toPlainText()
                 .contains("Error: Table information for table \"Big Game 1.0\" contains 10 entries!"),
             qPrintable(child<QTextEdit>(run.app->formViewTextFile, "RichEdit")->toPlainText()));

    // Despite the action's name, what is checked here is a statistics text with one line for each
    // of the two databases, shown in the window used by the check before.
    item(*run.app, "menuItemRepairdatfile")->trigger();
    QCOMPARE(run.app->formViewTextFile->windowTitle(), QStringLiteral("Statistics"));
    QCOMPARE(child<QTextEdit>(run.app->formViewTextFile, "RichEdit")->toPlainText(),
             QStringLiteral("Tablecrate.dat contains information about 3 unique tables and 0 versions.\n"
                            "Tablecrate.FPdat contains information about 1 unique tables and 0 versions.\n"));

    // This result goes to the plain text window and not to the one used for checks and statistics,
    // so the test reads a different form from here on.
    item(*run.app, "ShowMissingScreenshotsForAllFPTables1")->trigger();
    QCOMPARE(run.app->formShowText->windowTitle(), QStringLiteral("Missing Screenshots"));
    QVERIFY(child<QPlainTextEdit>(run.app->formShowText, "Memo")
                ->toPlainText()
                .contains("Screenshot sr.jpg not found for table Space Race!"));
}

void TestMaintenanceMenus::crcListIsWrittenIntoTheChosenDirectory() {
    Running run({"-admin"});

    // A queued nullopt stands for a cancelled dialog. It is used up by the next action that asks
    // for a text, so the list must not exist afterwards.
    run.prompts.texts.push_back(std::nullopt);  // cancelled: nothing written
    item(*run.app, "menuItemCalculateCRC32forDirectory")->trigger();
    QVERIFY(!std::filesystem::exists(run.collection.tables() + "CRC32s.txt"));

    // The path returned by tables() already ends in a separator, which is why the file name can be
    // appended directly here and in the checks.
    run.prompts.texts.push_back(run.collection.tables());
    item(*run.app, "CalculateCRC32forDirectoryMissinginFPDataBase1")->trigger();
    const std::string list = test::TempDir::readFile(run.collection.tables() + "CRC32s.txt");
    // Counts line ends, and with them the files listed. A line ends in a blank, the file name and
    // CR LF, as the search for the Space Race file shows.
    QCOMPARE(std::count(list.begin(), list.end(), '\n'), 6);
    QVERIFY(list.find(" Space Race.fpt\r\n") != std::string::npos);
    // The rules text lies among the tables but is no table file, so it must not be listed.
    QVERIFY(list.find("bgrules.txt") == std::string::npos);
}

void TestMaintenanceMenus::replaceToolAsksFirstAndShowsTheTablesAgain() {
    Running run({"-admin"}, [](test::Collection& collection) {
        // Two fields hold "?", the version and the authors. Both should become "-" in the result,
        // while the fields that already have a value or "-" stay unchanged.
        collection.dir.write("Tablecrate.FPdat",
                             "Space Race\\?\\space race\\?\\2006\\-\\Original\\sr.jpg\\-\\y\r\n");
    });
    // Remembered for the end of the test: the tool loads the tables anew, and afterwards the list
    // must hold as many entries as before.
    const int shownTables = child<QListWidget>(run.app->formMain, "ListBox")->count();
    QVERIFY(shownTables > 0);

    // Refusing the question must leave the disk alone. The backup file is the sign that the tool
    // has run, so its absence is checked here and its presence after the answer Yes.
    run.prompts.answers.push_back(PromptResult::No);
    item(*run.app, "ReplaceunneededbyinTablecrateFPdat1")->trigger();
    QVERIFY(!std::filesystem::exists(run.collection.program() + "Tablecrate.FPdat.bak"));

    run.prompts.answers.push_back(PromptResult::Yes);
    item(*run.app, "ReplaceunneededbyinTablecrateFPdat1")->trigger();
    QCOMPARE(run.app->formViewTextFile->windowTitle(), QStringLiteral("Results"));
    QVERIFY(std::filesystem::exists(run.collection.program() + "Tablecrate.FPdat.bak"));
    // The found table knows no more than the database: "?" becomes "-".
    QCOMPARE(QString::fromStdString(test::TempDir::readFile(run.collection.program() + "Tablecrate.FPdat")),
             QStringLiteral("Space Race\\-\\space race\\-\\2006\\-\\Original\\sr.jpg\\-\\y\r\n"));
    QCOMPARE(child<QListWidget>(run.app->formMain, "ListBox")->count(), shownTables);
    QCOMPARE(run.prompts.busyDepth, 0);
}

namespace {

// Clicks the middle of a row with the given keys held. In a list that allows several selections, a
// plain click selects just that row, Control adds one, and Shift extends the selection to it.
void clickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

QStringList texts(const QListWidget* list) {
    QStringList result;
    for (int row = 0; row < list->count(); ++row) result << list->item(row)->text();
    return result;
}

}  // namespace

void TestMaintenanceMenus::exportDialogMovesFieldsAndWritesTheShownTables() {
    Running run({});
    // FormShow() has run the start-up sequence, but the window still has to be shown, since the
    // dialog and its lists are used with real mouse clicks.
    run.app->formMain->show();

    item(*run.app, "menuItemExportTableInformation")->trigger();
    TFormExport* dialog = run.app->formExport;
    QVERIFY(dialog->isVisible());
    // A dialog that is not modal lets trigger() return while it is open, so the test can go on and
    // click in it.
    QVERIFY(!dialog->isModal());
    QCOMPARE(child<QListWidget>(dialog, "ListBoxAvailable")->count(), 10);
    QVERIFY(child<QRadioButton>(dialog, "RadioButtonOnlyAvailable")->isChecked());

    // Nothing is selected yet, so the move is refused with a message. The messages pile up over
    // the test, which is why the last one is compared.
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonRight"), Qt::LeftButton);
    QCOMPARE(run.prompts.messages().back(),
             std::string("You have to select an entry in the list of available fields first!"));
    // Refused because no field has been chosen. The dialog stays open, unlike after a successful
    // or a cancelled save.
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonSave"), Qt::LeftButton);
    QCOMPARE(run.prompts.messages().back(),
             std::string("You have to put some fields in the list of fields to be exported first!"));
    QVERIFY(dialog->isVisible());

    clickItem(child<QListWidget>(dialog, "ListBoxAvailable"), 0);
    clickItem(child<QListWidget>(dialog, "ListBoxAvailable"), 4, Qt::ControlModifier);
    // The plain click on row 0 and the two Control clicks select rows 0, 4 and 8 together. Moving
    // these three leaves 10 - 3 = 7 available fields, and they arrive in list order.
    clickItem(child<QListWidget>(dialog, "ListBoxAvailable"), 8, Qt::ControlModifier);
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonRight"), Qt::LeftButton);
    QCOMPARE(texts(child<QListWidget>(dialog, "ListBoxToBeExported")),
             (QStringList{"Table Name", "Year", "Flyer File Name(s)"}));
    QCOMPARE(child<QListWidget>(dialog, "ListBoxAvailable")->count(), 7);
    QVERIFY(!texts(child<QListWidget>(dialog, "ListBoxAvailable")).contains("Year"));

    // The run of Year and the flyers moves up; at the top nothing more happens.
    clickItem(child<QListWidget>(dialog, "ListBoxToBeExported"), 1);
    // Shift extends the selection from row 1 to row 2. Both rows move as one block past "Table
    // Name" and keep their own order.
    clickItem(child<QListWidget>(dialog, "ListBoxToBeExported"), 2, Qt::ShiftModifier);
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonAbove"), Qt::LeftButton);
    QCOMPARE(texts(child<QListWidget>(dialog, "ListBoxToBeExported")),
             (QStringList{"Year", "Flyer File Name(s)", "Table Name"}));
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonAbove"), Qt::LeftButton);
    QCOMPARE(texts(child<QListWidget>(dialog, "ListBoxToBeExported")),
             (QStringList{"Year", "Flyer File Name(s)", "Table Name"}));
    // The selection travels with the moved fields, so pressing the button repeatedly keeps moving
    // the same block.
    QVERIFY(child<QListWidget>(dialog, "ListBoxToBeExported")->item(0)->isSelected() &&
            child<QListWidget>(dialog, "ListBoxToBeExported")->item(1)->isSelected());
    // A plain click drops the block and selects just "Year". Moving it down exchanges it with the
    // flyer field beneath.
    clickItem(child<QListWidget>(dialog, "ListBoxToBeExported"), 0);
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonBelow"), Qt::LeftButton);
    QCOMPARE(texts(child<QListWidget>(dialog, "ListBoxToBeExported")),
             (QStringList{"Flyer File Name(s)", "Year", "Table Name"}));
    // The flyers go back to the end of the available fields.
    clickItem(child<QListWidget>(dialog, "ListBoxToBeExported"), 0);
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonLeft"), Qt::LeftButton);
    QCOMPARE(texts(child<QListWidget>(dialog, "ListBoxAvailable")).back(),
             QStringLiteral("Flyer File Name(s)"));

    // The name is given without an extension, and the file is then found as export.csv, so the
    // save adds the ending. A name that has one, such as fp.txt further down, is kept.
    run.prompts.texts.push_back(run.collection.dir / "export");
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonSave"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    const std::string written = test::TempDir::readFile(run.collection.dir / "export.csv");
    // The heading line has the chosen fields in their final order. The flyers were moved back
    // before saving, so two columns remain.
    QString expected = "Year;Table Name\r\n";
    // Rebuilds the expected lines in the order of the list on screen. A list text is the name,
    // followed by a blank and the version if there is one, and is looked up among the found tables
    // of both families.
    for (int row = 0; row < child<QListWidget>(run.app->formMain, "ListBox")->count(); ++row) {
        const TableRecord* entry = nullptr;
        for (const TableList* list : {&run.app->state.vpTables, &run.app->state.fpTables})
            for (const TableRecord& table : *list)
                if (QString::fromStdString(table.name + (table.version.empty() ? "" : " " + table.version)) ==
                    child<QListWidget>(run.app->formMain, "ListBox")->item(row)->text())
                    entry = &table;
        // Without a match the pointer is still null, so the test stops here before the entry is
        // read.
        QVERIFY(entry);
        expected += QString::fromStdString(entry->year + ";" + entry->name + "\r\n");
    }
    QCOMPARE(QString::fromStdString(written), expected);
    // A fixed line, independent of the loop above, which takes its values from the program's own
    // lists.
    QVERIFY(written.find("1980;Big Game\r\n") != std::string::npos);

    // The whole Future Pinball database; a cancelled file dialog closes the dialog too.
    item(*run.app, "menuItemExportTableInformation")->trigger();
    // On the indicator: the button answers clicks on its indicator and caption only.
    QTest::mouseClick(child<QRadioButton>(dialog, "RadioButtonFPDataBase"), Qt::LeftButton, {},
                      QPoint(6, child<QRadioButton>(dialog, "RadioButtonFPDataBase")->height() / 2));
    QVERIFY(child<QRadioButton>(dialog, "RadioButtonFPDataBase")->isChecked());
    run.prompts.texts.push_back(run.collection.dir / "fp.txt");
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonSave"), Qt::LeftButton);
    // The dialog was opened a second time, yet the chosen fields and their order are still those
    // of the first export. The source is now the database, whose single table gives one line below
    // the heading.
    QCOMPARE(QString::fromStdString(test::TempDir::readFile(run.collection.dir / "fp.txt")),
             QStringLiteral("Year;Table Name\r\n2006;Space Race\r\n"));
    item(*run.app, "menuItemExportTableInformation")->trigger();
    // A cancelled file dialog, queued before the click that opens it.
    run.prompts.texts.push_back(std::nullopt);
    QTest::mouseClick(child<QPushButton>(dialog, "ButtonSave"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

namespace {

// Takes a grid row, where 1 is the first table, and turns it into a model row by subtracting one.
// The row must be in view, since the click goes to its position on screen.
void clickCell(TStringGridGV* grid, int col, int row) {
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

// Column 2 holds the name and column 3 the version. The result is the first matching row, so at
// least 1, or -1 when there is none, which lets callers test for a value above 0.
int rowOf(TStringGridGV* grid, const std::string& name, const std::string& version) {
    for (int row = 1; row < grid->rowCount(); ++row)
        if (grid->cell(2, row) == name && grid->cell(3, row) == version) return row;
    return -1;
}

}  // namespace

void TestMaintenanceMenus::editModeEditsMovesAndSavesTheDatabase() {
    Running run({"-admin"});
    run.app->formMain->show();
    // Read before edit mode is switched on, to be compared with the backup that saving leaves
    // behind.
    const std::string before = test::TempDir::readFile(run.collection.program() + "Tablecrate.dat");
    TStringGridGV* grid = child<TStringGridGV>(run.app->formMain, "StringGrid");
    // Gets the item through the form's popupItem() and checks that it is visible before triggering
    // it, since a user could not choose a hidden item. An unknown name ends the run with that name
    // in the message.
    auto popup = [&](const char* name) {
        QAction* action = run.app->formMain->popupItem(name);
        if (!action) qFatal("no popup item %s", name);
        QVERIFY(action->isVisible());
        action->trigger();
    };

    QVERIFY(child<QPushButton>(run.app->formMain, "ButtonSaveTablecrateDat")->isHidden());
    item(*run.app, "menuItemTablecratedatEditMode")->trigger();
    QVERIFY(item(*run.app, "menuItemTablecratedatEditMode")->isChecked());
    QVERIFY(child<QPushButton>(run.app->formMain, "ButtonSaveTablecrateDat")->isVisible());
    QVERIFY(run.app->state.editModeOn);
    QCOMPARE(grid->colCount(), 14);
    // Looked up once edit mode has filled the grid. The numbers stay valid until the row is moved,
    // because the row added in between goes below Fantasy and is deleted again.
    const int fantasy = rowOf(grid, "Fantasy", "1");
    const int oldTimer = rowOf(grid, "Old Timer", "2");
    QVERIFY(fantasy > 0 && oldTimer > 0);
    const int rows = grid->rowCount();

    // Latest, mark, copy and paste of a cell, a company from "Select...".
    clickCell(grid, 2, fantasy);
    popup("menuItemSetLatestToN");
    popup("menuItemMarkDDx");
    // Column 11 is the latest mark and column 12 the DD mark. Both commands act on the line of the
    // selected cell, although the click was in the name column.
    QCOMPARE(grid->cell(11, fantasy), std::string("n"));
    QCOMPARE(grid->cell(12, fantasy), std::string("x"));
    clickCell(grid, 5, oldTimer);  // Author(s): Ann
    popup("menuItemCopyCell");
    // The copied text is kept in the program's own state. Pasting puts it into whichever cell is
    // selected then, here the same column of another line.
    QCOMPARE(run.app->state.cellClipboard, std::string("Ann"));
    clickCell(grid, 5, fantasy);
    popup("menuItemPasteCell");
    QCOMPARE(grid->cell(5, fantasy), std::string("Ann"));
    clickCell(grid, 7, fantasy);
    run.app->formMain->findChild<QAction*>("menuItemBallyManufacturingCorporation")->trigger();
    QCOMPARE(grid->cell(7, fantasy), std::string("Bally Manufacturing Corporation"));

    // A new row below, then deleted again.
    clickCell(grid, 2, fantasy);
    popup("menuItemAddEntryBelowSelected");
    QCOMPARE(grid->rowCount(), rows + 1);
    QCOMPARE(grid->cell(2, fantasy + 1), std::string());
    // The new line must be selected before deleting, as the command removes the selected line. The
    // row count returning to its old value shows that one line was added and one removed.
    clickCell(grid, 2, fantasy + 1);
    popup("menuItemDeleteEntry");
    QCOMPARE(grid->rowCount(), rows);

    // Fantasy moves above the first row.
    clickCell(grid, 2, fantasy);
    popup("menuItemCopyEntryselectnewposition");
    // Copying merely remembers the line number, and nothing moves until a target is chosen. After
    // the move it is -1 again, so one copy serves one move.
    QCOMPARE(run.app->editModeCommands->copiedLine(), fantasy);
    clickCell(grid, 2, 1);
    const std::string first = grid->cell(2, 1);
    popup("menuItemMoveCopiedEntryAboveSelected");
    QCOMPARE(grid->cell(2, 1), std::string("Fantasy"));
    QCOMPARE(grid->cell(2, 2), first);
    // The line is taken from its old place as well as put in the new one. Fantasy is now row 1,
    // the former first line is row 2 and the total is unchanged.
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(run.app->editModeCommands->copiedLine(), -1);

    QTest::mouseClick(child<QPushButton>(run.app->formMain, "ButtonSaveTablecrateDat"), Qt::LeftButton);
    // Saving keeps the previous file under a second name, byte for byte, before the new contents
    // take its place.
    QCOMPARE(test::TempDir::readFile(run.collection.program() + "Tablecrate.dat.old"), before);
    const std::string saved = test::TempDir::readFile(run.collection.program() + "Tablecrate.dat");
    // Searching backwards from position 0 can match only at the start, so Fantasy must be the
    // first line of the file. The line shows all the edits together: the pasted author, the chosen
    // company, "n" and "x".
    QVERIFY2(
        saved.rfind(
            "Fantasy\\1\\fantasy\\Ann\\2005\\Bally Manufacturing Corporation\\Original\\-\\-\\n\\x\\\r\n",
            0) == 0,
        saved.c_str());

    // The same action switches edit mode off. The save button disappears and the normal list is
    // filled with tables again.
    item(*run.app, "menuItemTablecratedatEditMode")->trigger();
    QVERIFY(!run.app->state.editModeOn);
    QVERIFY(child<QPushButton>(run.app->formMain, "ButtonSaveTablecrateDat")->isHidden());
    QVERIFY(child<QListWidget>(run.app->formMain, "ListBox")->count() > 0);
}

namespace {

// A database of 80 tables, "Table 00" to "Table 79": taller than the grid's view.
void manyTables(test::Collection& collection) {
    std::string lines;
    for (int n = 0; n < 80; ++n) {
        // Pads to two digits, so 7 becomes "07" and the names sort in number order. The lines have
        // ten fields, and prepare runs before the program starts, so this file replaces the
        // collection's own database.
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        lines += "Table " + number + "\\1\\search" + number + "\\Ann\\1990\\-\\Original\\-\\-\\y\r\n";
    }
    collection.dir.write("Tablecrate.dat", lines);
}

}  // namespace

// "Delete Entry" leaves the selection where the deleted line was (the next line, the one
// above at the end) and the view where it was: the next command acts on the line in sight.
void TestMaintenanceMenus::editModeDeleteKeepsTheSelectionInPlace() {
    Running run({"-admin"}, manyTables);
    // A fixed size keeps the number of visible lines small on any screen. The checks below need a
    // grid that really has to scroll.
    run.app->formMain->resize(700, 500);
    run.app->formMain->show();
    TStringGridGV* grid = child<TStringGridGV>(run.app->formMain, "StringGrid");
    item(*run.app, "menuItemTablecratedatEditMode")->trigger();
    const int rows = grid->rowCount();
    // The heading and the 80 database lines make at least 81 rows.
    QVERIFY(rows > 80);
    QVERIFY(grid->visibleRowCount() < 40);
    const int row = rowOf(grid, "Table 40", "1");
    QVERIFY(row > 30 && row + 1 < rows);
    // Puts the chosen line five rows below the top of the view, so that it can be clicked and the
    // view is scrolled away from the start. The top row is read back to make sure the position was
    // accepted.
    grid->setTopRow(row - 5);
    const int top = grid->topRow();
    QCOMPARE(top, row - 5);
    const std::string next = grid->cell(2, row + 1);
    clickCell(grid, 2, row);
    run.app->formMain->popupItem("menuItemDeleteEntry")->trigger();
    QCOMPARE(grid->rowCount(), rows - 1);
    QCOMPARE(rowOf(grid, "Table 40", "1"), -1);
    // The row number stays the same while the lines below move up by one, so the selection now
    // lies on the line that was next. The column stays 2 as well.
    QCOMPARE(grid->selectedRow(), row);
    QCOMPARE(grid->cell(2, row), next);
    QCOMPARE(grid->selectionLeft(), 2);
    QCOMPARE(grid->topRow(), top);

    // The last line: the one above it is selected.
    grid->setTopRow(grid->rowCount());
    // The row asked for lies beyond the end, so the view stops as far down as it can. The position
    // it really took is read here for the comparison after the delete.
    const int lastTop = grid->topRow();
    // The row count includes the heading, so the last line has the number one below it.
    const int last = grid->rowCount() - 1;
    const std::string above = grid->cell(2, last - 1);
    clickCell(grid, 2, last);
    run.app->formMain->popupItem("menuItemDeleteEntry")->trigger();
    QCOMPARE(grid->selectedRow(), last - 1);
    QCOMPARE(grid->cell(2, grid->selectedRow()), above);
    // The grid is one row shorter, so the lowest possible top row may be one less than before. A
    // larger jump would mean that the view was thrown back.
    QVERIFY2(grid->topRow() >= lastTop - 1, qPrintable(QString("%1 < %2").arg(grid->topRow()).arg(lastTop)));
}

// The field separator "\\" cannot be typed into a cell (it would split the saved line): the
// cell refuses it and says why.
void TestMaintenanceMenus::editModeCellsRefuseTheFieldSeparator() {
    Running run({"-admin"});
    run.app->formMain->show();
    // The typed keys and the cell's editor depend on keyboard focus, which a window gets when it
    // becomes active.
    QVERIFY(QTest::qWaitForWindowActive(run.app->formMain));
    TStringGridGV* grid = child<TStringGridGV>(run.app->formMain, "StringGrid");
    item(*run.app, "menuItemTablecratedatEditMode")->trigger();
    const int fantasy = rowOf(grid, "Fantasy", "1");
    clickCell(grid, 5, fantasy);  // Author(s)
    // A typed key opens the cell's editor with that key.
    QTest::keyClick(grid, Qt::Key_A, Qt::NoModifier);
    // The editor is created by the key press as a child of the grid, so it can be found only after
    // that key. It already contains the "a".
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The backslash between the two letters is dropped and typing goes on, so together with the
    // first key the cell ends up as "abc".
    QTest::keyClicks(editor, "b\\c");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->cell(5, fantasy), std::string("abc"));  // the editor closes after the key
    QCOMPARE(
        run.prompts.messages(),
        std::vector<std::string>{
            "The character \"\\\" separates the fields of the data base and cannot be typed into a cell."});
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Warning);
    // Also as the first key of a cell.
    clickCell(grid, 7, fantasy);
    QTest::keyClick(grid, '\\');
    // The refused first key may or may not have opened an editor. If a visible one is found it is
    // closed with Return, and a hidden one left from the first cell gets no key.
    if (QLineEdit* second = grid->findChild<QLineEdit*>(); second && second->isVisible())
        QTest::keyClick(second, Qt::Key_Return);
    QTest::qWait(50);
    // The old text of the cell is not compared. What counts is that no separator has reached it,
    // since that would add a field to the saved line.
    QVERIFY(grid->cell(7, fantasy).find('\\') == std::string::npos);
    // One message came from typing inside the editor and one from the first key, so both ways into
    // the cell give the warning once.
    QCOMPARE(run.prompts.messages().size(), std::size_t(2));
}

TABLECRATE_GUI_TEST(TestMaintenanceMenus)
#include "test_maintenance_menus.moc"
