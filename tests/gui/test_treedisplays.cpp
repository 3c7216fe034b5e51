// The tree displays on the real main window: every grouping kind with its group names,
// the information lines, favourites with their pictures, ratings, re-selection inside a
// group, table order for entryAt, the sort menu, incremental search, the compact and
// multi-window previews and the settings files of types 5 to 7.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "display/gui/jpegimage.h"
#include "display/gui/separatewindows.h"
#include "display/gui/treedisplays.h"
#include "display/settings.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "test_griddisplays_fixture.h"

using tc::test::child;
using tc::test::previewControl;

using namespace tc;
using tc::test::DisplayFixture;
using tc::test::TableSpec;

namespace {

// The information lines of a table node, which it gets when it is opened.
QStringList childTexts(QTreeWidgetItem* node) {
    // Has to come before the loop, since an unopened node has no lines to count. The node stays
    // open afterwards, and opening it also makes it the current item, as
    // incrementalSearchAndExpandSelects checks.
    node->setExpanded(true);
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
}

// Gives the group names in display order or, where the display has no groups, the table names.
QStringList topLevel(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
}

// The tests expect 1 for a favourite, 2 for an information line and 0 for other nodes. A node
// without a value also reads as 0, since toInt() turns an empty QVariant into 0.
int image(QTreeWidgetItem* node) { return node->data(0, TTreeNode::ImageIndexRole).toInt(); }

// Searches the first column at every depth, so tables in closed groups are found too. Information
// lines are found only once their table has been opened. If several nodes have the text the first
// one counts, and nullptr means none.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Five tables covering every group rule.
void addCollection(DisplayFixture& f) {
    // The values are picked for the edge cases of grouping: spellings that differ in case, and
    // "?", "-", the empty string and absent fields as ways to say that something is unknown.
    f.add({.name = "Zephyr",
           .version = "1.0",
           .authors = "Ann",
           .year = "1980",
           .company = "Bally",
           .tabletype = "EM",
           .filedate = "2019-03-04",
           .rating = 7});
    // "ann" has to join the group Ann. Year "-" and company "?" count as unknown, yet the type "-"
    // forms a group of its own. The version "?" is left out of the node's name.
    f.add({.name = "Atlas",
           .version = "?",
           .authors = "ann",
           .year = "-",
           .company = "?",
           .tabletype = "-",
           .filedate = "2019-03-28"});
    // Rating 255 lands in the group of tables not yet rated, together with Atlas, which gives no
    // rating. The file in sub/ provides a second directory.
    f.add({.name = "Merlin",
           .authors = "-",
           .year = "1992",
           .company = "",
           .tabletype = "SS",
           .filedate = "2021-11-01",
           .rating = 255,
           .file = "sub/Merlin.vpt"});
    // "bally" has to join Bally. The empty type counts as unknown, unlike the "-" of Atlas, and
    // the version "-" is left out of the node's name.
    f.add({.name = "Comet",
           .version = "-",
           .authors = "Bob",
           .year = "1992",
           .company = "bally",
           .tabletype = "",
           .filedate = "2021-11-30",
           .rating = 10});
    // The one Future Pinball table; it has to appear in the same tree and groups as the others.
    f.add({.name = "Orbit",
           .authors = "Bob",
           .year = "1970",
           .company = "Gottlieb",
           .tabletype = "EM",
           .filedate = "2020-01-01",
           .rating = 3,
           .fp = true});
}

}  // namespace

// Each test builds its own DisplayFixture, fills it with tables and then shows a display, so
// nothing carries over. The tree widget is looked up by name in the main form, while sorting,
// selection and settings go through f.display().
class TestTreeDisplays : public QObject {
    Q_OBJECT

private slots:
    // Kind 4, by directory, is missing here because its group names contain the temporary path;
    // directoryGroupsAndHiddenTypesKeepTheirGroup covers it.
    void grouping_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("groups");  // "group: members" in tree order
        QTest::newRow("none") << 0 << QStringList{"Atlas", "Comet", "Merlin", "Orbit", "Zephyr 1.0"};
        QTest::newRow("name") << 1 << QStringList{"Atlas", "Comet", "Merlin", "Orbit", "Zephyr 1.0"};
        QTest::newRow("authors") << 2
                                 << QStringList{"*No Author Information*: Merlin", "Ann: Atlas,Zephyr 1.0",
                                                "Bob: Comet,Orbit"};
        QTest::newRow("company") << 3
                                 << QStringList{"*No Company Information*: Atlas,Merlin",
                                                "Bally: Comet,Zephyr 1.0", "Gottlieb: Orbit"};
        QTest::newRow("type") << 5
                              << QStringList{"*No Table Type Information*: Comet", "-: Atlas",
                                             "EM: Orbit,Zephyr 1.0", "SS: Merlin"};
        QTest::newRow("year") << 6
                              << QStringList{"*No Table Year Information*: Atlas", "1970: Orbit",
                                             "1980: Zephyr 1.0", "1992: Comet,Merlin"};
        // The file date is cut to year and month, so 2019-03-04 and 2019-03-28 both fall under
        // 2019/03.
        QTest::newRow("month") << 7
                               << QStringList{"2019/03: Atlas,Zephyr 1.0", "2020/01: Orbit",
                                              "2021/11: Comet,Merlin"};
        // Group names sort as text, so 10 comes before 3 and 7. The leading asterisk puts the
        // group of unrated tables first.
        QTest::newRow("rating") << 8
                                << QStringList{"*Table Not Yet Rated*: Atlas,Merlin", "10: Comet", "3: Orbit",
                                               "7: Zephyr 1.0"};
    }
    void grouping() {
        QFETCH(int, kind);
        QFETCH(QStringList, groups);
        DisplayFixture f;
        addCollection(f);
        f.show(kSimpleTree, false);
        f.display()->sortBy(kind);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        QStringList shown;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = tree->topLevelItem(i);
            // A node with an entry is a table at top level, as in kinds 0 and 1, and gives just
            // its name. A group has no entry and gives "name: members".
            if (treeItemEntry(node)) {
                shown << node->text(0);
                continue;
            }
            QStringList members;
            for (int c = 0; c < node->childCount(); ++c) {
                // Anything but a table directly under a group ends the test here.
                QVERIFY(treeItemEntry(node->child(c)) != nullptr);
                members << node->child(c)->text(0);
            }
            shown << node->text(0) + ": " + members.join(',');
        }
        QCOMPARE(shown, groups);
        // The title counts tables, not nodes, so the number is 5 for each kind of grouping.
        QCOMPARE(f.form().windowTitle(), QString("Tablecrate (5 tables shown)"));
    }

    void directoryGroupsAndHiddenTypesKeepTheirGroup() {
        DisplayFixture f;
        addCollection(f);
        f.show(kSimpleTree, false);
        f.display()->sortBy(4);
        const QString tables = QString::fromStdString(f.dir.path() + "tables");
        // Four of the files lie in tables itself and Merlin's in sub, which makes two groups.
        QCOMPARE(topLevel(child<QTreeWidget>(f.form(), "TreeView")), QStringList({tables, tables + "/sub"}));
        // a hidden type still makes its (empty) group
        auto hidden = child<QListWidget>(f.form(), "ListBoxShow")->findItems("SS", Qt::MatchExactly);
        QVERIFY(!hidden.isEmpty());
        // Deleting a QListWidgetItem also takes it out of its list, so the type SS is no longer
        // among those shown.
        delete hidden.first();
        f.display()->sortBy(5);
        QTreeWidgetItem* group = findNode(child<QTreeWidget>(f.form(), "TreeView"), "SS");
        QVERIFY(group);
        // Merlin is the one table of type SS. It disappears and the title drops from 5 to 4, but
        // the group remains.
        QCOMPARE(group->childCount(), 0);
        QCOMPARE(f.form().windowTitle(), QString("Tablecrate (4 tables shown)"));
    }

    void informationLines() {
        DisplayFixture f;
        addCollection(f);
        f.show(kSimpleTree);
        QTreeWidgetItem* zephyr = findNode(child<QTreeWidget>(f.form(), "TreeView"), "Zephyr 1.0");
        // The lines are sorted by their text, label included, and the version does not appear
        // because the node's name already shows it.
        QCOMPARE(childTexts(zephyr),
                 QStringList({"Author(s):  Ann", "Company:  Bally", "File Date:  2019-03-04", "Rating: 7",
                              "Type:  EM", "Year:  1980"}));
        for (int i = 0; i < zephyr->childCount(); ++i) QCOMPARE(image(zephyr->child(i)), 2);
        QTreeWidgetItem* atlas = findNode(child<QTreeWidget>(f.form(), "TreeView"), "Atlas");
        // Atlas has the year "-", which is displayed as "?".
        QVERIFY(childTexts(atlas).contains("Year:  ?"));
        QVERIFY(childTexts(atlas).contains("Company:  ?"));
        // One line fewer than Zephyr: a table without a rating gets no rating line.
        QCOMPARE(atlas->childCount(), 5);

        DisplayFixture g;
        // Set before show(), so that the display is built with the option on. A second fixture
        // keeps it apart from the checks above.
        g.state().config.showFilePath = true;
        TableNode* e = g.add({.name = "Solo"});
        g.show(kSimpleTree);
        QVERIFY(childTexts(findNode(child<QTreeWidget>(g.form(), "TreeView"), "Solo"))
                    .contains("File Path:  " + QString::fromStdString(e->info.filepath)));
    }

    // Being a favourite goes by table name: marking one version of Gorgar marks the other as well,
    // while Other stays as it is.
    void favouritesFollowTheNameWithTheirPictures() {
        DisplayFixture f;
        f.add({.name = "Gorgar", .version = "1", .company = "Williams"});
        f.add({.name = "Gorgar", .version = "2", .company = "Williams"});
        f.add({.name = "Other", .company = "Williams"});
        f.show(kSimpleTree, false);
        f.display()->sortBy(3);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        QTreeWidgetItem* group = findNode(tree, "Williams");
        // This pointer is used to the end of the test, so the button has to change the pictures on
        // the existing nodes. Filling the tree again would leave it dangling.
        QTreeWidgetItem* gorgar1 = findNode(tree, "Gorgar 1");
        QPushButton* favourites = child<QPushButton>(f.form(), "ButtonFavourites");
        // nothing selected: the message
        favourites->click();
        QCOMPARE(f.messages(), std::vector<std::string>{"No table selected!"});
        // a group node: nothing
        QTest::keyClick(tree, Qt::Key_Home);
        // Makes sure that the group really is current; otherwise the click below would test the
        // case without a selection again.
        QCOMPARE(tree->currentItem(), group);
        favourites->click();
        QCOMPARE(image(gorgar1), 0);
        // an information line stands for its table
        QTest::keyClick(tree, Qt::Key_Right);  // opens the group
        QTest::keyClick(tree, Qt::Key_Down);   // Gorgar 1
        QTest::keyClick(tree, Qt::Key_Right);  // opens it: its lines are made
        QTest::keyClick(tree, Qt::Key_Down);   // its first line
        QCOMPARE(tree->currentItem(), gorgar1->child(0));
        favourites->click();
        QCOMPARE(image(gorgar1), 1);
        QCOMPARE(image(findNode(tree, "Gorgar 2")), 1);
        QCOMPARE(image(findNode(tree, "Other")), 0);
        // The group has no picture of its own, even though favourites lie inside it.
        QCOMPARE(image(group), 0);
        QCOMPARE(child<QPushButton>(f.form(), "ButtonFavourites")->text(), QString("Delete from Favourites"));
        QVERIFY(f.dir.read("Tablecrate.favourites").find("Gorgar") != std::string::npos);
        // Steps over the remaining lines of the opened Gorgar 1. The limit of 8 turns a missing
        // row into a failed check below instead of an endless loop.
        for (int line = 0; line < 8 && tree->currentItem() != findNode(tree, "Gorgar 2"); ++line)
            QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem(), findNode(tree, "Gorgar 2"));
        favourites->click();
        // The click was made on Gorgar 2, so removing a favourite also reaches the other version.
        QCOMPARE(image(gorgar1), 0);
        QVERIFY(treeItemEntry(gorgar1)->info.favourite == 0);
    }

    void ratingLineAddedOrChanged() {
        DisplayFixture f;
        TableNode* comet = f.add({.name = "Comet", .authors = "Zed", .tabletype = "SS"});
        // Shares name and type with the first table, so the two share a rating. Version 3 has the
        // same name but the type EM and must not be touched.
        TableNode* comet2 = f.add({.name = "Comet", .version = "2", .tabletype = "SS", .rating = 4});
        f.add({.name = "Comet", .version = "3", .tabletype = "EM"});
        f.show(kSimpleTree);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        // Comet 2 opened with its old rating, Comet not opened yet.
        QVERIFY(childTexts(findNode(tree, "Comet 2")).contains("Rating: 4"));
        // Reaches the tree in two situations: Comet 2 is already open and shows a rating line,
        // Comet has not been opened and has no lines yet.
        f.state().collection.setRating(*comet, 8);
        QCOMPARE(comet2->info.rating, 8);
        QCOMPARE(childTexts(findNode(tree, "Comet")),
                 QStringList({"Author(s):  Zed", "Company:  ?", "File Date:  2020-01-01", "Rating: 8",
                              "Type:  SS", "Year:  ?"}));
        QVERIFY(childTexts(findNode(tree, "Comet 2")).contains("Rating: 8"));
        // The old line must be gone, not just joined by a second one.
        QVERIFY(!childTexts(findNode(tree, "Comet 2")).contains("Rating: 4"));
        // Five lines mean that no rating line was added.
        QCOMPARE(childTexts(findNode(tree, "Comet 3")).size(), 5);
    }

    void reselectionInsideAGroupAndEntryOrder() {
        DisplayFixture f;
        addCollection(f);
        f.show(kCompactTree, false);
        // Name and type with // between them identify the table. It is set before sortBy(),
        // because filling the tree is what selects it again.
        f.display()->lastSelectedTable = "Merlin//SS";
        f.display()->sortBy(2);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        QTreeWidgetItem* merlin = findNode(tree, "Merlin");
        QCOMPARE(tree->currentItem(), merlin);
        // A selected table inside a closed group would be out of sight, so its group has to be
        // opened.
        QVERIFY(merlin->parent()->isExpanded());
        QCOMPARE(f.display()->selectedEntry()->info.name, std::string("Merlin"));
        QVERIFY(f.form().windowTitle().endsWith("(Selected: Merlin.vpt)"));
        QStringList order;
        // entryAt() returns null past the last table, which ends the loop.
        for (int i = 0; TableNode* e = f.display()->entryAt(i); ++i)
            order << QString::fromStdString(e->info.name);
        // Counts tables in tree order and passes over the group nodes: Merlin without an author,
        // then Atlas and Zephyr under Ann, then Comet and Orbit under Bob.
        QCOMPARE(order, QStringList({"Merlin", "Atlas", "Zephyr", "Comet", "Orbit"}));
    }

    void sortMenuAndDirectoryItem() {
        DisplayFixture f;
        addCollection(f);
        f.show(kSimpleTree);
        // Sorting by directory is offered only when file paths are shown, and that option is still
        // off here.
        QVERIFY(!child<QAction>(f.form(), "menuItemSortbyDirectory")->isVisible());
        QVERIFY(child<QAction>(f.form(), "menuItemSortbyCompany")->isVisible());
        child<QAction>(f.form(), "menuItemSortbyCompany")->trigger();
        // The cast holds because kSimpleTree was shown above. Kind 3 is grouping by company.
        QCOMPARE(static_cast<TMainDisplaySimpleTree*>(f.display())->sortType, 3);
        QCOMPARE(child<QTreeWidget>(f.form(), "TreeView")->topLevelItem(0)->text(0),
                 QString("*No Company Information*"));
        f.state().config.showFilePath = true;
        // The option alone is not relied on to change the menu; it is checked after the next
        // display has been shown.
        f.show(kTreeMultiWindow);
        QVERIFY(child<QAction>(f.form(), "menuItemSortbyDirectory")->isVisible());
    }

    void incrementalSearchAndExpandSelects() {
        DisplayFixture f;
        addCollection(f);
        f.show(kSimpleTree);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        tree->keyboardSearch("Me");
        QCOMPARE(tree->currentItem()->text(0), QString("Merlin"));
        QTreeWidgetItem* orbit = findNode(tree, "Orbit");
        orbit->setExpanded(true);
        // Opening a node makes it current, so the selection moves from Merlin to Orbit without a
        // click.
        QCOMPARE(tree->currentItem(), orbit);
    }

    void compactTreePreviewCycle() {
        DisplayFixture f;
        TableNode* e = f.add({.name = "Pin"});
        e->info.pictures = {"pin.jpg", "pin1.jpg", "", ""};
        // The screenshot lies beside the table file and the flyer in Flyers.
        // treeMultiWindowCaption has the screenshot in Screenshots and the flyers beside the
        // table, so both places are covered for each.
        const std::string shot = f.picture("tables/pin.jpg");
        const std::string flyer = f.picture("Flyers/pin1.jpg");
        e->info.rulesfile = f.dir.write("Rules/pin.txt", "Shoot the orbit.");
        child<QRadioButton>(f.form(), "RadioButtonScreenshot")->setChecked(true);
        f.show(kCompactTree);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        QTest::keyClick(tree, Qt::Key_Home);  // the first node: Pin
        QCOMPARE(tree->currentItem(), findNode(tree, "Pin"));
        TFormMain& form = f.form();
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), shot);
        QCOMPARE(child<QRadioButton>(form, "RadioButtonFlyer")->text(), QString("Flyer"));
        QVERIFY(child<QRadioButton>(form, "RadioButtonRules")->isEnabled());
        // The comma key steps through the previews in a circle: screenshot, rules, flyer and back
        // to the screenshot.
        QTest::keyClick(tree, Qt::Key_Comma);
        QVERIFY(child<QRadioButton>(form, "RadioButtonRules")->isChecked());
        QVERIFY(previewControl<QTextEdit>(form, "RichEditRules")->toPlainText().contains("Shoot the orbit."));
        QTest::keyClick(tree, Qt::Key_Comma);
        QVERIFY(child<QRadioButton>(form, "RadioButtonFlyer")->isChecked());
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageFlyer")->fileName(), flyer);
        QTest::keyClick(tree, Qt::Key_Comma);
        QVERIFY(child<QRadioButton>(form, "RadioButtonScreenshot")->isChecked());
        // an information line does not change the preview
        QTest::keyClick(tree, Qt::Key_Right);  // opens Pin
        QTest::keyClick(tree, Qt::Key_Down);   // its first line
        QCOMPARE(tree->currentItem(), findNode(tree, "Pin")->child(0));
        QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(), shot);
    }

    void treeMultiWindowCaption() {
        DisplayFixture f;
        TableNode* e = f.add({.name = "Pin"});
        e->info.pictures = {"pin.jpg", "pin1.jpg", "pin2.jpg", ""};
        f.picture("Screenshots/pin.jpg");
        f.picture("tables/pin1.jpg");
        f.picture("tables/pin2.jpg");
        f.show(kTreeMultiWindow);
        QTest::keyClick(child<QTreeWidget>(f.form(), "TreeView"), Qt::Key_Home);  // Pin
        QVERIFY(f.form().formScreenshot->isVisible());
        QCOMPARE(f.form().formScreenshot->windowTitle(), QString("Pin  Screenshot  and  Flyers"));
        // The entry has no rules file, so the rules window stays closed.
        QVERIFY(!f.form().formRules->isVisible());
        // a group node gives no entry: the click does nothing
        f.display()->sortBy(3);
        QTest::keyClick(child<QTreeWidget>(f.form(), "TreeView"), Qt::Key_Home);  // the group node
        QCOMPARE(child<QTreeWidget>(f.form(), "TreeView")->currentItem(),
                 child<QTreeWidget>(f.form(), "TreeView")->topLevelItem(0));
        // Compared after the click, which must neither load another picture nor clear this one.
        const std::string before = previewControl<TJPEGImage>(f.form(), "JPEGImageScreenshot")->fileName();
        f.display()->screenshotClicked();
        QCOMPARE(previewControl<TJPEGImage>(f.form(), "JPEGImageScreenshot")->fileName(), before);
    }

    // ownLines is the part of the settings that differs by type: the simple tree and the
    // multi-window tree store TTWidth, the compact tree RightWidth.
    void settingsRoundTrip_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("ownLines");
        QTest::newRow("simple tree") << int(kSimpleTree) << "TTWidth: 220\r\nSortType: 6\r\n";
        QTest::newRow("compact tree") << int(kCompactTree) << "RightWidth: 486\r\nSortType: 6\r\n";
        QTest::newRow("tree multi window") << int(kTreeMultiWindow) << "TTWidth: 220\r\nSortType: 6\r\n";
    }
    void settingsRoundTrip() {
        QFETCH(int, type);
        QFETCH(QString, ownLines);
        DisplayFixture f;
        addCollection(f);
        f.show(type, false);
        f.display()->loadSettings();
        f.display()->sortBy(6);
        QTreeWidget* tree = child<QTreeWidget>(f.form(), "TreeView");
        // Saved by name and type as Orbit//EM, the form that lastSelectedTable uses.
        tree->setCurrentItem(findNode(tree, "Orbit"));
        f.display()->saveSettings();
        const std::string text =
            tc::test::TempDir::readFile(displaySettingsFile(f.state().programDir, "1", type));
        QVERIFY(text.find("LastSelectedTable: Orbit//EM\r\n") != std::string::npos);
        QVERIFY(text.find(ownLines.toStdString()) != std::string::npos);
        // Going to another display and back means that the sorting and the selection have to come
        // from the file, not from the display used before.
        f.show(kCompactGrid, false);
        f.show(type, false);
        f.display()->loadSettings();
        QCOMPARE(static_cast<TMainDisplaySimpleTree*>(f.display())->sortType, 6);
        f.display()->fillDisplay();
        // The tree widget belongs to the form and outlives the change of display, so the pointer
        // from above still holds. The selection returns with fillDisplay(), not with
        // loadSettings().
        QCOMPARE(tree->currentItem()->text(0), QString("Orbit"));
        QCOMPARE(tree->currentItem()->parent()->text(0), QString("1970"));
    }

    // Here the values have no labels and are told apart by position alone, so adding or dropping a
    // line would shift the rest.
    void olderPositionalLayout() {
        DisplayFixture f;
        f.dir.write("Tablecrate1D6.ini",
                    "200\r\n5\r\n6\r\n350\r\n420\r\n280\r\n0\r\nheader\r\nEM\r\n###\r\n3\r\n");
        addCollection(f);
        f.show(kSimpleTree, false);
        f.display()->loadSettings();
        auto* tree = static_cast<TMainDisplaySimpleTree*>(f.display());
        QCOMPARE(tree->sortType, 3);
        // The sixth line of the file. The sort kind 3 stands after the ### line, and the hidden
        // type EM just before it.
        QCOMPARE(tree->savedWidth, 280);
        QCOMPARE(child<QListWidget>(f.form(), "ListBoxHide")->item(0)->text(), QString("EM"));
    }
};

TABLECRATE_GUI_TEST(TestTreeDisplays)
#include "test_treedisplays.moc"
