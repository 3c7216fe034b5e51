// The table a user points at is the table every part of the main window names: clicks,
// arrow keys and right-clicks in the tree and the grid, heading clicks that sort, refills,
// and renaming by the edit dialog, all through real mouse and key events on the running
// program. Also the grid's columns at the font in use.
#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "display/gui/jpegimage.h"
#include "display/gui/maindisplay.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "display/preview.h"
#include "display/settings.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"

using tc::test::child;
using tc::test::previewControl;

using namespace tc;

namespace {

// One running program over the test collection, its window shown as the program does.
struct Running {
    // Pictures, simulator and configuration are written first, because the Application reads the
    // directory when it is built and shown.
    Running(test::Collection& collection, int displayType) : scope(prompts) {
        collection.picture("Screenshots/bg.jpg", 40, 30);
        collection.picture("Screenshots/ot.jpg", 40, 30);
        simulator = collection.standInSimulator("VPinballX_GL");
        // The configuration is named "1"; tests that write or read a display settings file use the
        // same name to reach the file of this run.
        collection.writeConfig("1", displayType, {collection.tables()}, simulator, "", false);
        app = std::make_unique<Application>(collection.program(), std::vector<std::string>{});
        // A fixed size gives the views the same room in each run, so the rows to be clicked do not
        // depend on a default size.
        form().resize(1000, 600);
        form().show();
        app->FormShow();
        // Mouse positions are taken from the layout, which is settled only once the window is on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    TFormMain& form() { return *app->formMain; }
    TMainDisplay& display() { return *app->formMain->display(); }

    // The order of the members matters. The scope refers to the prompts, so they are built before
    // it, and destruction runs backwards: the Application goes first, while its prompts and modal
    // answers still exist.
    ScriptedPrompts prompts;
    PromptsScope scope;
    test::ModalAnswers modal;
    std::string simulator;
    std::unique_ptr<Application> app;
};

using test::waitForFile;

QString fileNameOf(const TableNode* entry) {
    return QString::fromStdString(std::filesystem::path(entry->info.filepath).filename().string());
}

// Searches all levels for the whole text and returns the first match, or null if there is none,
// which callers check before they click.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void clickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    // The rectangle is in viewport coordinates, so a node scrolled out of sight would be clicked
    // outside the view. Scrolling comes first, and the position is worked out after it.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Row 0 is the heading, so the search starts at 1. The result is -1 if no row has the text, and
// callers therefore test for more than 0.
int gridRowOf(TStringGridGV* grid, const std::string& cellText) {
    for (int row = 1; row < grid->rowCount(); ++row)
        if (grid->cell(0, row) == cellText) return row;
    return -1;
}

QPoint gridCellCentre(TStringGridGV* grid, int row, int column = 0) {
    // The grid counts its heading as row 0 while the model has data rows only: grid row 3 is model
    // row 2.
    grid->scrollTo(grid->model()->index(row - 1, column));
    return grid->visualRect(grid->model()->index(row - 1, column)).center();
}

// A right press, the context menu the window system sends after it, and the release.
void rightClick(QWidget* viewport, const QPoint& at) {
    // The menu event is sent between press and release, so the selection made by the press is what
    // the popup menu finds. Its position is needed twice, inside the viewport and on the screen.
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
}

void clickHeading(TStringGridGV* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    // The centre of the section is clicked, since a press near its edge would start resizing the
    // column instead of sorting.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// What the window shows for the selected table: the caption, the preview of the compact
// types, the screenshot window of the multi-window types, the favourites caption.
void expectShown(Running& run, const TableNode* entry) {
    // Checks the parts of the window against one entry, given as a pointer: the display must have
    // that very node selected, not an equal one. A failed check ends this function but not the
    // test that called it.
    TFormMain& form = run.form();
    const int type = run.display().typeNumber();
    QVERIFY(entry);
    QCOMPARE(run.display().selectedEntry(), entry);
    // The expected picture is looked up from the record. An empty result means that the table has
    // no screenshot, and the preview's file name must then be empty as well.
    const std::string screenshot = findScreenshot(run.app->state.programDir, entry->info);
    if (type == kCompactGrid || type == kCompactTree || type == kCompactList) {
        QVERIFY2(form.windowTitle().endsWith("(Selected: " + fileNameOf(entry) + ")"),
                 qPrintable(form.windowTitle()));
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), screenshot);
    }
    if (type == kGridMultiWindow || type == kTreeMultiWindow || type == kListMultiWindow) {
        // The screenshot window has to be hidden for a table without a picture, so that the
        // previous table's picture does not remain beside the new selection.
        QCOMPARE(form.formScreenshot->isVisible(), !screenshot.empty());
        if (!screenshot.empty()) {
            QVERIFY(form.formScreenshot->windowTitle().startsWith(QString::fromStdString(entry->info.name)));
            QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), screenshot);
        }
    }
    if (type != kSimpleTree)
        QCOMPARE(child<QPushButton>(form, "ButtonFavourites")->text(),
                 QString(entry->info.favourite ? "Delete from Favourites" : "Add to Favourites"));
}

// Shared by the data functions of the grid tests, so each of them runs over the same three display
// types.
void addGridTypes() {
    QTest::addColumn<int>("type");
    QTest::newRow("simple grid") << int(kSimpleGrid);
    QTest::newRow("compact grid") << int(kCompactGrid);
    QTest::newRow("grid multi window") << int(kGridMultiWindow);
}

// Clicks the table's row or node in the view of the running display type.
void clickTable(Running& run, const QString& text) {
    TFormMain& form = run.form();
    // The switch goes by the view and not by the type, since several display types share one view:
    // compact grid and grid multi window both end in the Grid case.
    switch (displayLayout(run.display().typeNumber()).view) {
        case DisplayView::List: {
            auto* list = form.findChild<QListWidget*>("ListBox");
            // The text must match the whole row, version included: "Old Timer 2", not "Old Timer".
            const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(text));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(found.first()).center());
            break;
        }
        case DisplayView::Tree: {
            auto* tree = form.findChild<QTreeWidget*>("TreeView");
            QTreeWidgetItem* node = findNode(tree, text);
            QVERIFY2(node, qPrintable(text));
            clickNode(tree, node);
            break;
        }
        case DisplayView::Grid: {
            auto* grid = form.findChild<TStringGridGV*>("StringGrid");
            // Rows move when the grid is sorted, so the row is looked up by its text at each
            // click.
            const int row = gridRowOf(grid, text.toStdString());
            QVERIFY2(row > 0, qPrintable(text));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, gridCellCentre(grid, row));
            break;
        }
    }
}

// "Edit" for the selected table; the dialog gets the new name and is saved.
void renameThroughTheEditButton(Running& run, const QString& name) {
    // The handler stays set after this function has returned, so the name is captured as a copy.
    // The reference to run is good for as long, because the answers object is a member of it.
    run.modal.setHandler([&run, name](QWidget* window) {
        // A window other than the edit dialog, such as a message, is closed so that the click
        // below can return.
        if (window != run.app->formEdit) {
            window->close();
            return;
        }
        child<QLineEdit>(run.app->formEdit, "EditName")->setText(name);
        QTest::mouseClick(child<QPushButton>(run.app->formEdit, "ButtonSave"), Qt::LeftButton);
    });
    // The handler has to be in place before this click, which opens the modal dialog. Callers wait
    // for the new name with QTRY_COMPARE before they look at the view.
    QTest::mouseClick(child<QPushButton>(run.form(), "ButtonEdit"), Qt::LeftButton);
}

}  // namespace

class TestSelectionEvents : public QObject {
    Q_OBJECT

private slots:
    void treeClicksShowTheClickedTable_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("compact tree") << int(kCompactTree);
        QTest::newRow("tree multi window") << int(kTreeMultiWindow);
    }
    void treeClicksShowTheClickedTable() {
        QFETCH(int, type);
        test::Collection collection;
        Running run(collection, type);
        QTreeWidget* tree = child<QTreeWidget>(run.form(), "TreeView");
        // "Old Timer 2" comes first and last, so the window also has to return to a table it
        // showed before. It is then the selected table for the favourites button below.
        for (const char* text : {"Old Timer 2", "Big Game 1.0", "Fantasy 1", "Old Timer 2"}) {
            QTreeWidgetItem* node = findNode(tree, text);
            QVERIFY2(node, text);
            clickNode(tree, node);
            QCOMPARE(tree->currentItem(), node);
            expectShown(run, treeItemEntry(node));
        }
        // The favourites button acts on the table shown, and its caption follows at once.
        QTest::mouseClick(child<QPushButton>(run.form(), "ButtonFavourites"), Qt::LeftButton);
        // The node is looked up again by its text, so the check does not depend on the button
        // leaving the tree's items as they were.
        TableNode* oldTimer = treeItemEntry(findNode(tree, "Old Timer 2"));
        // The flag is a byte, and QCOMPARE needs the same type on both sides, hence the cast.
        QCOMPARE(oldTimer->info.favourite, std::uint8_t(1));
        QCOMPARE(child<QPushButton>(run.form(), "ButtonFavourites")->text(),
                 QString("Delete from Favourites"));
        QTreeWidgetItem* bigGame = findNode(tree, "Big Game 1.0");
        clickNode(tree, bigGame);
        expectShown(run, treeItemEntry(bigGame));
        // The button changed the flag of the table selected at that time; the table clicked
        // afterwards must still be without it.
        QCOMPARE(treeItemEntry(bigGame)->info.favourite, std::uint8_t(0));
        // Arrow keys move the selection and the preview together.
        QTest::keyClick(tree->viewport(), Qt::Key_Down);
        // Makes sure that the key moved the selection, since the next check would also pass if it
        // had stayed on the same table.
        QVERIFY(tree->currentItem() != bigGame);
        expectShown(run, treeItemEntry(tree->currentItem()));
        // A right-click selects the table for the popup menu, preview and all.
        QTreeWidgetItem* fantasy = findNode(tree, "Fantasy 1");
        rightClick(tree->viewport(), tree->visualItemRect(fantasy).center());
        QVERIFY(child<QMenu>(run.form(), "PopupMenu")->isVisible());
        expectShown(run, treeItemEntry(fantasy));
        // An open popup menu catches mouse and keys, so it is hidden before the test goes on or
        // ends.
        child<QMenu>(run.form(), "PopupMenu")->hide();
    }

    void treeExpandsInformationLinesWhenOpened() {
        test::Collection collection;
        Running run(collection, kCompactTree);
        QTreeWidget* tree = child<QTreeWidget>(run.form(), "TreeView");
        QTreeWidgetItem* node = findNode(tree, "Old Timer 2");
        // A table shows that it can be opened before its lines exist.
        QCOMPARE(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // Home moves the current item to the top first, so that the click on the node is a real
        // change of selection.
        QTest::keyClick(tree->viewport(), Qt::Key_Home);
        clickNode(tree, node);
        QTest::keyClick(tree->viewport(), Qt::Key_Right);  // opens the node
        QVERIFY(node->isExpanded());
        QStringList lines;
        // The lines are made when the node opens, so they are read after it has expanded.
        for (int i = 0; i < node->childCount(); ++i) lines << node->child(i)->text(0);
        // The comparison covers the number and the order of the lines. The file date comes from
        // the record, because it depends on when the test file was written.
        QCOMPARE(lines,
                 QStringList({"Author(s):  Ann", "Company:  Gottlieb",
                              "File Date:  " + QString::fromStdString(treeItemEntry(node)->info.filedate),
                              "Type:  Historic", "Year:  1960"}));
        // An information line stands for its table but does not change the preview.
        clickNode(tree, node->child(0));
        QCOMPARE(run.display().selectedEntry(), treeItemEntry(node));
        QVERIFY(run.form().windowTitle().endsWith("(Selected: Old Timer.vpt)"));
    }

    void randomTableInTheTreeCountsLinesNotOpenedYet() {
        test::Collection collection;
        Running run(collection, kSimpleTree);
        QTreeWidget* tree = child<QTreeWidget>(run.form(), "TreeView");
        // Six tables with five or six lines each: nearly every pick is a line, which is made
        // when it is picked; a line starts nothing.
        int linePicks = 0;
        // With at least 30 lines to 6 tables, an even pick hits a table at most once in six times.
        // Forty picks without a line would then have a chance of (1/6) to the power of 40, so the
        // test can rely on chance.
        for (int play = 0; play < 40; ++play) {
            run.form().findChild<QAction*>("menuItemPlayRandomTable")->trigger();
            QTreeWidgetItem* picked = tree->currentItem();
            // Each pick must leave a node that is both current and selected, also when its line
            // had to be made first.
            QVERIFY(picked && picked->isSelected());
            // A line is told by its missing entry and by a parent that has one.
            if (!treeItemEntry(picked) && picked->parent() && treeItemEntry(picked->parent())) ++linePicks;
        }
        QVERIFY(linePicks > 0);
    }

    void gridRightClickSelectsTheRowForThePopup_data() { addGridTypes(); }
    void gridRightClickSelectsTheRowForThePopup() {
        QFETCH(int, type);
        test::Collection collection;
        Running run(collection, type);
        TStringGridGV* grid = child<TStringGridGV>(run.form(), "StringGrid");
        const int row = gridRowOf(grid, "Old Timer 2");
        QVERIFY(row > 0);
        // The row must not be selected yet, or the right-click would have nothing to prove.
        QVERIFY(grid->selectedRow() != row);
        // A favourite, so that the favourites caption changes with the selection.
        static_cast<TableNode*>(grid->object(0, row))->info.favourite = 1;
        // The click goes to column 2, not to the name: any cell has to select its whole row.
        const QPoint at = gridCellCentre(grid, row, 2);
        rightClick(grid->viewport(), at);
        QVERIFY(child<QMenu>(run.form(), "PopupMenu")->isVisible());
        auto* entry = static_cast<TableNode*>(grid->object(0, row));
        QCOMPARE(grid->selectedRow(), row);
        expectShown(run, entry);
        // "Edit" of the popup edits that table.
        QString editTitle;
        // This replaces the handler of the run: the title is noted and the dialog closed without
        // saving.
        run.modal.setHandler([&](QWidget* window) {
            editTitle = window->windowTitle();
            window->close();
        });
        run.form().popupItem("menuItemEdit")->trigger();
        child<QMenu>(run.form(), "PopupMenu")->hide();
        // The title is waited for, as the dialog is answered from a timer. It names the file, "Old
        // Timer.vpt", and not the row's text "Old Timer 2".
        QTRY_COMPARE(editTitle, QString("Edit Table Information (Old Timer.vpt)"));
    }

    void listRightClickSelectsTheRowForThePopup_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("simple list") << int(kSimpleList);
        QTest::newRow("list multi window") << int(kListMultiWindow);
        QTest::newRow("compact list") << int(kCompactList);
    }
    void listRightClickSelectsTheRowForThePopup() {
        QFETCH(int, type);
        test::Collection collection;
        Running run(collection, type);
        QListWidget* list = child<QListWidget>(run.form(), "ListBox");
        QListWidgetItem* item = list->findItems("Old Timer 2", Qt::MatchExactly).first();
        // A favourite has the other button caption, so a selection that did not reach the button
        // would be noticed.
        itemEntry(item)->info.favourite = 1;
        const QPoint at = list->visualItemRect(item).center();
        rightClick(list->viewport(), at);
        QVERIFY(child<QMenu>(run.form(), "PopupMenu")->isVisible());
        // The selection is given time to follow the right-click here, whereas after the left click
        // below it must be right at once.
        QTRY_COMPARE(run.display().selectedEntry(), itemEntry(item));
        expectShown(run, itemEntry(item));
        child<QMenu>(run.form(), "PopupMenu")->hide();
        // A left click on another row moves everything back with it.
        QListWidgetItem* other = list->findItems("Big Game 1.0", Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other).center());
        QCOMPARE(run.display().selectedEntry(), itemEntry(other));
        // This table is no favourite, so the caption has to change back to "Add to Favourites".
        expectShown(run, itemEntry(other));
    }

    void gridHeadingSortKeepsTheSelectedTable_data() { addGridTypes(); }
    void gridHeadingSortKeepsTheSelectedTable() {
        QFETCH(int, type);
        test::Collection collection;
        Running run(collection, type);
        TStringGridGV* grid = child<TStringGridGV>(run.form(), "StringGrid");
        const int row = gridRowOf(grid, "Big Game 1.0");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, gridCellCentre(grid, row));
        // The entry is kept as a pointer because sorting changes the row numbers; it identifies
        // the table in its new place.
        auto* entry = static_cast<TableNode*>(grid->object(0, row));
        expectShown(run, entry);
        // Year descending, then the company: the table moves, the selection with it.
        for (int column : {3, 3, 4}) {
            clickHeading(grid, column);
            QCOMPARE(grid->sortColumn(), column);
            QVERIFY(grid->selectedRow() > 0);
            QCOMPARE(grid->object(0, grid->selectedRow()), static_cast<void*>(entry));
            expectShown(run, entry);
        }
        // Had the table stayed in its old row, a grid that keeps the row instead of the table
        // would pass too.
        QVERIFY(grid->selectedRow() != row);
        // Enter starts the table that is shown.
        QTest::keyClick(grid->viewport(), Qt::Key_Return);
        // The simulator reports its working directory with links resolved and without a slash at
        // the end, so the expected path is put into that form. The table's path in the arguments
        // stays as configured.
        const std::string cwd = std::filesystem::canonical(collection.tables()).string();
        // The simulator runs as a process of its own, so its record is waited for. It holds the
        // working directory and then one argument a line: "-play" and the path of the table.
        QCOMPARE(waitForFile(run.simulator + ".record"),
                 cwd + "\n-play\n" + collection.tables() + "Big Game.vpt\n");
    }

    void refillKeepsTheSelectedCaption_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("compact grid") << int(kCompactGrid);
        QTest::newRow("compact tree") << int(kCompactTree);
        QTest::newRow("compact list") << int(kCompactList);
    }
    void refillKeepsTheSelectedCaption() {
        QFETCH(int, type);
        test::Collection collection;
        // The last selected table of the settings file is selected again by every refill.
        DisplaySettingsValues values;
        // The key consists of name, version and type: "Old Timer", "2" and "Historic".
        values.lastSelectedTable = "Old Timer/2/Historic";
        values.mainWindow = {0, 50, 1000, 600};
        values.rightWidth = 300;
        // The file must exist before the program starts, since the display reads the last selected
        // table from it.
        writeDisplaySettings(displaySettingsFile(collection.program(), "1", type), type, values);
        Running run(collection, type);
        TFormMain& form = run.form();
        QCOMPARE(form.windowTitle(), QString("Tablecrate (6 tables shown) (Selected: Old Timer.vpt)"));
        // Moving a type to the Hide list refills the view.
        QListWidgetItem* original =
            child<QListWidget>(form, "ListBoxShow")->findItems("Original", Qt::MatchExactly).first();
        original->setSelected(true);
        // Hiding "Original" takes two of the six tables away. The count in the caption falls to 4
        // while its second half must still name the same file.
        QTest::mouseClick(child<QPushButton>(form, "ButtonHide"), Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QString("Tablecrate (4 tables shown) (Selected: Old Timer.vpt)"));
        // The refill may have made new nodes, so the entry is asked of the display again; caption,
        // picture and button then have to agree with it.
        expectShown(run, run.display().selectedEntry());
    }

    void renamedTreeNodeIsSortedAgain() {
        test::Collection collection;
        Running run(collection, kSimpleTree);
        QTreeWidget* tree = child<QTreeWidget>(run.form(), "TreeView");
        QTreeWidgetItem* node = findNode(tree, "Fantasy 1");
        clickNode(tree, node);
        // The pointer is taken before the rename and compared at the end: the node has to move in
        // the tree, not be replaced by another.
        TableNode* entry = treeItemEntry(node);
        renameThroughTheEditButton(run, "Zebra Run");
        QTRY_COMPARE(entry->info.name, std::string("Zebra Run"));
        QStringList order;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) order << tree->topLevelItem(i)->text(0);
        // "Fantasy 1" stood before "Mystery" and now comes last. The dialog changed the name
        // alone, so the version stays behind it: "Zebra Run" and "1".
        QCOMPARE(order, QStringList({"Big Game 1.0", "Big Game 1.1", "Mystery", "Old Timer 2", "Space Race 1",
                                     "Zebra Run 1"}));
        // The renamed table stays the selected one.
        QCOMPARE(tree->currentItem()->text(0), QString("Zebra Run 1"));
        QCOMPARE(run.display().selectedEntry(), entry);
    }

    void renamedListRowIsSortedAgain() {
        test::Collection collection;
        Running run(collection, kSimpleList);
        QListWidget* list = child<QListWidget>(run.form(), "ListBox");
        QListWidgetItem* item = list->findItems("Fantasy 1", Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        TableNode* entry = itemEntry(item);
        // The list has to do the same as the tree: sort the row again under its new name and keep
        // it selected.
        renameThroughTheEditButton(run, "Zebra Run");
        QTRY_COMPARE(entry->info.name, std::string("Zebra Run"));
        QStringList order;
        // Reading the rows from top to bottom makes the comparison cover their order and rules out
        // a second row left under the old name.
        for (int row = 0; row < list->count(); ++row) order << list->item(row)->text();
        QCOMPARE(order, QStringList({"Big Game 1.0", "Big Game 1.1", "Mystery", "Old Timer 2", "Space Race 1",
                                     "Zebra Run 1"}));
        // The selection is compared by its entry, since the row number has changed from the third
        // to the last.
        QCOMPARE(run.display().selectedEntry(), entry);
    }

    void damagedScreenshotIsReportedAndTheCommandsFollowTheTable_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("compact grid") << int(kCompactGrid);
        QTest::newRow("grid multi window") << int(kGridMultiWindow);
        QTest::newRow("list multi window") << int(kListMultiWindow);
        QTest::newRow("compact tree") << int(kCompactTree);
        QTest::newRow("tree multi window") << int(kTreeMultiWindow);
        QTest::newRow("compact list") << int(kCompactList);
    }
    void damagedScreenshotIsReportedAndTheCommandsFollowTheTable() {
        QFETCH(int, type);
        test::Collection collection;
        Running run(collection, type);
        auto* favourites = run.form().findChild<QPushButton*>("ButtonFavourites");
        // The caption before the click is checked as well, so that the one at the end is known to
        // come from the click.
        QCOMPARE(favourites->text(), QString("Add to Favourites"));
        // A favourite whose screenshot cannot be decoded.
        collection.dir.write("Screenshots/ot.jpg", "not a picture");
        // The flag is set in the program's records; the nodes of the view must show it too, since
        // the captions at the end are taken from there.
        for (TableRecord& info : run.app->state.vpTables)
            if (info.name == "Old Timer") info.favourite = 1;
        clickTable(run, "Old Timer 2");
        // One click gives exactly one error, which names the file so that the user can find it.
        QCOMPARE(run.prompts.shown.size(), std::size_t(1));
        QCOMPARE(run.prompts.shown[0].kind, PromptKind::Error);
        QVERIFY2(run.prompts.shown[0].text.find("ot.jpg") != std::string::npos,
                 run.prompts.shown[0].text.c_str());
        // The commands act on the table clicked: their caption says so although its
        // picture failed.
        QCOMPARE(run.display().selectedEntry()->info.name, std::string("Old Timer"));
        QVERIFY(favourites->isEnabled());
        QCOMPARE(favourites->text(), QString("Delete from Favourites"));
        // The popup menu was not opened, yet its item must already have the new caption: it
        // follows the selection and not the opening.
        QCOMPARE(run.form().popupItem("menuItemAddtoFavourites")->text(), QString("Delete from Favourites"));
    }

    void gridColumnsFitTheirDataAtTheFontInUse_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("8 points") << 8;
        QTest::newRow("14 points") << 14;
    }
    void gridColumnsFitTheirDataAtTheFontInUse() {
        QFETCH(int, pointSize);
        test::Collection collection;
        Running run(collection, kSimpleGrid);
        TStringGridGV* grid = child<TStringGridGV>(run.form(), "StringGrid");
        QFont font = grid->font();
        font.setPointSize(pointSize);
        // The font is set before the display is created again, since the default widths are to be
        // worked out from it.
        grid->setFont(font);
        run.app->createDisplay(kSimpleGrid);
        run.display().loadSettings();  // no settings file: the default widths
        run.display().fillDisplay();
        // A four-digit year and a date fit their columns as the grid draws them.
        const QAbstractItemView* view = grid;
        // Column 3 holds the year and column 6 the date; the hint is the width the grid itself
        // needs for the cells.
        for (int column : {3, 6}) {
            QVERIFY2(grid->colWidth(column) >= view->sizeHintForColumn(column),
                     qPrintable(QString("column %1: %2 < %3")
                                    .arg(column)
                                    .arg(grid->colWidth(column))
                                    .arg(view->sizeHintForColumn(column))));
        }
        // Widening the window leaves no empty area right of the last column.
        run.form().resize(1500, 600);
        // Lets the resize be processed, so that the header has its new widths when it is measured.
        QTest::qWait(0);
        QHeaderView* header = grid->horizontalHeader();
        const int last = grid->colCount() - 1;
        // The right edge of the last column must reach the edge of the viewport. It may lie beyond
        // it, as when the columns are wider than the window.
        QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last) >=
                grid->viewport()->width());

        // Widths the user set are kept as saved, also the last column's.
        grid->setColWidth(3, 21);
        // The last column normally stretches to fill the window, so a small width here shows
        // whether a width set by the user wins.
        grid->setColWidth(last, 55);
        run.display().saveSettings();
        // A new display starts from its own defaults, so the two widths can come back only from
        // the settings file.
        run.app->createDisplay(kSimpleGrid);
        run.display().loadSettings();
        QCOMPARE(grid->colWidth(3), 21);
        QCOMPARE(grid->colWidth(last), 55);
        // Saving once more checks that loaded widths are written back unchanged and not replaced
        // by stretched ones.
        run.display().saveSettings();
        const std::string saved =
            test::TempDir::readFile(displaySettingsFile(collection.program(), "1", kSimpleGrid));
        // Each width has a line of its own. The line ends belong to the search, so that 21 is not
        // found inside a number such as 210.
        QVERIFY2(
            saved.find("\r\n21\r\n") != std::string::npos && saved.find("\r\n55\r\n") != std::string::npos,
            saved.c_str());
    }
};

TABLECRATE_GUI_TEST(TestSelectionEvents)
#include "test_selection_events.moc"
